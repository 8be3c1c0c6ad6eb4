#pragma once
#include "platform/WindowPlacement.h"

#include <QSize>

namespace envelopia {
// Where the main window starts before its stored placement is restored: on
// a screen smaller than the window it is maximised, otherwise it is that
// size and centred. The window is 626 x 438 at the toolkit's default font
// (9 points) and `wanted` when a larger font needs more room.
struct StartPlacement {
    bool maximize = false;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};
constexpr int kMainWindowWidth = 626;
constexpr int kMainWindowHeight = 438;
StartPlacement mainWindowStartPlacement(QSize screen, QSize wanted = {kMainWindowWidth, kMainWindowHeight});

} // namespace envelopia
