#include "letterwriter/ui/MemoEditor.h"

#include "letterwriter/LetterPage.h"

#include <QAbstractTextDocumentLayout>

namespace envelopia {

MemoEditor::MemoEditor(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(true);
    setTabChangesFocus(false);
    setUndoRedoEnabled(true);
    document()->setDefaultFont(QFont(QStringLiteral("Arial"), 11));
    document()->setDefaultStyleSheet(QString());
    document()->setIndentWidth(twipsToUnits(720));
    QTextOption option = document()->defaultTextOption();
    option.setTabStopDistance(twipsToUnits(720));
    document()->setDefaultTextOption(option);
    applyLayout();
}

void MemoEditor::setZoom(int percent)
{
    m_zoom = std::clamp(percent, 10, 500);
    applyLayout();
}

void MemoEditor::setPageTextWidth(double units)
{
    m_pageTextWidth = units;
    applyLayout();
}

void MemoEditor::setWrapToWindow(bool on)
{
    m_wrapToWindow = on;
    applyLayout();
}

void MemoEditor::applyLayout()
{
    m_measure = QImage(1, 1, QImage::Format_RGB32);
    const int dotsPerMetre = qRound(kDocumentUnitsPerInch * m_zoom / 100.0 / 0.0254);
    m_measure.setDotsPerMeterX(dotsPerMetre);
    m_measure.setDotsPerMeterY(dotsPerMetre);
    document()->documentLayout()->setPaintDevice(&m_measure);
    if (m_wrapToWindow) {
        setLineWrapMode(QTextEdit::WidgetWidth);
    } else {
        setLineWrapMode(QTextEdit::FixedPixelWidth);
        setLineWrapColumnOrWidth(qRound(m_pageTextWidth * m_zoom / 100.0));
    }
    // Giving the page its size again lays the letter out anew from the top,
    // a piece at a time while the window is idle; marking the whole text
    // dirty would lay out a long letter at once before the window answers.
    document()->setPageSize(document()->pageSize());
    viewport()->update();
}

void MemoEditor::insertTextAtCaret(const QString &text)
{
    // An edit block of its own, so it is undone apart from the typing
    // around it.
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.insertText(text, currentCharFormat());
    cursor.endEditBlock();
    setTextCursor(cursor);
}

} // namespace envelopia
