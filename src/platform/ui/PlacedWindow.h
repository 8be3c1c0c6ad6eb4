#pragma once
// A window put where its configuration file says (brought onto this screen
// when it was stored for a larger one), and its place stored again.
#include <QSize>
#include <QString>

class QWidget;

namespace envelopia {

// The size of the screen the window is on (the primary one before it is shown).
QSize screenSize(const QWidget &window);

void restoreWindowPlacement(QWidget &window, const QString &configPath);
// Throws FileError naming the file.
void saveWindowPlacement(const QWidget &window, const QString &configPath);
// A window that is already open comes back from the task bar and to the front.
void bringToFront(QWidget &window);

} // namespace envelopia
