#pragma once
// The envelope drawn to scale on the main window: pixels per inch for an
// envelope in an area, the font scale, and the sizes of the text boxes.
#include <QSize>
#include <QStringList>

namespace envelopia {

struct EnvelopeViewScale {
    int pixelsPerInch = 52;
    double fontScale = 0.7;
};

// Starts from 52 pixels per inch at 96 screen dots per inch; shrinks by 2
// until the length fits the area's width, then by 1 until the height fits
// the area's height less 6.
EnvelopeViewScale envelopeViewScale(double screenDpi, QSize area, double length, double height);

// A text box is as high as round(min(5, lines + 1) x |font height| x 1.4),
// two lines' worth when empty.
int textBoxHeight(int lineCount, int fontPixelHeight);
// The return box: four lines' worth.
int returnBoxHeight(int fontPixelHeight);
// The line a box is as wide as: the longest by character count, "WWW" added.
QString widestLineSample(const QStringList &lines);

} // namespace envelopia
