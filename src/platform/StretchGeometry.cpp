/*
 * Computes the frame around a control and the way back, which handle a point hits, and what a drag
 * makes of the frame. frameAround and controlInside undo each other: a control at 10, 20 of 100 by
 * 50 gets a frame at 8, 18 of 105 by 55. No state is kept between calls.
 */
#include "platform/StretchGeometry.h"

#include <cstdlib>

namespace envelopia {
namespace {

constexpr int kLeftTopOutside = 2;
constexpr int kRightBottomOutside = 3;
constexpr int kFrameExtra = kLeftTopOutside + kRightBottomOutside;
constexpr int kSmallestControl = 5;
constexpr int kCornerReach = 5;
constexpr int kMiddleReach = 3;

// Snaps down to the grid, rounding toward zero as integer division does.
int snap(int value, int step)
{
    // A step of 0 or less turns the grid off. With step 5, 17 becomes 15 and -7 becomes -5.
    return step > 0 ? (value / step) * step : value;
}

bool near(int a, int b)
{
    return std::abs(a - b) < kCornerReach;
}

} // namespace

QRect frameAround(const QRect &control)
{
    return {control.x() - kLeftTopOutside, control.y() - kLeftTopOutside, control.width() + kFrameExtra,
            control.height() + kFrameExtra};
}

QRect controlInside(const QRect &frame)
{
    return {frame.x() + kLeftTopOutside, frame.y() + kLeftTopOutside, frame.width() - kFrameExtra,
            frame.height() - kFrameExtra};
}

StretchHandle handleAt(QPoint p, QSize client, bool resizing)
{
    if (!resizing)
        return MoveHandle;
    const int l = 0;
    const int t = 0;
    const int r = client.width();
    const int b = client.height();
    const int x = p.x();
    const int y = p.y();
    StretchHandle found = MoveHandle;
    if (near(x, l) && near(y, t))
        found = TopLeft;
    if (near(x, r) && near(y, b))
        found = BottomRight;
    if (near(x, r) && near(y, t))
        found = TopRight;
    if (near(x, l) && near(y, b))
        found = BottomLeft;
    // Tested after the corners, so a middle wins where both match: in a frame 10 wide, x = 3 on
    // the top edge is TopLeft first, then TopMiddle, as it lies 2 from the middle at 5.
    const bool midX = std::abs(x - (r - l) / 2) < kMiddleReach;
    const bool midY = std::abs(y - (b - t) / 2) < kMiddleReach;
    if (midX && near(y, t))
        found = TopMiddle;
    if (midX && near(y, b))
        found = BottomMiddle;
    if (midY && near(x, l))
        found = LeftMiddle;
    if (midY && near(x, r))
        found = RightMiddle;
    return found;
}

QRect boundsAfterDrag(const QRect &frame, StretchHandle handle, QPoint start, QPoint end, StretchGrid grid)
{
    const int L = frame.x();
    const int T = frame.y();
    const int W = frame.width();
    const int H = frame.height();
    const int dx = end.x() - start.x();
    const int dy = end.y() - start.y();
    // The offset comes off after snapping, so the control inside, not the frame, lands on the
    // grid: left 8 dragged by 7 on a grid of 5 gives 15 - 2 = 13, and the control starts at 15.
    const int movedLeft = snap(L + dx, grid.x) - kLeftTopOutside;
    const int movedTop = snap(T + dy, grid.y) - kLeftTopOutside;
    const int grownWidth = snap(W + dx, grid.x) - kRightBottomOutside;
    const int grownHeight = snap(H + dy, grid.y) - kRightBottomOutside;
    int left = L;
    int top = T;
    int width = W;
    int height = H;
    const bool movesLeft = handle == MoveHandle || handle == TopLeft || handle == BottomLeft || handle == LeftMiddle;
    const bool movesTop = handle == MoveHandle || handle == TopLeft || handle == TopRight || handle == TopMiddle;
    if (movesLeft)
        left = movedLeft;
    if (movesTop)
        top = movedTop;
    if (handle != MoveHandle) {
        // The opposite edge stays put: left 8 and width 105 end at 113, so a left moved to 13
        // leaves width 100.
        if (movesLeft)
            width = W + L - left;
        if (movesTop)
            height = H + T - top;
        if (handle == TopRight || handle == BottomRight || handle == RightMiddle)
            width = grownWidth;
        if (handle == BottomLeft || handle == BottomRight || handle == BottomMiddle)
            height = grownHeight;
    }
    width = qMax(width, kSmallestControl + kFrameExtra);
    height = qMax(height, kSmallestControl + kFrameExtra);
    return {left, top, width, height};
}

QPoint clampToParent(QPoint p, QPoint framePosition, QSize parent)
{
    // Into the parent's coordinates, bounded, and back: with the frame at x 50, a pointer at -70
    // is -20 in the parent, becomes 0 and returns as -50.
    return {qBound(0, framePosition.x() + p.x(), parent.width()) - framePosition.x(),
            qBound(0, framePosition.y() + p.y(), parent.height()) - framePosition.y()};
}

} // namespace envelopia
