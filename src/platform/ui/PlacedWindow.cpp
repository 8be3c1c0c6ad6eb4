/*
 * Sizes windows for the font and the screen, and carries their place to and from a configuration
 * file. The object name is the key for both reading and writing, so it must be set before either
 * call and stay the same. On restoring, the stored place is fitted to the screen first and then
 * checked against the free areas of all screens.
 */
#include "platform/ui/PlacedWindow.h"

#include "platform/WindowPlacement.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace envelopia {

QSize screenSize(const QWidget &window)
{
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    // Without any screen a size of 1024 by 768 is assumed.
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

double fontScale(const QWidget &window)
{
    // A 12-point font gives about 1.33, so 600 by 400 becomes 800 by 533; fonts below 9 points
    // give 1.0, so windows do not shrink.
    return std::max(1.0, QFontInfo(window.font()).pointSizeF() / 9.0);
}

QSize sizeForFont(const QWidget &window, QSize atDefaultFont)
{
    const double scale = fontScale(window);
    const QSize scaled(int(std::lround(atDefaultFont.width() * scale)), int(std::lround(atDefaultFont.height() * scale)));
    // The screen limit comes last and so wins over the layout's minimum when both cannot be met.
    return scaled.expandedTo(window.minimumSizeHint()).boundedTo(roomOnScreen(window));
}

QSize roomOnScreen(const QWidget &window)
{
    // The window manager's frame is not known before the window is shown:
    // room is kept for a title bar and borders of the usual size.
    constexpr QSize kFrame(16, 40);
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    const QSize free = screen ? screen->availableGeometry().size() : QSize(1024, 768);
    // A free area of 1024 by 768 leaves 1008 by 728; on a tiny screen the result does not fall
    // below 200 by 150.
    return (free - kFrame).expandedTo({200, 150});
}

void resizeForFont(QWidget &window, QSize atDefaultFont)
{
    window.resize(sizeForFont(window, atDefaultFont));
}

void restoreWindowPlacement(QWidget &window, const QString &configPath)
{
    WindowPlacement placement = readWindowPlacement(configPath, window.objectName(), window.size());
    if (placement.maximized) {
        // The stored numbers are not applied here; the window keeps its present size for when it
        // is no longer maximized.
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
        return;
    }
    window.setWindowState(window.windowState() & ~Qt::WindowMaximized);
    placement = fitPlacementToScreen(placement, screenSize(window));
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens << screen->availableGeometry();
    placement = keepTitleBarOnAScreen(placement, screens);
    // The window's own area, without the frame the window manager adds:
    // what is saved comes back to the same place, start after start.
    window.setGeometry(placement.left, placement.top, placement.width, placement.height);
}

void saveWindowPlacement(const QWidget &window, const QString &configPath)
{
    WindowPlacement placement;
    placement.maximized = window.isMaximized();
    const QRect area = window.geometry();
    placement.left = area.x();
    placement.top = area.y();
    placement.width = area.width();
    placement.height = area.height();
    writeWindowPlacement(configPath, window.objectName(), placement);
}

void bringToFront(QWidget &window)
{
    // Clears only the minimized flag, so a window that was maximized before comes back maximized.
    if (window.isMinimized())
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace envelopia
