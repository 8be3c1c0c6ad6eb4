// The return-address list and its two windows, with the dialog seam
// answering; RETURN.RTN read back after every change.
#include "addressbook/AddressBookFile.h"
#include "addressbook/ReturnAddressList.h"
#include "addressbook/ui/GetReturnAddressForm.h"
#include "addressbook/ui/SelectReturnForm.h"
#include "envelope/ui/EnvelopeView.h"
#include "support/AddressFixtures.h"
#include "support/MainWindowFixture.h"
#include "support/QtValuePrinting.h"
#include "support/Screenshots.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QTimer>
#include <gtest/gtest.h>

using namespace envelopia;
using namespace envelopia::test;

namespace {

// Starts each test with a RETURN.RTN on disk that holds Home and Office, and with a list loaded
// from it. Members are initialised in declaration order, so path must stay declared before list,
// which is built from it.
class ReturnAddresses : public ContextFixture {
protected:
    ReturnAddresses() : path(dir.path(QStringLiteral("RETURN.RTN"))), list(path)
    {
        // The list object is built before the file exists, so the file has to be written before
        // load. In the other order load would find nothing and start from the sample entry.
        writeAddressFile(path, {entry({"Home", "1 Elm St", "Springfield, IL 62704"}), entry({"Office", "9 Main St"})}, {});
        list.load(dialogs);
    }
    // Reads the file back through a second list, so the names are what reached the disk and not
    // what the tested list holds in memory. Its own dialogs object keeps messages from this load
    // out of the requests the tests count.
    QStringList stored() const
    {
        ReturnAddressList back(path);
        ScriptedDialogs quiet;
        back.load(quiet);
        return back.names();
    }

    QString path;
    ReturnAddressList list;
};

QStringList rows(const QListWidget *names)
{
    QStringList out;
    for (int i = 0; i < names->count(); ++i)
        out << names->item(i)->text();
    return out;
}

} // namespace

