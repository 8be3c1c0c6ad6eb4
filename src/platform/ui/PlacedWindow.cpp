#include "platform/ui/PlacedWindow.h"

#include "platform/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace envelopia {

QSize screenSize(const QWidget &window)
{
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

void restoreWindowPlacement(QWidget &window, const QString &configPath)
{
    WindowPlacement placement = readWindowPlacement(configPath, window.objectName(), window.size());
    if (placement.maximized) {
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
    if (window.isMinimized())
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace envelopia
