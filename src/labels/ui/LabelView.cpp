/*
 * Shows one label as a picture of the finished print, with text boxes, logo and bar code laid over
 * it at the same places. layoutFor() turns the record's lengths into pixels and places the items,
 * while paintEvent() stretches the face over the whole widget. What the items show of themselves
 * depends on focus and on the outlined and bordered flags; each change of these goes through
 * applyBorders(), which sets all looks anew.
 */
#include "labels/ui/LabelView.h"

#include "envelope/ui/BarcodePreview.h"
#include "envelope/ui/EnvelopeView.h"

#include <QFontMetrics>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <cmath>

namespace envelopia {
namespace {

int px(double value)
{
    return int(std::lround(value));
}

} // namespace

LabelView::LabelView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlLabel"));
    usePaperColours(this);
    m_logo = new QLabel(this);
    m_logo->setObjectName(QStringLiteral("imgLogo"));
    m_logo->setScaledContents(true);
    m_return = viewTextBox("ReturnMemo", this);
    m_address = viewTextBox("AddressMemo", this);
    m_barcode = new BarcodePreview(this);
    m_barcode->setBarsDrawn(false);
    for (QTextEdit *box : {static_cast<QTextEdit *>(m_return), static_cast<QTextEdit *>(m_address)})
        box->installEventFilter(this);
    // Comes last because it uses both boxes, the bar code and the logo.
    applyBorders();
}

void LabelView::setFace(const QImage &face)
{
    m_face = face;
    update();
}

void LabelView::setLogoPicture(const QPixmap &picture)
{
    m_logoPicture = picture;
    applyBorders();
}

void LabelView::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (m_face.isNull() || m_bordered)
        return;
    QPainter painter(this);
    painter.drawImage(rect(), m_face);
}

bool LabelView::eventFilter(QObject *watched, QEvent *event)
{
    // The look depends on hasFocus(), so it is redone whenever a box gains or loses the focus. The
    // event is then passed on, so the box still handles it.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        applyBorders();
    return QWidget::eventFilter(watched, event);
}

void LabelView::layoutFor(const TLabelSettings &r, double ppi, QSize area)
{
    m_ppi = ppi;
    const LabelViewScale fit = labelViewScale(ppi, area, r.LabelWidth, r.LabelHeight);
    m_scale = fit.scale;
    // Centred across the area and kept at its top; a panel wider than the area starts at 0 instead
    // of a negative offset.
    setGeometry(qMax(0, (area.width() - fit.panel.width()) / 2), 0, fit.panel.width(), fit.panel.height());
    // Pixels for one unit of the record's lengths: at 96 pixels per inch and scale 1.5 it is 144,
    // so a left edge of 0.5 falls at pixel 72.
    const double s = ppi * m_scale;
    // The font must be set before fitBox(), which measures the text with it.
    m_address->setFont(viewFont(r.AddressFont, m_scale));
    m_address->move(px(s * r.AddressLeft), px(s * r.AddressTop));
    fitBox(m_address);
    m_return->setFont(viewFont(r.ReturnFont, m_scale));
    m_return->move(px(s * r.ReturnLeft), px(s * r.ReturnTop));
    fitBox(m_return);
    m_return->setVisible(r.UseReturn);
    m_logo->setGeometry(px(s * r.LogoLeft), px(s * r.LogoTop), px(s * r.LogoWidth), px(s * r.LogoHeight));
    m_logo->setVisible(r.UseLogo);
    m_barcode->setScale(qMax(1, px(s)));
    m_barcode->move(px(s * r.BarcodeLeft), px(s * r.BarcodeTop));
    m_barcode->setVisible(r.UseBarcode);
}

// Empty text splits into one empty line, so the box is still as wide as "WW" and two lines high.
// Each line counts one and a half font heights: three lines at height 16 give 72 pixels. Text
// beyond five lines is scrolled back to its top.
void LabelView::fitBox(QTextEdit *box)
{
    const QString text = box->toPlainText();
    const QStringList lines = text.split(u'\n');
    const QFontMetrics metrics(box->font());
    int widest = 0;
    for (const QString &line : lines)
        widest = qMax(widest, metrics.horizontalAdvance(line + QStringLiteral("WW")));
    const int count = text.isEmpty() ? 0 : int(lines.size());
    box->resize(widest, px(qMin(5, qMax(2, count)) * metrics.height() * 1.5));
    box->verticalScrollBar()->setValue(0);
}

void LabelView::setOutlined(bool on)
{
    m_outlined = on;
    applyBorders();
}

void LabelView::setBordered(bool on)
{
    m_bordered = on;
    applyBorders();
}

void LabelView::applyBorders()
{
    const QString border = m_bordered || m_outlined ? QStringLiteral("border: 1px dotted gray;") : QString();
    // Focus wins over the bordered state, so a box being typed in stays opaque even while items
    // are moved.
    for (QTextEdit *box : {static_cast<QTextEdit *>(m_return), static_cast<QTextEdit *>(m_address)}) {
        // Typed in, a box shows its text as typed; else the engine's picture
        // below shows through.
        const QString look = box->hasFocus() ? QStringLiteral("background: white; color: black;")
                             : m_bordered    ? QStringLiteral("background: transparent; color: black;")
                                             : QStringLiteral("background: transparent; color: transparent;");
        box->setStyleSheet(QStringLiteral("QTextEdit { %1 %2 }").arg(border, look));
    }
    m_barcode->setBarsDrawn(m_bordered);
    m_logo->setPixmap(m_bordered ? m_logoPicture : QPixmap());
    update();
}

} // namespace envelopia
