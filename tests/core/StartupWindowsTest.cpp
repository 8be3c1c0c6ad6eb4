#include "core/ui/NoticeWindow.h"
#include "core/ui/SplashWindow.h"

#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

#include "support/QtValuePrinting.h"
#include "support/Screenshots.h"

using namespace envelopia;

using envelopia::test::keepScreenshot;

TEST(StartupWindows, noticeShowsItsTextRedOnWhite)
{
    NoticeWindow notice;
    EXPECT_EQ(notice.text(), QStringLiteral("Copyng Files....."));
    const QImage image = notice.grab().toImage();
    keepScreenshot(image, "notice.png");
    EXPECT_EQ(image.pixelColor(image.width() / 2, 4), QColor(Qt::white));
    bool redInk = false;
    for (int x = 0; x < image.width() && !redInk; ++x) {
        const QColor c = image.pixelColor(x, image.height() / 2);
        redInk = c.red() > 200 && c.green() < 80 && c.blue() < 80;
    }
    EXPECT_TRUE(redInk);
}

TEST(StartupWindows, splashIsPaintedInBlueBandsFromBlackDown)
{
    SplashWindow splash;
    const QImage image = splash.grab().toImage();
    keepScreenshot(image, "splash.png");
    const int band = (image.height() + 255) / 256;
    EXPECT_EQ(image.pixelColor(2, 0), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(2, image.height() - 1), QColor(0, 0, (image.height() - 1) / band));
    EXPECT_EQ(image.pixelColor(2, 10 * band), QColor(0, 0, 10));
}
