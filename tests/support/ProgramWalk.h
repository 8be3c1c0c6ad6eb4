#pragma once
// Walks the program's windows as a user meets them: the main, address book
// and label windows, every command of their menus and every button (printing
// and leaving apart), and every window one of those opens. Each window is
// handed to `look` once (by its class and title) while it is up.
#include "addressbook/AddressBookFile.h"
#include "addressbook/ReturnAddressList.h"
#include "addressbook/ui/GetReturnAddressForm.h"
#include "addressbook/ui/NoDBFform.h"
#include "envelope/ui/MainForm.h"
#include "exchange/ui/AddressExchange.h"
#include "labels/SheetCatalogue.h"
#include "labels/ui/ChoozLabelForm.h"
#include "labels/ui/LabelTypeButtons.h"
#include "labels/ui/LabelWindows.h"
#include "labels/ui/NewLabelForm.h"
#include "labels/ui/SheetChooserForm.h"
#include "support/AddressFixtures.h"
#include "support/MainWindowFixture.h"
#include "support/WhenModal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QToolButton>
#include <functional>

namespace envelopia::test {

class ProgramWalk : public MainWindowFixture {
protected:
    ProgramWalk()
    {
        const QString book = folders.dataFile(QStringLiteral("CLUB.ADD"));
        writeAddressFile(book, {entry({"Mary Smith", "1212 Elm St", "Springfield, IL 62704"})},
                         AddressCaptions::defaults().list());
        writeConfig("[PREFERENCES]\nConfirm Envelope Print=1\n[ADDRESS FILE]\nAddress File Name=" + book.toUtf8() +
                    "\n");
    }

    // Walks the whole program, handing each window to `look`; returns the
    // windows met ("class/title").
    QSet<QString> walk(const std::function<void(QWidget *)> &look)
    {
        m_look = look;
        m_seen.clear();
        auto main = open();
        auto *windows = new LabelWindows(*main, context);
        // As the program's start wires them: the address exchange's windows.
        new AddressExchange(*main->addressBook(), context);
        whenModal<TChoozLabelForm>([this](TChoozLabelForm *chooser) {
            see(chooser);
            chooser->typeButtons()->button(1)->click();
        });
        main->findChild<QPushButton *>(QStringLiteral("LabelsCMD"))->click();
        QPointer<TNewLabelForm> labels = windows->labelWindow();
        main->AddressCMDClick();
        QWidget *book = main->addressBook();

        const QStringList passedOver = {"E&Xit", "E&xit", "&Exit", "Exit", "&Close", "Close"};
        const QList<QPointer<QWidget>> walked = {main.get(), book, labels.data()};
        for (QWidget *window : walked) {
            if (window)
                see(window);
        }
        for (const QPointer<QWidget> &window : walked) {
            // A command may put a window of its kind in place of the one walked.
            for (QAction *action : commandsOf(window)) {
                if (!window)
                    break;
                if (!action->isEnabled() || passedOver.contains(action->text()))
                    continue;
                QPointer<QAction> alive = action;
                runLooking([action] { action->trigger(); });
                if (window)
                    window->show();
                if (!alive)
                    break;
            }
            if (!window)
                continue;
            for (QPointer<QAbstractButton> button : window->findChildren<QAbstractButton *>()) {
                if (!window || !button || !button->isEnabled())
                    continue;
                const QString caption = button->text();
                if (caption.isEmpty() || caption.contains(QLatin1String("Print")) || caption.contains(QLatin1String("xit")) ||
                    caption.contains(QLatin1String("Close")) || caption.contains(QLatin1String("Letter")) ||
                    button->isCheckable())
                    continue;
                runLooking([button] {
                    if (button)
                        button->click();
                });
                if (window)
                    window->show();
            }
        }
        // Windows opened from inside other windows.
        TGetReturnAddressForm newReturn(ReturnAddressList::shared(context), dialogs, help);
        newReturn.show();
        see(&newReturn);
        TSheetChooserForm sheets(SheetCatalogue::load(defaultSheetSources(folders.programFolder, folders.dataFolder)),
                                 false);
        sheets.show();
        see(&sheets);
        return m_seen;
    }

private:
    void see(QWidget *window)
    {
        const QString key = QString::fromLatin1(window->metaObject()->className()) + u'/' + window->windowTitle();
        if (m_seen.contains(key))
            return;
        m_seen.insert(key);
        QApplication::processEvents();
        m_look(window);
    }

    // Every window a command opens is looked at, then closed: modal ones as
    // they come up (and those they open in turn), others after it.
    void runLooking(const std::function<void()> &command)
    {
        const QList<QWidget *> before = QApplication::topLevelWidgets();
        QTimer watcher;
        watcher.setInterval(5);
        QObject::connect(&watcher, &QTimer::timeout, [this] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                see(modal);
                if (auto *dialog = qobject_cast<QDialog *>(modal))
                    dialog->reject();
                else
                    modal->close();
                // A window that stays (it asks first) is left to the scripted answers.
                if (modal->isVisible())
                    modal->hide();
            }
        });
        watcher.start();
        command();
        QApplication::processEvents();
        watcher.stop();
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (!before.contains(w) && w->isVisible() && !qobject_cast<QMenu *>(w)) {
                see(w);
                w->hide();
            }
        }
    }

    // The commands of `window`'s menus, submenus included.
    static QList<QAction *> commandsOf(QWidget *window)
    {
        QList<QAction *> found;
        std::function<void(QMenu *)> walkMenu = [&](QMenu *menu) {
            for (QAction *a : menu->actions()) {
                if (a->menu())
                    walkMenu(a->menu());
                else if (!a->isSeparator())
                    found << a;
            }
        };
        for (QMenuBar *bar : window->findChildren<QMenuBar *>()) {
            if (bar->window() != window)
                continue;
            for (QAction *a : bar->actions()) {
                if (a->menu())
                    walkMenu(a->menu());
            }
        }
        return found;
    }

    std::function<void(QWidget *)> m_look;
    QSet<QString> m_seen;
};

} // namespace envelopia::test
