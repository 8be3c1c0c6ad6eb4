/*
 * Creates actions for menu bars and for window-wide keys. The menu entry is returned unconnected,
 * so the caller attaches its command, while the key action already runs the command given.
 */
#include "platform/ui/MenuBarCommand.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace envelopia {

QAction *addMenuBarCommand(QMenuBar *bar, const QString &title, const QString &item, const QString &objectName)
{
    QMenu *menu = bar->addMenu(title);
    QAction *action = menu->addAction(item);
    action->setObjectName(objectName);
    return action;
}

QAction *addWindowKey(QWidget *window, const QKeySequence &keys, std::function<void()> command)
{
    auto *action = new QAction(window);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(action, &QAction::triggered, window, [command = std::move(command)] { command(); });
    // Being the action's parent is not enough: the shortcut works only once the action is added to
    // a widget.
    window->addAction(action);
    return action;
}

} // namespace envelopia
