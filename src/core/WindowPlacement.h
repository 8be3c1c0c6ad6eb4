#pragma once
#include "platform/WindowPlacement.h"

#include <QSize>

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
