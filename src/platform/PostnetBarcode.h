#pragma once
// TSSBarcode: POSTNET bar codes as the US Postal Service defines them: a
// frame bar, five bars for each digit (two of them full height), five for
// the check digit, and a closing frame bar.
#include "platform/PrintCanvas.h"

#include <QList>
#include <QString>
#include <stdexcept>

namespace envelopia {

class BarcodeError : public std::runtime_error {
public:
    explicit BarcodeError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// Dimensions in inches, inside the postal tolerances (full bar 0.125 +/-
// 0.010, half bar 0.050 +/- 0.010, bar 0.020 +/- 0.005, 22 +/- 2 bars per inch).
inline constexpr double kPostnetFullBarHeight = 0.125;
inline constexpr double kPostnetHalfBarHeight = 0.050;
inline constexpr double kPostnetBarWidth = 0.020;
inline constexpr double kPostnetPitch = 1.0 / 22.0;

// The check digit makes the sum of all digits a multiple of ten.
int postnetCheckDigit(const QString &digits);
// True for a full bar; empty for no digits.
QList<bool> postnetBars(const QString &digits);

// The digits of a bar code whose bars fill `bars` (device units): centred
// under them, or upside down above them when the code is turned.
void drawBarcodeDigits(PrintCanvas &canvas, const QString &text, const QRect &bars, bool turned);
// How far the digits reach beyond the bars, in inches (the gap included).
double barcodeDigitsDepth(PrintCanvas &canvas);

class TSSBarcode {
public:
    enum class Orientation { LeftToRight, RightToLeft };

    // Digits and hyphens; the hyphens carry no bars. Anything else throws
    // "PostNet barcodes must be numeric" and keeps the previous data.
    void setData(const QString &data);
    const QString &data() const { return m_data; }
    QString digits() const;
    void setOrientation(Orientation orientation) { m_orientation = orientation; }
    Orientation orientation() const { return m_orientation; }
    void setHumanReadable(bool on) { m_humanReadable = on; }
    bool humanReadable() const { return m_humanReadable; }
    void setBarWidth(double inches) { m_barWidth = inches; }

    // Width of the bars in inches (0 for no data).
    double codeWidth() const;

    // Draws at a position in inches from the paper's top-left corner (the
    // printing offset is taken off here). Left to right, (x, y) is the top
    // left of the bars. Right to left the code is turned by 180 degrees
    // about its own box, and (x, y) is the bottom left of that box: the
    // turned image of the top left. `reserved` is not used.
    void printAt(PrintCanvas &canvas, double x, double y, int reserved = 0) const;

private:
    QString m_data;
    Orientation m_orientation = Orientation::LeftToRight;
    bool m_humanReadable = true;
    double m_barWidth = kPostnetBarWidth;
};

} // namespace envelopia
