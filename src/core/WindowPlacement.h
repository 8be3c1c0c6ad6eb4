#pragma once
#include <QSize>

namespace envelopia {

struct WindowPlacement {
    bool maximized = false;
    int left = 200;
    int top = 200;
    int width = 0;
    int height = 0;

    bool operator==(const WindowPlacement &) const = default;
};

// A window stored for a larger screen is brought back onto this one: an edge
// within 30 pixels of the far side (or beyond it) moves to 200.
WindowPlacement fitPlacementToScreen(WindowPlacement placement, QSize screen);

} // namespace envelopia

namespace envelopia {

// Where the main window starts before its stored placement is restored: on
// a screen smaller than 626 x 438 it is maximised, otherwise it is that size
// and centred.
struct StartPlacement {
    bool maximize = false;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};
constexpr int kMainWindowWidth = 626;
constexpr int kMainWindowHeight = 438;
StartPlacement mainWindowStartPlacement(QSize screen);

} // namespace envelopia
