/*
 * Finds the largest whole number of pixels per inch at which an envelope fits its area, and sizes
 * text boxes from line counts and font heights. The functions keep no state.
 */
#include "envelope/EnvelopeViewGeometry.h"

#include <algorithm>
#include <cmath>

namespace envelopia {

EnvelopeViewScale envelopeViewScale(double screenDpi, QSize area, double length, double height)
{
    int s = int(std::lround(screenDpi / 96.0 * 52.0));
    // A scale below 2 draws nothing useful; it also ends the loops for
    // sizes no envelope has.
    while (s > 2 && length * s > area.width())
        s -= 2;
    // The 6-pixel margin applies only once the height overflows. In an area 400 x 170, a 9.5 x
    // 4.125 envelope drops from 52 to 42 for its length, then to 39 for its height.
    if (height * s > area.height()) {
        while (s > 1 && height * s > area.height() - 6)
            s -= 1;
    }
    EnvelopeViewScale scale;
    scale.pixelsPerInch = s;
    scale.fontScale = s == 52 ? 0.7 : (s / 52.0) * 0.7;
    return scale;
}

int textBoxHeight(int lineCount, int fontPixelHeight)
{
    // The absolute value below lets a negative font height work: three lines at -16 give 4 x 16 x
    // 1.4, rounded to 90.
    const int lines = lineCount == 0 ? 2 : std::min(5, lineCount + 1);
    return int(std::lround(lines * std::abs(fontPixelHeight) * 1.4));
}

int returnBoxHeight(int fontPixelHeight)
{
    return int(std::lround(4 * std::abs(fontPixelHeight) * 1.4));
}

QString widestLineSample(const QStringList &lines)
{
    QString widest;
    for (const QString &line : lines) {
        if (line.size() > widest.size())
            widest = line;
    }
    return widest + QStringLiteral("WWW");
}

} // namespace envelopia
