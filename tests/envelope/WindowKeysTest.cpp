// The keys of the main and address book windows: every menu-bar letter
// once, every entry opening a menu, and the usual desktop keys.
#include "addressbook/ui/NoDBFform.h"
#include "envelope/ui/EnvelopeView.h"
#include "envelope/ui/MainForm.h"
#include "support/MainWindowFixture.h"
#include "support/MenuBarChecks.h"

#include <QSet>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace envelopia;
using namespace envelopia::test;

namespace {

class WindowKeys : public MainWindowFixture {
protected:
    // The test bodies call open() after this constructor has run, so the settings are on disk
    // before the window exists. With Confirm Envelope Print at 0, the Ctrl+P test can expect a
    // finished document right after the trigger without scripting an answer.
    WindowKeys() { writeConfig("[ENVELOPE FEED]\nEnvelopeFeed=6\n[PREFERENCES]\nConfirm Envelope Print=0\n"); }
};

} // namespace

TEST_F(WindowKeys, everyMenuBarLetterIsUsedOnceAndEveryEntryOpensAMenu)
{
    auto form = open();
    for (QMainWindow *window : {static_cast<QMainWindow *>(form.get()), static_cast<QMainWindow *>(form->addressBook())}) {
        SCOPED_TRACE(qPrintable(window->objectName()));
        const QStringList letters = menuBarMnemonics(window->menuBar());
        // An empty string stands for an entry without a letter. It needs its own check, because a
        // single empty string would pass the duplicate test below.
        EXPECT_FALSE(letters.contains(QString())) << qPrintable(letters.join(u' '));
        // The set drops repeats, so equal sizes mean that no letter occurs twice: F, E, F would
        // give 2 against 3.
        EXPECT_EQ(QSet<QString>(letters.begin(), letters.end()).size(), letters.size()) << qPrintable(letters.join(u' '));
        EXPECT_EQ(entriesWithoutMenu(window->menuBar()), QStringList());
    }
    // The entries that used to act at once keep their command as the first item.
    for (const char *name : {"Fonts1", "ReturnAddr1", "Logo1"}) {
        auto *item = form->findChild<QAction *>(QLatin1String(name));
        ASSERT_NE(item, nullptr) << name;
        ASSERT_NE(qobject_cast<QMenu *>(item->parent()), nullptr) << name;
        // value(0) gives a null pointer for an empty menu, so that case fails the comparison
        // instead of reading out of range. The cast relies on the assertion just above.
        EXPECT_EQ(static_cast<QMenu *>(item->parent())->actions().value(0), item) << name;
    }
}

TEST_F(WindowKeys, theDesktopKeysRunTheirCommands)
{
    auto form = open();
    struct Key {
        QWidget *window;
        QKeySequence keys;
        const char *item; // the menu item it runs ("" for a key of the window)
    };
    QWidget *book = form->addressBook();
    const Key keys[] = {
        {form.get(), QKeySequence(Qt::CTRL | Qt::Key_O), "SelectAddressBook1"}, {form.get(), QKeySequence(Qt::CTRL | Qt::Key_Q), "Exit1"},
        {form.get(), QKeySequence(Qt::Key_F1), "Contents1"},  {form.get(), QKeySequence(Qt::CTRL | Qt::Key_P), ""},
        {book, QKeySequence(Qt::CTRL | Qt::Key_S), ""},                         {book, QKeySequence(Qt::CTRL | Qt::Key_F), ""},
        {book, QKeySequence(Qt::Key_F1), ""},                 {book, QKeySequence(Qt::CTRL | Qt::Key_O), ""},
    };
    for (const Key &key : keys) {
        SCOPED_TRACE(qPrintable(key.keys.toString()));
        const QList<QAction *> actions = actionsOfKey(key.window, key.keys);
        // Qt runs neither command when two enabled actions in the same context share a shortcut,
        // so a second match is as bad as none. The assertion also guards the actions[0] below.
        ASSERT_EQ(actions.size(), 1) << "one command per key in " << qPrintable(key.window->objectName());
        // An empty name makes the first character the terminator, so for those keys the test
        // checks that one action exists but not which one.
        if (*key.item) {
            EXPECT_EQ(actions[0]->objectName(), QLatin1String(key.item));
        }
    }
    // Ctrl+P prints the envelope shown.
    form->view()->addressMemo()->setPlainText(QStringLiteral("Mary Smith\n1212 Elm St"));
    // The trigger comes after the memo is filled, so that there is an address to print. The loop
    // above has already shown that this key has exactly one action.
    actionsOfKey(form.get(), QKeySequence(Qt::CTRL | Qt::Key_P)).value(0)->trigger();
    EXPECT_EQ(canvas.documentsEnded(), 1);
}
