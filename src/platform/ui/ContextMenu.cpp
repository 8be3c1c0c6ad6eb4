/*
 * Builds a named, still empty menu owned by its widget and ties the widget's right click to it.
 */
#include "platform/ui/ContextMenu.h"

#include <QMenu>
#include <QWidget>

namespace envelopia {

QMenu *contextMenuOf(QWidget *owner, const char *name)
{
    auto *menu = new QMenu(owner);
    menu->setObjectName(QLatin1String(name));
    owner->setContextMenuPolicy(Qt::CustomContextMenu);
    // The request carries the owner's coordinates, but popup() takes global ones.
    QObject::connect(owner, &QWidget::customContextMenuRequested, menu,
                     [menu, owner](const QPoint &at) { menu->popup(owner->mapToGlobal(at)); });
    return menu;
}

} // namespace envelopia
