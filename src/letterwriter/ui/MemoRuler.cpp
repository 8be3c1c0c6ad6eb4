#include "letterwriter/ui/MemoRuler.h"

#include "letterwriter/LetterPage.h"
#include "letterwriter/ui/MemoEditor.h"

#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>

namespace envelopia {

MemoRuler::MemoRuler(MemoEditor &editor, QWidget *parent) : QWidget(parent), m_editor(editor)
{
    setFixedHeight(24);
    setAutoFillBackground(true);
    connect(editor.horizontalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&MemoRuler::update));
    connect(&editor, &QTextEdit::cursorPositionChanged, this, qOverload<>(&MemoRuler::update));
}

void MemoRuler::setMetric(bool metric)
{
    m_metric = metric;
    update();
}

void MemoRuler::setTextWidth(double units)
{
    m_textWidth = units;
    update();
}

void MemoRuler::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const double scale = m_editor.zoom() / 100.0;
    const double margin = m_editor.document()->documentMargin() * scale;
    // The ruler and the editor are siblings: both are placed in the window.
    const int viewportX = m_editor.viewport()->mapTo(window(), QPoint(0, 0)).x() - mapTo(window(), QPoint(0, 0)).x();
    const double left = viewportX + margin - m_editor.horizontalScrollBar()->value();
    const double width = m_textWidth * scale;
    p.fillRect(QRectF(left, 3, width, height() - 6), Qt::white);
    // Ticks: eighths of an inch with numbers at the inches, or half
    // centimetres with numbers at the centimetres.
    const double unit = (m_metric ? kDocumentUnitsPerInch / 2.54 : double(kDocumentUnitsPerInch)) * scale;
    const int parts = m_metric ? 2 : 8;
    // The strip is paper, white in any palette: its ticks are black.
    p.setPen(Qt::black);
    QFont font = p.font();
    font.setPixelSize(9);
    p.setFont(font);
    for (int i = 0; i * unit / parts <= width + 0.5; ++i) {
        const double x = left + i * unit / parts;
        if (i % parts == 0) {
            if (i > 0)
                p.drawText(QRectF(x - 10, 4, 20, 12), Qt::AlignCenter, QString::number(i / parts));
        } else {
            const int tick = (i % (parts / 2) == 0) ? 6 : 3;
            p.drawLine(QPointF(x, height() - 4 - tick), QPointF(x, height() - 4));
        }
    }
    // The caret paragraph's left and right indents.
    const QTextBlockFormat format = m_editor.textCursor().blockFormat();
    p.setBrush(Qt::darkGray);
    const double li = left + format.leftMargin() * scale;
    const double ri = left + width - format.rightMargin() * scale;
    p.drawPolygon(QPolygonF({QPointF(li - 4, height() - 1), QPointF(li + 4, height() - 1), QPointF(li, height() - 6)}));
    p.drawPolygon(QPolygonF({QPointF(ri - 4, height() - 1), QPointF(ri + 4, height() - 1), QPointF(ri, height() - 6)}));
}

} // namespace envelopia
