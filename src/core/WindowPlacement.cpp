#include "core/WindowPlacement.h"

namespace envelopia {

StartPlacement mainWindowStartPlacement(QSize screen)
{
    if (screen.width() < kMainWindowWidth || screen.height() < kMainWindowHeight)
        return {true, 0, 0, 0, 0};
    return {false, (screen.width() - kMainWindowWidth) / 2, (screen.height() - kMainWindowHeight) / 2,
            kMainWindowWidth, kMainWindowHeight};
}

} // namespace envelopia
