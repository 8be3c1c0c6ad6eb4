#pragma once
// Alt letters that clash: two entries of one menu, or two controls of one
// window (its menu bar included), underlined with the same letter. The key
// then only moves the focus between them instead of acting.
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QTabBar>
#include <QWidget>

namespace envelopia::test {

// The underlined letter of a caption, upper case; empty for none.
inline QString mnemonicOf(QString text)
{
    text.replace(QLatin1String("&&"), QString());
    const qsizetype at = text.indexOf(u'&');
    return at >= 0 && at + 1 < text.size() ? text.mid(at + 1, 1).toUpper() : QString();
}

// "letter: first, second" for each letter used more than once.
inline QStringList clashesAmong(const QList<QString> &captions)
{
    QMap<QString, QStringList> byLetter;
    for (const QString &caption : captions) {
        const QString letter = mnemonicOf(caption);
        if (!letter.isEmpty())
            byLetter[letter] << caption;
    }
    QStringList clashes;
    for (auto it = byLetter.cbegin(); it != byLetter.cend(); ++it) {
        if (it.value().size() > 1)
            clashes << it.key() + QStringLiteral(": ") + it.value().join(QStringLiteral(", "));
    }
    return clashes;
}

// Every clash of `window`: in each of its menus, and among its menu bar and
// the controls a user reaches with Alt (those of windows it owns apart).
inline QStringList mnemonicClashes(QWidget *window)
{
    QStringList found;
    const QString name = window->windowTitle().isEmpty() ? window->objectName() : window->windowTitle();
    for (QMenu *menu : window->findChildren<QMenu *>()) {
        QList<QString> captions;
        for (const QAction *a : menu->actions()) {
            if (!a->isSeparator() && a->isVisible())
                captions << a->text();
        }
        for (const QString &clash : clashesAmong(captions))
            found << name + QStringLiteral(" / menu ") + menu->title() + QStringLiteral(": ") + clash;
    }
    QList<QString> controls;
    for (QMenuBar *bar : window->findChildren<QMenuBar *>()) {
        if (bar->window() != window)
            continue;
        for (const QAction *a : bar->actions()) {
            if (!a->isSeparator() && a->isVisible())
                controls << a->text();
        }
    }
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->window() != window || w->isHidden() || qobject_cast<QMenu *>(w))
            continue;
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            controls << b->text();
        else if (auto *l = qobject_cast<QLabel *>(w); l && l->buddy())
            controls << l->text();
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            controls << g->title();
        else if (auto *t = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < t->count(); ++i)
                controls << t->tabText(i);
        }
    }
    for (const QString &clash : clashesAmong(controls))
        found << name + QStringLiteral(": ") + clash;
    return found;
}

} // namespace envelopia::test
