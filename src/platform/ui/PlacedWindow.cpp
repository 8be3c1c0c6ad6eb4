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
    window.move(placement.left, placement.top);
    window.resize(placement.width, placement.height);
}

void saveWindowPlacement(const QWidget &window, const QString &configPath)
{
    WindowPlacement placement;
    placement.maximized = window.isMaximized();
    placement.left = window.x();
    placement.top = window.y();
    placement.width = window.width();
    placement.height = window.height();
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
