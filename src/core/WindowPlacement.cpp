#include "core/WindowPlacement.h"

namespace envelopia {

WindowPlacement fitPlacementToScreen(WindowPlacement placement, QSize screen)
{
    constexpr int kMargin = 30;
    constexpr int kFallback = 200;
    if (placement.left > screen.width() - kMargin)
        placement.left = kFallback;
    if (placement.top > screen.height() - kMargin)
        placement.top = kFallback;
    return placement;
}

} // namespace envelopia

namespace envelopia {

StartPlacement mainWindowStartPlacement(QSize screen)
{
    if (screen.width() < kMainWindowWidth || screen.height() < kMainWindowHeight)
        return {true, 0, 0, 0, 0};
    return {false, (screen.width() - kMainWindowWidth) / 2, (screen.height() - kMainWindowHeight) / 2,
            kMainWindowWidth, kMainWindowHeight};
}

} // namespace envelopia
