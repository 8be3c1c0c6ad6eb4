#pragma once
// A window's position and size as a configuration file keeps them, in a
// section named after the window ("Maximized", "Left", "Top", "Width",
// "Height").
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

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

// A window whose top edge (under its title bar) lies on none of the
// `screens` is put back at 200, 200 of the first one, so its title bar can
// be reached again.
WindowPlacement keepTitleBarOnAScreen(WindowPlacement placement, const QList<QRect> &screens);

// `currentSize` is the default width and height.
WindowPlacement readWindowPlacement(const QString &path, const QString &windowName, QSize currentSize);
// Throws FileError naming the file.
void writeWindowPlacement(const QString &path, const QString &windowName, const WindowPlacement &placement);

} // namespace envelopia
