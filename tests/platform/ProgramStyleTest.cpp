// The program's style draws the "more" arrows of tool and menu bars itself,
// in the palette's text colour, pointing the way the bar runs.
#include "platform/ui/HintSwitch.h"
#include "support/Screenshots.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QToolBar>
#include <QStyleFactory>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace envelopia;

namespace {

// The fixed 32-bit format lets the tests read alpha and colour pixel by pixel, whatever format the
// icon was drawn in.
QImage arrows(const QStyle &style, QStyle::StandardPixmap which, int size)
{
    // At one device pixel a point, whatever the screen's scale.
    return style.standardIcon(which).pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Mean difference of the alpha channel, 0 to 255.
double alphaDifference(const QImage &a, const QImage &b)
{
    // b is read at the coordinates of a, so both need the same size, and an empty image would
    // leave nothing to divide by.
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs(qAlpha(a.pixel(x, y)) - qAlpha(b.pixel(x, y)));
    return sum / (a.width() * a.height());
}

} // namespace

TEST(ProgramStyle, theMoreArrowsAreDrawnInTheTextColourPointingAlongTheBar)
{
    HintDelayStyle style;
    const QPalette light = QApplication::palette();
    QPalette dark = light;
    // Light text on a dark button: arrows in a fixed dark colour would pass with the first palette
    // and fail with this one.
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    dark.setColor(QPalette::Button, QColor(60, 60, 64));
    for (const QPalette &palette : {light, dark}) {
        // The icons are asked for without a widget, so the palette is changed for the whole
        // application and must be put back after the loop.
        QApplication::setPalette(palette);
        const QColor text = palette.color(QPalette::ButtonText);
        for (const int size : {16, 24, 32}) {
            const QImage across = arrows(style, QStyle::SP_ToolBarHorizontalExtensionButton, size);
            const QImage down = arrows(style, QStyle::SP_ToolBarVerticalExtensionButton, size);
            ASSERT_EQ(across.size(), QSize(size, size));
            // Counts pixels with alpha above 200 and leaves out the soft edges, whose colour is
            // less exact. At 16 px the count must lie between 17 and 127.
            int inked = 0;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    if (const QRgb pixel = across.pixel(x, y); qAlpha(pixel) > 200) {
                        ++inked;
                        EXPECT_LE(std::abs(qRed(pixel) - text.red()), 40) << size;
                    }
            EXPECT_GT(inked, size) << "arrows are drawn at " << size << " px";
            EXPECT_LT(inked, size * size / 2) << "not a filled square at " << size << " px";
            // The bar running down has the same arrows turned a quarter.
            const QImage turned = across.transformed(QTransform().rotate(90));
            // Turning an image and drawing it turned differ slightly at the edges, so a small mean
            // is allowed. The second bound fails if both directions return the same picture.
            EXPECT_LT(alphaDifference(turned, down), 6.0) << size;
            EXPECT_GT(alphaDifference(across, down), 20.0) << size;
        }
    }
    QApplication::setPalette(light);
    test::keepScreenshot(arrows(style, QStyle::SP_ToolBarHorizontalExtensionButton, 32), "more-arrows.png");
}

TEST(ProgramStyle, aToolBarTooNarrowForItsButtonsShowsTheDrawnArrows)
{
    // As at the program's start: the style is the application's before any
    // window is made.
    const QString toolkitStyle = QApplication::style()->name();
    // The application owns the style it is given and deletes the one before, so only the old
    // style's name is kept and a new one is made from it at the end.
    QApplication::setStyle(new HintDelayStyle);
    {
        // The inner block destroys the window before the style is changed back.
        QMainWindow window;
        QToolBar *bar = window.addToolBar(QStringLiteral("Tools"));
        // Twelve text buttons need far more than the 260 pixels given to the window below.
        for (int i = 0; i < 12; ++i)
            bar->addAction(QStringLiteral("Command %1").arg(i));
        window.resize(260, 120);
        window.show();
        // The tool bar is laid out while events are handled; before that the extension button need
        // not be visible.
        QApplication::processEvents();
        // This is the object name Qt gives the button inside its own tool bar.
        const auto *more = bar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
        ASSERT_NE(more, nullptr);
        EXPECT_TRUE(more->isVisible()) << "the buttons do not fit";
        const QImage shown = more->icon().pixmap(QSize(16, 16), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
        // The button's icon must be the style's own drawing, so nearly no difference is allowed.
        EXPECT_LT(alphaDifference(shown, arrows(*QApplication::style(), QStyle::SP_ToolBarHorizontalExtensionButton, 16)),
                  1.0);
        test::keepScreenshot(window.grab().toImage(), "toolbar-more-arrows.png");
    }
    QApplication::setStyle(QStyleFactory::create(toolkitStyle));
}