TEST_F(ReturnAddresses, typedTextBecomesFiveLinesOfFortyCharacters)
{
    struct Case { QString text; QStringList lines; };
    // Seven lines are cut to the first five, and two lines are padded with empty ones. A line of
    // 300 characters keeps its first 40; the rest is dropped, not wrapped into the second line.
    const Case cases[] = {
        {QStringLiteral("1\n2\n3\n4\n5\n6\n7"), {"1", "2", "3", "4", "5"}},
        {QStringLiteral("Ann\nLee"), {"Ann", "Lee", "", "", ""}},
        {QString(300, u'x'), {QString(40, u'x'), "", "", "", ""}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReturnAddressList::fiveLines(c.text), c.lines);

    // A lookup gives the entry's lines without padding: three here, not five.
    EXPECT_EQ(list.addressLinesFor(QStringLiteral("Home")), (QStringList{"Home", "1 Elm St", "Springfield, IL 62704"}));
    EXPECT_EQ(list.addressLinesFor(QStringLiteral("home")), (QStringList{"Office", "9 Main St"}))
        << "names match exactly; no match gives the last entry";
}

TEST_F(ReturnAddresses, aMissingFileStartsWithTheSampleAndADamagedOneIsKeptAside)
{
    ReturnAddressList fresh(dir.path(QStringLiteral("new/RETURN.RTN")));
    // The folder has to be there before load, because load itself puts the sample list on disk, as
    // the signature check below shows.
    QDir().mkpath(dir.path(QStringLiteral("new")));
    fresh.load(dialogs);
    EXPECT_EQ(fresh.names(), QStringList{"Sample Return Address"});
    EXPECT_TRUE(fileHasAddressBookSignature(dir.path(QStringLiteral("new/RETURN.RTN"))));

    // A file that is no list, or whose last entry was cut short, is kept
    // beside as RETURN.RTN.bad (a second damage as RETURN.RTN.bad.2, the
    // first copy kept), said, and the list starts from the sample; the next
    // change never writes over what the user had.
    const QByteArray whole = addressFileBytes({entry({"Home", "1 Elm St"})}, {}, QStringLiteral("12:00:00"));
    const QByteArray first("not a book at all");
    // The second case is a sound book with 100 stray bytes after it, so a readable beginning is
    // not enough to be accepted. The order of the cases matters: the first pass leaves
    // RETURN.RTN.bad behind, which pushes the second copy to RETURN.RTN.bad.2.
    for (const QByteArray &damaged : {first, whole + QByteArray(100, 'x')}) {
        const QString kept = damaged == first ? QStringLiteral("junk/RETURN.RTN.bad") : QStringLiteral("junk/RETURN.RTN.bad.2");
        const QString path = dir.write(QStringLiteral("junk/RETURN.RTN"), damaged);
        dialogs.requests.clear();
        ReturnAddressList junk(path);
        junk.load(dialogs);
        EXPECT_EQ(junk.names(), QStringList{"Sample Return Address"});
        EXPECT_EQ(dir.read(kept), damaged);
        ASSERT_EQ(dialogs.requests.size(), 1);
        EXPECT_EQ(dialogs.requests.last().heading, QStringLiteral("File damaged"));
        // mid(5) drops the "junk/" part, leaving the bare name of the kept copy, which the message
        // has to mention.
        EXPECT_TRUE(dialogs.requests.last().text.contains(kept.mid(5)));
        EXPECT_EQ(junk.problem(), dialogs.requests.last().text);
        // Saving after the damage writes a new RETURN.RTN; the copy set aside must still hold the
        // damaged bytes afterwards.
        junk.append({"Cabin"});
        EXPECT_TRUE(junk.save(dialogs));
        EXPECT_EQ(dir.read(kept), damaged);
    }
    EXPECT_EQ(dir.read(QStringLiteral("junk/RETURN.RTN.bad")), first);

    // A list that cannot be written says so and leaves the old file whole.
    const QByteArray before = dir.read(QStringLiteral("RETURN.RTN"));
    // Unlike "new" above, the folder "gone" is never created, so save has nowhere to write and
    // must return false.
    ReturnAddressList gone(dir.path(QStringLiteral("gone/RETURN.RTN")));
    gone.append({"A"});
    dialogs.requests.clear();
    EXPECT_FALSE(gone.save(dialogs));
    EXPECT_FALSE(dialogs.requests.isEmpty());
    EXPECT_EQ(dir.read(QStringLiteral("RETURN.RTN")), before);
}

TEST_F(ReturnAddresses, aNewReturnAddressNeedsAFirstLineOfItsOwnAndText)
{
    TGetReturnAddressForm form(list, dialogs, help);
    // Only the first line is compared: "Home" is refused although the second line differs from the
    // stored entry's.
    form.returnMemo()->setPlainText(QStringLiteral("Home\nelsewhere"));
    form.SaveClick();
    EXPECT_EQ(dialogs.requests.last().heading, QStringLiteral("In Use"));
    EXPECT_TRUE(dialogs.requests.last().text.startsWith(QStringLiteral("\"Home\"  is in use.\r\r")));

    form.returnMemo()->clear();
    form.SaveClick();
    EXPECT_EQ(dialogs.requests.last().text, QStringLiteral("Enter a  return address first"));

    // The name compared is the first line as it is stored: cut to forty.
    const QString office = QStringLiteral("Office") + QString(40, u'x');
    // The stored name becomes "Office" and 34 x's, 40 characters in all. The first line typed next
    // has 55 characters and equals that name only once it is cut to forty, so comparing the uncut
    // text would let a duplicate through.
    list.setLines(list.indexOfName(QStringLiteral("Office")), {office.left(40), "9 Main St"});
    form.returnMemo()->setPlainText(office + QStringLiteral(" and more\nAnnex"));
    form.SaveClick();
    EXPECT_EQ(dialogs.requests.last().heading, QStringLiteral("In Use"));

    // A trailing space makes a first line of its own.
    form.returnMemo()->setPlainText(QStringLiteral("Home \nCabin Road"));
    // The answer has to be queued before SaveClick, which asks its question during the call.
    dialogs.answerWith({DialogAnswer::Yes});
    form.SaveClick();
    EXPECT_EQ(dialogs.requests.last().text, QStringLiteral("Save return address for:  Home  ?"));
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // A new entry goes to the end of the stored list; the file is not kept in alphabetical order.
    EXPECT_EQ(stored(), (QStringList{"Home", QString(QStringLiteral("Office") + QString(34, u'x')), "Home "}));
}

TEST_F(ReturnAddresses, theManagementWindowEditsDeletesAndChooses)
{
    TSelectReturnForm form(list, QStringLiteral("Select Return Address for:  Business  Envelope"), dialogs, help);
    form.show();
    keepScreenshot(form.grab().toImage(), "select-return-address.png");
    EXPECT_EQ(rows(form.names()), (QStringList{"Home", "Office"}));

    // No row is selected when the window opens, so there is nothing to save and only the message
    // appears.
    form.SaveChangesClick();
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("Select an address/Select an address first"));

    // Renaming to another entry's first line is accepted; a lookup finds the
    // first of the two in the list.
    form.selectName(QStringLiteral("Office"));
    // The memo shows all five lines, so an entry of two lines ends in three empty ones.
    EXPECT_EQ(form.returnMemo()->toPlainText(), QStringLiteral("Office\n9 Main St\n\n\n"));
    form.returnMemo()->setPlainText(QStringLiteral("Home\nOffice Park 2"));
    dialogs.answerWith({DialogAnswer::Yes});
    form.SaveChangesClick();
    // The question names the new first line from the memo, not the entry's old name.
    EXPECT_EQ(dialogs.requests.last().text, QStringLiteral("Save changes to: Home"));
    EXPECT_EQ(stored(), (QStringList{"Home", "Home"}));
    // Both entries are now called Home. The second line tells them apart: "1 Elm St" belongs to
    // the earlier one, "Office Park 2" to the renamed one.
    EXPECT_EQ(list.addressLinesFor(QStringLiteral("Home")).value(1), QStringLiteral("1 Elm St"));

    dialogs.answerWith({DialogAnswer::Yes});
    form.DeleteClick();
    EXPECT_TRUE(dialogs.requests.last().text.startsWith(QStringLiteral("Delete: Home")));
    EXPECT_EQ(stored().size(), 1);
    // Deleting empties the memo and leaves no row selected, which the Use click below depends on.
    EXPECT_EQ(form.returnMemo()->toPlainText(), QString());

    form.UseSelectedClick();
    // A QDialog's result is Rejected from the start, so this shows that the window was never
    // accepted.
    EXPECT_EQ(form.result(), QDialog::Rejected) << "nothing selected: no choice";
    EXPECT_FALSE(form.chosenName());
}

