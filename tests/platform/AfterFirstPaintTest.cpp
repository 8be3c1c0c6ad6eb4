// Work put off until a window has painted runs once, after that paint, and
// not before the window is shown.
#include "platform/ui/AfterFirstPaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace envelopia;

namespace {

class PaintCounter : public QWidget {
public:
    int paints = 0;
    // Stays -1 until the work has run, so the later check for at least 1 fails both for work that
    // never ran and for work that ran before a paint.
    int paintsWhenWorkRan = -1;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

} // namespace

TEST(AfterFirstPaint, runsOnceAfterTheFirstPaintAndNeverForAHiddenWindow)
{
    PaintCounter window;
    window.resize(200, 100);
    int runs = 0;
    AfterFirstPaint::schedule(&window, [&] {
        ++runs;
        window.paintsWhenWorkRan = window.paints;
    });
    // Gives work that was merely queued, without waiting for a paint, its chance to run and be
    // caught.
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0) << "nothing runs while the window is hidden";

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(QTest::qWaitFor([&] { return runs == 1; }));
    EXPECT_GE(window.paintsWhenWorkRan, 1) << "the window had painted before the work ran";

    // repaint() paints at once, so this is a further paint that must not start the work again.
    window.repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
}

TEST(AfterFirstPaint, aWindowClosedBeforeItPaintedTakesTheWorkWithIt)
{
    int runs = 0;
    {
        // The window dies with this block, while the counter outlives it and can still be read.
        QWidget window;
        AfterFirstPaint::schedule(&window, [&] { ++runs; });
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0);
}
