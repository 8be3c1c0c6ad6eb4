/*
 * Measures the contrast of two colours from their luminance and shifts a colour's lightness when
 * it is too close to the background. Hue and saturation are kept during the search; black or white
 * is the last resort.
 */
#include "platform/ui/ReadableColour.h"

#include <QApplication>
#include <algorithm>
#include <cmath>

namespace envelopia {
namespace {

// Turns each sRGB channel back into linear light before weighting it; black gives 0 and white
// gives 1.
double luminance(const QColor &colour)
{
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

} // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    const double lighter = std::max(luminance(a), luminance(b));
    const double darker = std::min(luminance(a), luminance(b));
    // The added 0.05 keeps the divisor above zero: white on black is 1.05 / 0.05 = 21.
    return (lighter + 0.05) / (darker + 0.05);
}

QColor readableOn(const QColor &wanted, const QColor &background)
{
    if (contrastRatio(wanted, background) >= 3.0)
        return wanted;
    const bool darkBackground = luminance(background) < 0.2;
    // Navy has lightness 64, so on a dark background the loop tries 64, 72 and so on up to 248.
    const QColor hsl = wanted.toHsl();
    // Lightness moves away from the background a step at a time until it reads.
    for (int lightness = hsl.lightness(); lightness >= 0 && lightness <= 255; lightness += darkBackground ? 8 : -8) {
        const QColor tried = QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness);
        // Stricter than the 3.0 that lets a colour stay, so a colour that has to change ends up
        // clearly readable.
        if (contrastRatio(tried, background) >= 4.5)
            return tried;
    }
    return darkBackground ? QColor(Qt::white) : QColor(Qt::black);
}

QString readableColourName(const QString &name, QPalette::ColorRole role)
{
    const QColor wanted = QColor::fromString(name);
    const QColor shown = readableOn(wanted, QApplication::palette().color(role));
    return shown == wanted ? name : shown.name();
}

} // namespace envelopia
