#pragma once
// A window put where its configuration file says (brought onto this screen
// when it was stored for a larger one), and its place stored again.
#include <QSize>
#include <QString>

class QWidget;

namespace envelopia {

// The size of the screen the window is on (the primary one before it is shown).
QSize screenSize(const QWidget &window);

// Windows are laid out for the toolkit's 9-point font: with a larger font a
// window is larger in proportion, never smaller than its layout asks for
// (no caption cut), and never larger than the screen's free area.
double fontScale(const QWidget &window);
QSize sizeForFont(const QWidget &window, QSize atDefaultFont);
// The room a window's own area has on its screen's free area, its frame
// (title bar and borders) allowed for.
QSize roomOnScreen(const QWidget &window);
void resizeForFont(QWidget &window, QSize atDefaultFont);

void restoreWindowPlacement(QWidget &window, const QString &configPath);
// Throws FileError naming the file.
void saveWindowPlacement(const QWidget &window, const QString &configPath);
// A window that is already open comes back from the task bar and to the front.
void bringToFront(QWidget &window);

} // namespace envelopia