TEST_F(ReturnAddresses, addingThroughTheManagementWindowListsTheNewAddress)
{
    TSelectReturnForm form(list, QStringLiteral("t"), dialogs, help);
    form.show();
    // AddNewClick blocks while the new-address window is open, so the steps for that window are
    // queued first and run inside its event loop. A successful save accepts the window and lets
    // AddNewClick return.
    QTimer::singleShot(0, [this] {
        auto *add = qobject_cast<TGetReturnAddressForm *>(QApplication::activeModalWidget());
        ASSERT_NE(add, nullptr);
        keepScreenshot(add->grab().toImage(), "new-return-address.png");
        add->returnMemo()->setPlainText(QStringLiteral("Cabin\nLake Road"));
        dialogs.answerWith({DialogAnswer::Yes});
        add->SaveClick();
    });
    form.AddNewClick();
    // Cabin is stored last but shown first: the window sorts its rows, so a row number is not a
    // position in the list.
    EXPECT_EQ(rows(form.names()), (QStringList{"Cabin", "Home", "Office"})) << "in alphabetical order";
}

namespace {
using MainWindowReturns = MainWindowFixture;
} // namespace

TEST_F(MainWindowReturns, theSlotTakesTheChosenReturnAddressAndAnUnknownNameShowsTheLast)
{
    writeAddressFile(folders.dataFile(QStringLiteral("RETURN.RTN")),
                     {entry({"Home", "1 Elm St"}), entry({"Office", "9 Main St"})}, {});
    auto form = open();
    EXPECT_EQ(form->view()->returnMemo()->toPlainText(), QStringLiteral("Office\n9 Main St")) << "no name yet: the last";

    // The order of the passes matters: the first puts Home in the slot, and the second clicks Use
    // with no selection and must find Home still there.
    for (const bool choose : {true, false}) {
        QTimer::singleShot(0, [choose] {
            auto *select = qobject_cast<TSelectReturnForm *>(QApplication::activeModalWidget());
            ASSERT_NE(select, nullptr);
            if (choose)
                select->selectName(QStringLiteral("Home"));
            else
                select->names()->clearSelection();
            select->UseSelectedClick();
        });
        form->action(QStringLiteral("SelectAnotherReturnAddress1"))->trigger();
        EXPECT_EQ(form->envelopes().slot(1).ReturnName, QStringLiteral("Home")) << "Use with nothing selected keeps it";
        EXPECT_EQ(form->view()->returnMemo()->toPlainText(), QStringLiteral("Home\n1 Elm St"));
    }
    // Deleting the slot's return address: the last entry is shown.
    QTimer::singleShot(0, [this] {
        auto *select = qobject_cast<TSelectReturnForm *>(QApplication::activeModalWidget());
        ASSERT_NE(select, nullptr);
        select->selectName(QStringLiteral("Home"));
        dialogs.answerWith({DialogAnswer::Yes});
        select->DeleteClick();
        // Deleting leaves the window open, so it has to be closed here for trigger to return.
        select->reject();
    });
    form->action(QStringLiteral("ReturnAddr1"))->trigger();
    // The slot keeps the name of the deleted entry. The lookup no longer finds it and falls back
    // to the last entry, Office.
    EXPECT_EQ(form->envelopes().slot(1).ReturnName, QStringLiteral("Home"));
    EXPECT_EQ(form->view()->returnMemo()->toPlainText(), QStringLiteral("Office\n9 Main St"));
}

