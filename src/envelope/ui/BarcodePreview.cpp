/*
 * Draws a barcode at the envelope view's scale and sizes the widget to match. Whether m_imb holds
 * a value decides which of the two codes is measured and painted. Setters that change the code or
 * its text line recompute the size and then ask for a repaint, so size and picture stay in step.
 */
#include "envelope/ui/BarcodePreview.h"

#include "platform/PostnetBarcode.h"

#include <QPainter>
#include <cmath>

namespace envelopia {

BarcodePreview::BarcodePreview(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Barcode1"));
    setData(QStringLiteral("00000-0000"));
}

void BarcodePreview::setData(const QString &data)
{
    TSSBarcode check;
    check.setData(data); // refuses what is not a POSTNET code
    m_data = data;
    resizeToCode();
    update();
}

void BarcodePreview::showIntelligentMail(const ImbFields &fields)
{
    m_imb = fields;
    // The fields are kept even when they have a problem. The widget then stays in Intelligent Mail
    // mode, with its full size but no bars, instead of falling back to POSTNET.
    m_imbBars = fields.problem().isEmpty() ? imbBars(fields) : QString();
    resizeToCode();
    update();
}

void BarcodePreview::showPostnet()
{
    m_imb.reset();
    m_imbBars.clear();
    resizeToCode();
    update();
}

void BarcodePreview::setHumanReadable(bool on)
{
    m_humanReadable = on;
    resizeToCode();
    update();
}

void BarcodePreview::setScale(int pixelsPerInch)
{
    m_scale = pixelsPerInch;
    resizeToCode();
}

void BarcodePreview::resizeToCode()
{
    // Room for the digits, in inches like the bar heights; at scale 52 it adds 6.24 pixels before
    // rounding up.
    const double textHeight = m_humanReadable ? 0.12 : 0.0;
    if (m_imb) {
        resize(int(std::ceil(kImbWidth * m_scale)) + 1, int(std::ceil((kImbFullHeight + textHeight) * m_scale)) + 2);
        return;
    }
    TSSBarcode code;
    code.setData(m_data);
    resize(qMax(1, int(std::ceil(code.codeWidth() * m_scale)) + 1),
           int(std::ceil((kPostnetFullBarHeight + textHeight) * m_scale)) + 2);
}

void BarcodePreview::setBarsDrawn(bool on)
{
    m_barsDrawn = on;
    update();
}

void BarcodePreview::paintEvent(QPaintEvent *)
{
    if (!m_barsDrawn)
        return;
    if (m_imb) {
        paintIntelligentMail();
        return;
    }
    TSSBarcode code;
    code.setData(m_data);
    const QList<bool> bars = postnetBars(code.digits());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double full = kPostnetFullBarHeight * m_scale;
    const double half = kPostnetHalfBarHeight * m_scale;
    // A bar is at least one pixel wide, so small scales do not thin it away.
    const double width = qMax(1.0, kPostnetBarWidth * m_scale);
    for (qsizetype i = 0; i < bars.size(); ++i) {
        const double h = bars[i] ? full : half;
        // Bars stand on a common base line: a short bar starts lower by the difference in height.
        p.fillRect(QRectF(i * kPostnetPitch * m_scale, full - h, width, h), Qt::black);
    }
    if (m_humanReadable && !m_data.isEmpty())
        paintDigits(p, m_data, full, width + code.codeWidth() * m_scale);
}

void BarcodePreview::paintDigits(QPainter &p, const QString &text, double barsHeight, double codeWidth) const
{
    QFont font(QStringLiteral("Courier New"));
    // At scale 52 the product is cut to 4, so the minimum of 6 applies; at scale 100 the font is 9
    // pixels high.
    font.setPixelSize(qMax(6, int(0.09 * m_scale)));
    p.setFont(font);
    p.drawText(QRectF(0, barsHeight + 1, codeWidth, height() - barsHeight), Qt::AlignHCenter, text);
}

void BarcodePreview::paintIntelligentMail()
{
    if (m_imbBars.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double full = kImbFullHeight * m_scale;
    const double extender = kImbExtenderHeight * m_scale;
    const double width = qMax(1.0, kImbBarWidth * m_scale);
    for (qsizetype i = 0; i < m_imbBars.size(); ++i) {
        const QChar state = m_imbBars[i];
        // F runs the full height, A loses the lower extender, D loses the upper one, and any other
        // letter keeps just the middle part.
        const double top = (state == u'F' || state == u'A') ? 0 : extender;
        const double bottom = (state == u'F' || state == u'D') ? full : full - extender;
        p.fillRect(QRectF(i * kImbPitch * m_scale, top, width, bottom - top), Qt::black);
    }
    if (m_humanReadable)
        paintDigits(p, m_imb->humanReadable(), full, kImbWidth * m_scale);
}

} // namespace envelopia
