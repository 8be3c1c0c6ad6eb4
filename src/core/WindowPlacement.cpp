/*
 * Chooses between maximising and centring the main window, whose size is raised to at least the
 * two constants; a 1920 x 1080 screen puts 626 x 438 at 647, 321.
 */
#include "core/WindowPlacement.h"

namespace envelopia {

StartPlacement mainWindowStartPlacement(QSize screen, QSize wanted)
{
    const QSize size = wanted.expandedTo({kMainWindowWidth, kMainWindowHeight});
    if (screen.width() < size.width() || screen.height() < size.height())
        return {true, 0, 0, 0, 0};
    return {false, (screen.width() - size.width()) / 2, (screen.height() - size.height()) / 2, size.width(),
            size.height()};
}

} // namespace envelopia