// A new return address that cannot be saved is not listed and not used: the
// envelope goes on showing what it showed, no other file is written for it,
// and the failure is said once; the window keeps the address as typed.
TEST_F(MainWindowReturns, aReturnAddressThatCouldNotBeSavedIsNeverUsed)
{
    const QString returns = folders.dataFile(QStringLiteral("RETURN.RTN"));
    writeAddressFile(returns, {entry({"Home", "1 Elm St"}), entry({"Office", "9 Main St"})}, {});
    auto form = open();
    ASSERT_EQ(form->view()->returnMemo()->toPlainText(), QStringLiteral("Office\n9 Main St"));
    // Read after the window has opened, so that anything written during opening does not count as
    // a change.
    const QByteArray envelopesBefore = dir.read(QStringLiteral("Envelopia/ENVUS.DAT"));
    // Something the list cannot be written over stands in the file's place.
    ASSERT_TRUE(QFile::remove(returns));
    // A folder now bears the file's name. The list was read when the window opened and still holds
    // both entries, so only the save meets the obstacle.
    ASSERT_TRUE(QDir().mkpath(returns));

    // Filled in by the inner timer and checked after trigger returns, by which time both windows
    // are closed.
    bool stayedOpen = false;
    QString typed;
    QTimer::singleShot(0, [&] {
        auto *select = qobject_cast<TSelectReturnForm *>(QApplication::activeModalWidget());
        ASSERT_NE(select, nullptr);
        // Two modal loops are nested: trigger waits for the selection window, and AddNewClick
        // inside it waits for the new-address window. Each timer is queued just before the call
        // that blocks.
        QTimer::singleShot(0, [&] {
            auto *add = qobject_cast<TGetReturnAddressForm *>(QApplication::activeModalWidget());
            ASSERT_NE(add, nullptr);
            add->returnMemo()->setPlainText(QStringLiteral("Cabin\nLake Road"));
            // Cleared right before the save, so the count below covers only the question and the
            // failure message.
            dialogs.requests.clear();
            dialogs.answerWith({DialogAnswer::Yes});
            add->SaveClick();
            // Has to be read before reject, which hides the window.
            stayedOpen = add->isVisible() && add->result() != QDialog::Accepted;
            typed = add->returnMemo()->toPlainText();
            add->reject();
        });
        select->AddNewClick();
        EXPECT_EQ(rows(select->names()), (QStringList{"Home", "Office"}));
        select->reject();
    });
    form->action(QStringLiteral("ReturnAddr1"))->trigger();
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(typed, QStringLiteral("Cabin\nLake Road"));
    ASSERT_EQ(dialogs.requests.size(), 2) << "the save question and one message";
    EXPECT_TRUE(dialogs.requests[1].text.contains(QStringLiteral("not a regular file"))) << qPrintable(dialogs.requests[1].text);
    // The failed entry must be absent from the shared list in memory too; otherwise, as the last
    // entry, Cabin would be shown for a slot without a name.
    EXPECT_EQ(ReturnAddressList::shared(context).names(), (QStringList{"Home", "Office"}));
    EXPECT_EQ(form->view()->returnMemo()->toPlainText(), QStringLiteral("Office\n9 Main St"));
    EXPECT_EQ(dir.read(QStringLiteral("Envelopia/ENVUS.DAT")), envelopesBefore) << "no slot was pinned for it";
}
