/*
 * Turns text into POSTNET bars and paints them on a PrintCanvas. Text enters through setData,
 * which admits only digits and hyphens; digits() drops the hyphens, postnetBars makes the list of
 * full and half bars, and printAt places them in device units. Width and drawing both start from
 * that same list, so they agree on the number of bars.
 */
#include "platform/PostnetBarcode.h"

#include "common/Units.h"

namespace envelopia {
namespace {

// Bars of each digit, weights 7 4 2 1 0; a 1 is a full bar.
constexpr const char *kDigitBars[10] = {"11000", "00011", "00101", "00110", "01001",
                                        "01010", "01100", "10001", "10010", "10100"};

// The digit indexes the table directly, so it must be 0 to 9; setData's check ensures this for
// TSSBarcode.
void appendDigit(QList<bool> &bars, int digit)
{
    for (const char *b = kDigitBars[digit]; *b; ++b)
        bars.append(*b == '1');
}

} // namespace

int postnetCheckDigit(const QString &digits)
{
    int sum = 0;
    for (QChar c : digits)
        sum += c.digitValue();
    // For 12345 the sum is 15 and the check digit 5. The outer remainder turns 10 into 0 when the
    // sum is already a multiple of ten.
    return (10 - sum % 10) % 10;
}

QList<bool> postnetBars(const QString &digits)
{
    QList<bool> bars;
    if (digits.isEmpty())
        return bars;
    bars.append(true);
    for (QChar c : digits)
        appendDigit(bars, c.digitValue());
    // Five digits give 1 + 25 + 5 + 1 = 32 bars.
    appendDigit(bars, postnetCheckDigit(digits));
    bars.append(true);
    return bars;
}

void TSSBarcode::setData(const QString &data)
{
    for (QChar c : data) {
        // The whole text is checked before m_data changes, so a throw leaves the old data in
        // place.
        if (!(c >= u'0' && c <= u'9') && c != u'-')
            throw BarcodeError(QStringLiteral("PostNet barcodes must be numeric"));
    }
    m_data = data;
}

QString TSSBarcode::digits() const
{
    QString out = m_data;
    out.remove(u'-');
    return out;
}

double TSSBarcode::codeWidth() const
{
    const qsizetype count = postnetBars(digits()).size();
    // Pitch runs from left edge to left edge, so the last bar adds its own width: 32 bars span 31
    // / 22 + 0.020, about 1.43 inches.
    return count == 0 ? 0.0 : (count - 1) * kPostnetPitch + m_barWidth;
}

void TSSBarcode::printAt(PrintCanvas &canvas, double x, double y, int) const
{
    const QList<bool> bars = postnetBars(digits());
    if (bars.isEmpty())
        return;
    const int dpi = canvas.logPixelsX();
    const QPoint offset = canvas.printingOffset();
    const bool turned = m_orientation == Orientation::RightToLeft;
    // The box of the bars in device units, from the printable area's corner.
    const int left = InchesToDevice(x, dpi) - offset.x();
    const int top = InchesToDevice(turned ? y - kPostnetFullBarHeight : y, dpi) - offset.y();
    const int bottom = top + InchesToDevice(kPostnetFullBarHeight, dpi);
    const int barWidth = qMax(1, InchesToDevice(m_barWidth, dpi));
    const int halfHeight = InchesToDevice(kPostnetHalfBarHeight, dpi);

    for (qsizetype i = 0; i < bars.size(); ++i) {
        // Turned, the last bar comes first and the bars hang from the top.
        const qsizetype at = turned ? bars.size() - 1 - i : i;
        // Converting the whole distance keeps rounding from adding up: at 300 dpi bar 31 belongs
        // at 422.7 dots, while 31 steps of 14 would reach 434.
        const int barLeft = left + InchesToDevice(double(at) * kPostnetPitch, dpi);
        const int height = bars[i] ? bottom - top : halfHeight;
        const int barTop = turned ? top : bottom - height;
        canvas.fillRect(QRect(barLeft, barTop, barWidth, height), Qt::black);
    }

    // The text keeps its hyphens, unlike the bars.
    if (m_humanReadable)
        drawBarcodeDigits(canvas, m_data, QRect(left, top, InchesToDevice(codeWidth(), dpi), bottom - top), turned);
}

namespace {

constexpr double kDigitsGap = 0.02; // inches between the bars and the digits

CanvasFont digitsFont(bool turned)
{
    return CanvasFont{QStringLiteral("Courier New"), 7, 0, Qt::black, turned ? 1800 : 0};
}

} // namespace

double barcodeDigitsDepth(PrintCanvas &canvas)
{
    const CanvasFont previous = canvas.font();
    canvas.setFont(digitsFont(false));
    const int height = canvas.textMetrics().height;
    canvas.setFont(previous);
    const int dpi = canvas.logPixelsY();
    return kDigitsGap + (dpi > 0 ? double(height) / dpi : 0.0);
}

void drawBarcodeDigits(PrintCanvas &canvas, const QString &text, const QRect &bars, bool turned)
{
    const CanvasFont previous = canvas.font();
    canvas.setFont(digitsFont(turned));
    const int gap = InchesToDevice(kDigitsGap, canvas.logPixelsX());
    // Measured after setFont, since the width depends on the current font.
    const int textWidth = canvas.textWidth(text);
    const int textLeft = bars.left() + (bars.width() - textWidth) / 2;
    if (turned) {
        // Upside down above the box: its anchor is the turned top-left.
        canvas.textOut(QPoint(textLeft + textWidth, bars.top() - gap), text);
    } else {
        canvas.textOut(QPoint(textLeft, bars.top() + bars.height() + gap), text);
    }
    canvas.setFont(previous);
}

} // namespace envelopia
