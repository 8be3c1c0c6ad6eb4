#pragma once
// What a keyboard user meets in a window: the Alt letters of its menu bar,
// entries that would act at once instead of opening a menu, and the
// actions a key runs.
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QWidget>

namespace envelopia::test {

// The letter after the single "&" of each entry, upper case ("" for none).
inline QStringList menuBarMnemonics(const QMenuBar *bar)
{
    QStringList letters;
    for (const QAction *entry : bar->actions()) {
        QString text = entry->text();
        text.replace(QLatin1String("&&"), QString());
        const qsizetype at = text.indexOf(u'&');
        letters << (at >= 0 && at + 1 < text.size() ? text.mid(at + 1, 1).toUpper() : QString());
    }
    return letters;
}

// The entries that run a command themselves instead of opening a menu.
inline QStringList entriesWithoutMenu(const QMenuBar *bar)
{
    QStringList bare;
    for (const QAction *entry : bar->actions()) {
        if (!entry->menu() && !entry->isSeparator())
            bare << entry->text();
    }
    return bare;
}

// The actions of `window` itself (its menus, tool bars and window keys, not
// those of windows it owns) that `keys` runs.
inline QList<QAction *> actionsOfKey(QWidget *window, const QKeySequence &keys)
{
    QList<QAction *> found;
    for (QAction *action : window->findChildren<QAction *>()) {
        QObject *owner = action->parent();
        while (owner && !owner->isWidgetType())
            owner = owner->parent();
        // A menu is a window of its own: its owner is where it hangs.
        while (auto *menu = qobject_cast<QMenu *>(owner))
            owner = menu->parentWidget() ? static_cast<QObject *>(menu->parentWidget()) : nullptr;
        auto *widget = qobject_cast<QWidget *>(owner);
        if (widget && widget->window() == window && action->shortcuts().contains(keys))
            found << action;
    }
    return found;
}

} // namespace envelopia::test
