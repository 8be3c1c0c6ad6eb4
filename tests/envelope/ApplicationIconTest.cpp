// The program's icon: every size a desktop asks for, and at 16 pixels a
// picture of whole pixels (a dark outline round a light envelope, a red
// stamp, dark address lines) rather than a grey blur.
#include "envelope/EnvelopePictures.h"
#include "envelope/ui/ApplicationIcon.h"

#include <QApplication>
#include <QMainWindow>
#include <gtest/gtest.h>

using namespace envelopia;

namespace {

bool dark(QRgb pixel)
{
    return qAlpha(pixel) == 255 && qGray(pixel) < 110;
}

} // namespace

TEST(ApplicationIcon, everySizeAndALegibleSmallPicture)
{
    const QIcon icon = applicationIcon();
    for (const int size : {16, 24, 32, 48, 256})
        EXPECT_EQ(icon.pixmap(size, size).size(), QSize(size, size)) << size;

    const QImage small = drawApplicationIcon(16).convertToFormat(QImage::Format_ARGB32);
    int outline = 0;
    int lines = 0;
    int stamp = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const QRgb pixel = small.pixel(x, y);
            const bool edge = x == 0 || x == 15;
            if (edge && dark(pixel))
                ++outline;
            else if (!edge && dark(pixel) && qBlue(pixel) > qRed(pixel) + 60)
                ++lines;
            if (qRed(pixel) > 180 && qGreen(pixel) < 90 && qAlpha(pixel) == 255)
                ++stamp;
        }
    }
    EXPECT_GE(outline, 2 * 10) << "both sides of the envelope are a whole dark pixel wide";
    EXPECT_GE(lines, 2 * 6) << "two address lines of whole pixels";
    EXPECT_GE(stamp, 4) << "a red stamp";
    // Taken by every window once the program sets it.
    QApplication::setWindowIcon(icon);
    QMainWindow window;
    EXPECT_FALSE(window.windowIcon().isNull());
    QApplication::setWindowIcon(QIcon());
}
