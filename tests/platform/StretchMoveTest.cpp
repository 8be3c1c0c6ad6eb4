// The move-and-resize frame on a real parent: mouse drags, arrow keys,
// Enter, the lock, and what it cannot hold.
#include "platform/ui/StretchMove.h"
#include "support/QtValuePrinting.h"

#include <QLabel>
#include <QSignalSpy>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace envelopia;

namespace {

class StretchMoveTest : public ::testing::Test {
protected:
    StretchMoveTest() : item(new QLabel(QStringLiteral("item"), &parent)), frame(&parent)
    {
        parent.resize(400, 300);
        item->setGeometry(100, 50, 80, 40);
        parent.show();
    }
    // Points are in the frame's own coordinates, not the parent's; the release goes to the frame
    // even when its point lies outside it.
    void drag(QPoint from, QPoint to)
    {
        QTest::mousePress(&frame, Qt::LeftButton, {}, from);
        QTest::mouseMove(&frame, to);
        QTest::mouseRelease(&frame, Qt::LeftButton, {}, to);
    }

    // Order matters: the parent is built before the label and the frame that sit on it, and the
    // frame is destroyed before its parent. The label is freed by the parent, not by the fixture.
    QWidget parent;
    QLabel *item;
    TMyStretchMove frame;
};

} // namespace

TEST_F(StretchMoveTest, aDragMovesTheItemAndReportsTheRelease)
{
    QSignalSpy released(&frame, &TMyStretchMove::released);
    frame.AttachControl(item);
    EXPECT_TRUE(frame.isVisible());
    EXPECT_EQ(frame.geometry(), QRect(98, 48, 85, 45));
    drag({40, 20}, {70, 30});
    EXPECT_EQ(item->geometry(), QRect(128, 58, 80, 40)) << "30 right and 10 down, less 2 each";
    EXPECT_EQ(released.size(), 1);

    // With resizing off a drag from a corner moves as well.
    drag({1, 1}, {11, 1});
    // Across, 128 + 10 - 2 = 136; down, 58 + 0 - 2 = 56: the 2 come off even in the direction the
    // mouse did not move.
    EXPECT_EQ(item->geometry(), QRect(136, 56, 80, 40));

    // Let go far outside the parent: the point is kept inside it.
    drag({40, 20}, {1000, 1000});
    // QRect's bottomRight is left + width - 1, so 84 by 44 means the frame kept its size of 85 by
    // 45.
    EXPECT_EQ(frame.geometry().bottomRight() - frame.geometry().topLeft(), QPoint(84, 44));
    EXPECT_LE(frame.x(), parent.width());
    EXPECT_LE(frame.y(), parent.height());
}

TEST_F(StretchMoveTest, arrowKeysNudgeByOnePixelAndEnterEndsTheMove)
{
    QSignalSpy released(&frame, &TMyStretchMove::released);
    frame.AttachControl(item);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(&frame, Qt::Key_Right);
    QTest::keyClick(&frame, Qt::Key_Up);
    EXPECT_EQ(item->pos(), QPoint(103, 49));
    // Arrow steps move the label at once but send no signal; the release is reported when Enter is
    // pressed.
    EXPECT_TRUE(released.isEmpty());
    QTest::keyClick(&frame, Qt::Key_Return);
    EXPECT_EQ(released.size(), 1);
    EXPECT_EQ(item->pos(), QPoint(103, 49)) << "Enter does not move";
}

TEST_F(StretchMoveTest, resizingPullsTheCornerAndKeepsAFivePixelItem)
{
    frame.setResizing(true);
    frame.AttachControl(item);
    // The last row and column of the frame lie outside the grown item.
    const QPoint corner(frame.width() - 2, frame.height() - 2);
    // The handle is picked while hovering, before any button is pressed.
    QTest::mouseMove(&frame, corner);
    EXPECT_EQ(frame.handle(), BottomRight);
    drag(corner, corner + QPoint(20, 0));
    EXPECT_EQ(item->size(), QSize(97, 37)) << "wider by 20 less 3; the bottom edge gives 3";
    const QPoint again(frame.width() - 2, frame.height() - 2);
    QTest::mouseMove(&frame, again);
    drag(again, QPoint(2, again.y()));
    EXPECT_EQ(item->width(), 5) << "never narrower than 5 pixels";
}

TEST_F(StretchMoveTest, aLockedFrameStaysAndAWindowCannotBeHeld)
{
    frame.AttachControl(item);
    frame.setLocked(true);
    drag({40, 20}, {70, 30});
    QTest::keyClick(&frame, Qt::Key_Right);
    EXPECT_EQ(item->pos(), QPoint(100, 50));
    QWidget window;
    // A widget without a parent is a window of its own, which the frame refuses with an exception.
    EXPECT_THROW(frame.AttachControl(&window), EBadChild);
    frame.DetachAll();
    EXPECT_FALSE(frame.isVisible());
    EXPECT_FALSE(frame.HasControl());
    // Detaching also clears the lock, so it does not carry over to the next control.
    EXPECT_FALSE(frame.locked());
}
