/*
 * Corrects a window position that would lie off the screen, and loads and saves placements in a
 * profile section. Both corrections take and return the placement by value and change only left
 * and top, so the size and the maximized state pass through.
 */
#include "platform/WindowPlacement.h"

#include "platform/ProfileFile.h"

namespace envelopia {

WindowPlacement fitPlacementToScreen(WindowPlacement placement, QSize screen)
{
    constexpr int kMargin = 30;
    constexpr int kFallback = 200;
    // Only the far sides are checked: on a screen 1920 wide, left 1891 becomes 200, while 1890 and
    // negative values stay.
    if (placement.left > screen.width() - kMargin)
        placement.left = kFallback;
    if (placement.top > screen.height() - kMargin)
        placement.top = kFallback;
    return placement;
}

WindowPlacement keepTitleBarOnAScreen(WindowPlacement placement, const QList<QRect> &screens)
{
    if (screens.isEmpty())
        return placement;
    // The point tested lies at most 100 pixels in from the left corner. With one screen starting
    // at 0, a window 800 wide at left -50 is tested at 50 and stays; at -150 it is tested at -50
    // and moves.
    const QPoint top(placement.left + qMin(placement.width, 200) / 2, placement.top);
    for (const QRect &screen : screens) {
        if (screen.contains(top))
            return placement;
    }
    placement.left = screens.first().left() + 200;
    placement.top = screens.first().top() + 200;
    return placement;
}

WindowPlacement readWindowPlacement(const QString &path, const QString &windowName, QSize currentSize)
{
    const ProfileData p = ProfileData::load(path);
    WindowPlacement placement;
    placement.maximized = readProfileBool(p, windowName, QStringLiteral("Maximized"), false);
    placement.left = readProfileInt(p, windowName, QStringLiteral("Left"), placement.left);
    placement.top = readProfileInt(p, windowName, QStringLiteral("Top"), placement.top);
    // The struct's own width and height are 0, so the caller's size is the fallback here.
    placement.width = readProfileInt(p, windowName, QStringLiteral("Width"), currentSize.width());
    placement.height = readProfileInt(p, windowName, QStringLiteral("Height"), currentSize.height());
    return placement;
}

void writeWindowPlacement(const QString &path, const QString &windowName, const WindowPlacement &placement)
{
    writeProfile(path, {{windowName, QStringLiteral("Maximized"), profileBool(placement.maximized)},
                        {windowName, QStringLiteral("Left"), QString::number(placement.left)},
                        {windowName, QStringLiteral("Top"), QString::number(placement.top)},
                        {windowName, QStringLiteral("Width"), QString::number(placement.width)},
                        {windowName, QStringLiteral("Height"), QString::number(placement.height)}});
}

} // namespace envelopia
