// The move-and-resize frame's arithmetic: handles under the pointer and
// bounds after a drag.
#include "platform/StretchGeometry.h"
#include "support/QtValuePrinting.h"

#include <gtest/gtest.h>

using namespace envelopia;

TEST(StretchGeometry, theFrameLiesTwoPixelsOutsideLeftAndTopAndThreeRightAndBottom)
{
    // QRect takes left, top, width and height, so the frame is 80 + 2 + 3 = 85 wide and 40 + 2 + 3
    // = 45 high.
    const QRect control(100, 50, 80, 40);
    EXPECT_EQ(frameAround(control), QRect(98, 48, 85, 45));
    EXPECT_EQ(controlInside(frameAround(control)), control);
}

TEST(StretchGeometry, handlesUnderThePointer)
{
    // Points run from 0 to 84 across and 0 to 44 down, with the middles near 42 and 22.
    const QSize client(85, 45);
    struct Case { QPoint at; bool resizing; StretchHandle want; };
    // Handles count only while resizing is on; without it even a corner moves the frame.
    const Case cases[] = {
        {{1, 1}, true, TopLeft},      {{84, 44}, true, BottomRight}, {{83, 2}, true, TopRight},
        {{2, 43}, true, BottomLeft},  {{42, 1}, true, TopMiddle},    {{43, 44}, true, BottomMiddle},
        {{0, 22}, true, LeftMiddle},  {{84, 21}, true, RightMiddle}, {{40, 20}, true, MoveHandle},
        {{1, 1}, false, MoveHandle},  {{84, 44}, false, MoveHandle},
    };
    for (const Case &c : cases)
        EXPECT_EQ(handleAt(c.at, client, c.resizing), c.want) << c.at.x() << "," << c.at.y();
    // In a frame 5 pixels wide a point near the top-left corner is also near
    // the top-right corner and the top middle: the last test (top middle) wins.
    EXPECT_EQ(handleAt({1, 1}, QSize(5, 45), true), TopMiddle);
}

TEST(StretchGeometry, boundsAfterADrag)
{
    const QRect frame(98, 48, 85, 45); // a control at (100, 50), 80 x 40
    // An empty grid means no snapping.
    struct Case { StretchHandle handle; QPoint by; StretchGrid grid; QRect want; const char *what; };
    // Left and top edges move by the drag less 2, right and bottom edges by the drag less 3.
    // TopLeft dragged by 10 goes from 98 to 106 and the width falls by 8 to 77, so the right edge
    // stays. With the grid it is the control, two pixels inside the frame, that snaps: its top at
    // 58 goes to 56, so the frame's top is 54. In the last case 85 - 123 would be negative, so the
    // width stops at 5 + 5 = 10.
    const Case cases[] = {
        {MoveHandle, {30, 10}, {}, QRect(126, 56, 85, 45), "a move shifts by the drag less 2"},
        {MoveHandle, {0, 0}, {}, QRect(96, 46, 85, 45), "a move of nothing still shifts by -2"},
        {MoveHandle, {30, 10}, {8, 8}, QRect(126, 54, 85, 45), "snapped to the grid of 8"},
        {BottomRight, {20, 0}, {}, QRect(98, 48, 102, 42), "the bottom-right corner grows by the drag less 3"},
        {TopLeft, {10, 10}, {}, QRect(106, 56, 77, 37), "the top-left corner keeps the opposite edges"},
        {TopRight, {5, -5}, {}, QRect(98, 41, 87, 52), "top-right"},
        {BottomLeft, {-5, 5}, {}, QRect(91, 48, 92, 47), "bottom-left"},
        {TopMiddle, {7, -10}, {}, QRect(98, 36, 85, 57), "the top edge moves only the top"},
        {LeftMiddle, {-10, 7}, {}, QRect(86, 48, 97, 45), "the left edge moves only the left"},
        {BottomMiddle, {7, 10}, {}, QRect(98, 48, 85, 52), "the bottom edge"},
        {RightMiddle, {10, 7}, {}, QRect(98, 48, 92, 45), "the right edge"},
        {RightMiddle, {-120, 0}, {}, QRect(98, 48, 10, 45), "never narrower than a 5-pixel control"},
    };
    for (const Case &c : cases) {
        // Every drag starts at the same point; the case's offset gives the end.
        const QPoint start(40, 20);
        EXPECT_EQ(boundsAfterDrag(frame, c.handle, start, start + c.by, c.grid), c.want) << c.what;
    }
}

TEST(StretchGeometry, thePointerStaysInsideTheParent)
{
    const QPoint frameAt(100, 50);
    const QSize parent(400, 200);
    // Points are relative to the frame, so with the frame at (100, 50) in a parent of 400 x 200
    // they may run from -100 to 300 across and from -50 to 150 down. A point inside that range is
    // returned unchanged.
    EXPECT_EQ(clampToParent({10, 10}, frameAt, parent), QPoint(10, 10));
    EXPECT_EQ(clampToParent({-150, -70}, frameAt, parent), QPoint(-100, -50));
    EXPECT_EQ(clampToParent({500, 500}, frameAt, parent), QPoint(300, 150));
}
