#pragma once
// The arithmetic of the move-and-resize frame, apart from any widget: which
// handle lies under the pointer, and the frame's bounds after a drag. All
// values are pixels; rectangles are left, top, width, height.
#include <QPoint>
#include <QRect>

namespace envelopia {

// 0 moves; 1 top-left, 2 top-right, 3 bottom-left, 4 bottom-right corner;
// 5 top, 6 left, 7 bottom, 8 right middle.
enum StretchHandle { MoveHandle = 0, TopLeft, TopRight, BottomLeft, BottomRight, TopMiddle, LeftMiddle,
                     BottomMiddle, RightMiddle };

// The frame lies 2 pixels outside the control on the left and top and 3 on
// the right and bottom.
QRect frameAround(const QRect &control);
QRect controlInside(const QRect &frame);

// The handle under point p of a frame of the given client size; always
// MoveHandle when the frame does not resize. The corners are tried first,
// then the middles; in a frame too small to tell them apart the last match
// wins.
StretchHandle handleAt(QPoint p, QSize client, bool resizing);

struct StretchGrid {
    int x = 1;
    int y = 1;
};

// The frame's bounds after a drag with `handle` from `start` to `end` (frame
// coordinates). A move shifts the frame by the drag less 2 pixels; every
// value is snapped to the grid; a held control never gets narrower or lower
// than 5 pixels.
QRect boundsAfterDrag(const QRect &frame, StretchHandle handle, QPoint start, QPoint end, StretchGrid grid = {});

// A pointer in frame coordinates kept inside the parent's client area.
QPoint clampToParent(QPoint p, QPoint framePosition, QSize parent);

} // namespace envelopia
