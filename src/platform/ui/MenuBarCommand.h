#pragma once
// Menu-bar entries that do one thing at once open a menu whose item does
// it, as every other entry of the bar does: a click or its Alt key never
// starts a command by surprise, and the item names what happens. Window
// keys (Ctrl+P, F1 ...) are actions of the window, so they work from any
// control in it.
#include <QKeySequence>
#include <QString>
#include <functional>

class QAction;
class QMenuBar;
class QWidget;

namespace envelopia {

// The entry `title` with its one item `item`, which carries `objectName`.
QAction *addMenuBarCommand(QMenuBar *bar, const QString &title, const QString &item, const QString &objectName);

// `keys` anywhere in `window` runs `command`.
QAction *addWindowKey(QWidget *window, const QKeySequence &keys, std::function<void()> command);

} // namespace envelopia
