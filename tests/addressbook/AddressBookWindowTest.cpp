// The address book window's commands with the dialog seam answering.
#include "addressbook/AddressBookFile.h"
#include "addressbook/SortList.h"
#include "addressbook/UnicodeBookNotice.h"
#include "addressbook/ui/MiscCaptionsForm.h"
#include "addressbook/ui/NewAddressForm.h"
#include "addressbook/ui/NoDBFform.h"
#include "support/WhenModal.h"
#include "printing/ui/PrintPreviewWindow.h"
#include "addressbook/ui/SearchForm.h"
#include "contentlists/ui/PrefixPopup.h"
#include "core/AppContext.h"
#include "core/ui/NoticeWindow.h"
#include "envelope/ui/EnvelopeView.h"
#include "envelope/ui/MainForm.h"
#include "platform/RecordingCanvas.h"
#include "platform/ui/EightBitInput.h"
#include "platform/ui/PlacedWindow.h"
#include "support/CaptionChecks.h"
#include "support/AddressFixtures.h"
#include "support/Buttons.h"
#include "support/ContextFixture.h"
#include "support/Screenshots.h"
#include "support/TempFolder.h"
#include "support/TypeText.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QTextBlock>
#include <QSignalSpy>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>
#include <algorithm>
#include <gtest/gtest.h>

using namespace envelopia;
using namespace envelopia::test;

namespace {

// Drives the address book window as a user would and checks what it shows, asks and writes to
// disk. The fixture writes a three-entry book into the data folder and points the settings at it
// before a window is built, because the window reads its book while being constructed. A test
// queues answers and file names in the dialog seam, calls a command or sends keys, then looks at
// the recorded requests, the window and often a fresh read of the book. Answers have to be queued
// before the command that asks. Commands that open a modal form block, so the code that works the
// form is scheduled beforehand.
class AddressBookWindow : public ContextFixture {
protected:
    // The book current, prints unconfirmed, a feed chosen: a list prints
    // at once.
    void printWithoutQuestions()
    {
        // The flag goes into both the settings in memory and the stored configuration, so the two
        // agree when a main form is built on this context. Call this before constructing that
        // form.
        context.config.writeAddressFileName(book);
        context.settings.setFlag(ConfigFlag::ConfirmEnvelopePrint, false);
        context.config.writeFlag(ConfigFlag::ConfirmEnvelopePrint, false);
        context.config.writeEnvelopeFeed(6);
    }
    AddressBookWindow()
    {
        // The folder has to exist before the book can be written into it.
        QDir().mkpath(folders.dataFolder);
        book = folders.dataFile(QStringLiteral("CLUB.ADD"));
        // Written in the order Mary, Bob, Ann, which is not sorted, so tests can tell file order
        // from display order. Bob is found under key 1, and the next key given out is 3. The sixth
        // string of an entry, fields[5], is its first optional field, here Ann's 555-0101.
        writeAddressFile(book,
                         {entry({"Mary Smith", "1212 Elm St", "Springfield, IL 62704"}),
                          entry({"Bob Brown", "PARK AVENUE 9", "Austin, TX 78701"}),
                          entry({"Ann Lee", "7 Oak Rd", "Portland, ME 04101", "", "", "555-0101"})},
                         AddressCaptions::defaults().list());
        // Assigning the defaults replaces the whole settings object, so the book's name must be
        // set after this line.
        context.settings = AppConfig::defaults(folders.dataFolder);
        context.settings.addressFileName = book;
    }
    std::unique_ptr<TNoDBFform> open()
    {
        // The window is shown but not activated. Tests that depend on focus or real key handling
        // activate it themselves and wait.
        auto window = std::make_unique<TNoDBFform>(context);
        window->show();
        return window;
    }
    // The rows as displayed, top to bottom, so comparing the result checks content and sort order
    // together.
    QStringList rows(const TNoDBFform &w) const
    {
        QStringList out;
        for (int i = 0; i < w.rowCount(); ++i)
            out << w.rowText(i);
        return out;
    }
    // Reads the book from disk into a new list, independent of the window's own list, so a test
    // sees what was really saved. The captions are read too but dropped, so a test that needs them
    // does its own reading.
    TSortList reread() const
    {
        TSortList list(folders.dataFile(QStringLiteral("RETURN.RTN")));
        list.fileName = book;
        AddressCaptions captions;
        ReadFile(list, captions);
        return list;
    }

    // Path of the book under test. reread() follows it, so a test that moves to another file must
    // assign this as well as the settings.
    QString book;
};

} // namespace

TEST_F(AddressBookWindow, opensTheBookSortedAndShowsTheFirstEntry)
{
    auto w = open();
    // The file holds Mary first, so this order can only come from sorting.
    EXPECT_EQ(rows(*w), (QStringList{"Ann Lee", "Bob Brown", "Mary Smith"}));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Address Book:  CLUB.ADD   3 addresses"));
    EXPECT_EQ(w->addressText()->toPlainText(), QStringLiteral("Ann Lee\n7 Oak Rd\nPortland, ME 04101"));
    EXPECT_EQ(w->optionalField(0)->text(), QStringLiteral("555-0101"));
    EXPECT_EQ(w->searchField()->text(), QStringLiteral("Ann Lee"));
    // A book that is found and readable opens without a question.
    EXPECT_TRUE(dialogs.requests.isEmpty());
    keepScreenshot(w->grab().toImage(), "addressbook.png");
}

TEST_F(AddressBookWindow, growsWithALargerFontAndCutsNoCaption)
{
    {
        // Scoped to a block so that this window is gone before the font changes. The one built
        // later then takes its size from the larger font.
        auto w = open();
        EXPECT_EQ(w->size(), QSize(720, 480)) << "the size at the toolkit's font";
        EXPECT_EQ(cutCaptions(*w), QStringList());
    }
    // Must be in force before the next window is constructed, and stays so to the end of the test.
    const LargerFont larger(1.3);
    auto w = open();
    const QSize room = roomOnScreen(*w); // the screen's free area less a frame
    // At 1.3 times the font the window should want 936 by 624. On a smaller screen the free area
    // is the limit instead, so the test accepts whichever is less.
    EXPECT_GE(w->width(), std::min(int(720 * 1.3), room.width()));
    EXPECT_GE(w->height(), std::min(int(480 * 1.3), room.height()));
    EXPECT_LE(w->width(), room.width()) << "never wider than the screen";
    EXPECT_EQ(cutCaptions(*w), QStringList());
    keepScreenshot(w->grab().toImage(), "addressbook-larger-font.png");
}

TEST_F(AddressBookWindow, aMissingBookAsksWhatToDo)
{
    // The name points at a file that was never written, in a folder that does exist.
    context.settings.addressFileName = folders.dataFile(QStringLiteral("GONE.ADD"));
    // Closing the question is its own case: it must lead to Nothing and not be taken for No, which
    // would start a search for books.
    for (const auto &[answer, choice] : {std::pair{DialogAnswer::Yes, TNoDBFform::StartNewBook},
                                         {DialogAnswer::No, TNoDBFform::SearchForBooks},
                                         {DialogAnswer::Closed, TNoDBFform::Nothing}}) {
        dialogs.answerWith({answer});
        // Never shown: the question is asked and the choice settled during construction, which is
        // why the answer is queued first.
        TNoDBFform w(context);
        EXPECT_EQ(w.startChoice(), choice);
        EXPECT_EQ(w.list().count(), 0);
        EXPECT_EQ(dialogs.requests.last().buttons, DialogButtons::YesNo);
    }
    // The requests pile up over the three rounds, so index 0 is the question from the first one.
    EXPECT_TRUE(dialogs.requests[0].text.startsWith(QStringLiteral("GONE.ADD does not appear in\n")));
}

TEST_F(AddressBookWindow, typeAheadSelectsTheFirstRowBeginningWithTheText)
{
    auto w = open();
    // The field opens holding Ann Lee, and the typed letters would otherwise join that text.
    w->searchField()->clear();
    QTest::keyClicks(w->searchField(), QStringLiteral("ma"));
    // The rows are Ann, Bob, Mary, so lower case "ma" has to reach the third one, index 2.
    EXPECT_EQ(w->selectedRow(), 2);
    EXPECT_EQ(w->addressText()->toPlainText().section(u'\n', 0, 0), QStringLiteral("Mary Smith"));
}

TEST_F(AddressBookWindow, typingInTheListIgnoresCaseAndAccents)
{
    // Overwrites the fixture's book before the window opens. Łukasz and Lucyna agree in their
    // first two letters once case and the stroke are ignored, so the third letter has to decide
    // between them.
    writeAddressFile(book, {entry({"Zofia Nowak", "1 Rynek"}), entry({"Łukasz Kowal", "2 Rynek"}),
                            entry({"Lucyna Maj", "3 Rynek"})},
                     AddressCaptions::defaults().list());
    auto w = open();
    for (const auto &[typed, found] : {std::pair{"luk", "Łukasz Kowal"}, {"ŁUK", "Łukasz Kowal"}, {"lucy", "Lucyna Maj"},
                                       {"zo", "Zofia Nowak"}}) {
        w->searchField()->setText(QString());
        // Typed a key at a time, as any script is typed.
        for (const QChar c : QString::fromUtf8(typed)) {
            // The key code is unknown and only the event's text carries the letter, so the field
            // has to work from the text. One QChar per key is enough because the letters used here
            // each fit in one.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w->searchField(), &press);
        }
        EXPECT_EQ(w->rowText(w->selectedRow()), QString::fromUtf8(found)) << typed;
    }
}

TEST_F(AddressBookWindow, savingChangesStoresFiveLinesCutTo40)
{
    auto w = open();
    w->selectRow(1); // Bob Brown
    // Seven lines, the second and third empty. The first five go to fields 0 to 4 with the gaps
    // kept, and lines six and seven are dropped rather than spilling into the optional fields that
    // start at index 5.
    w->addressText()->setPlainText(QStringLiteral("Bob Brown\n\n\n4\n5\n6\n7 dropped ") + QString(50, u'x'));
    w->optionalField(1)->setText(QStringLiteral("555-0199"));
    dialogs.answerWith({DialogAnswer::Yes});
    w->SaveChangesClick();
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests[0].text, QStringLiteral("Save Address for: Bob Brown"));
    const TSortList saved = reread();
    // Looked up by key, not by row, because the order of a freshly read list need not match the
    // window's.
    const AddressRecord &bob = saved.record(saved.find(QStringLiteral("1")) >= 0 ? saved.indexOfKey(QStringLiteral("1")) : 0);
    EXPECT_EQ(bob.fields[0], QStringLiteral("Bob Brown"));
    EXPECT_EQ(bob.fields[1], QString());
    EXPECT_EQ(bob.fields[3], QStringLiteral("4"));
    EXPECT_EQ(bob.fields[4], QStringLiteral("5"));
    // Optional field 1 is stored at index 6, after the five address lines and optional field 0.
    EXPECT_EQ(bob.fields[6], QStringLiteral("555-0199"));
    // The record keeps its empty lines, but the text box closes them up. What is shown afterwards
    // is therefore shorter than what was stored.
    EXPECT_EQ(w->addressText()->toPlainText(), QStringLiteral("Bob Brown\n4\n5")) << "shown without gaps";

    // Two refusals with different messages: text whose first line is empty, and no text at all.
    // Clearing the requests makes them numbers 0 and 1.
    dialogs.requests.clear();
    w->addressText()->setPlainText(QStringLiteral("\nno first line"));
    w->SaveChangesClick();
    EXPECT_EQ(dialogs.requests.value(0).heading, QStringLiteral("Empty line"));
    w->addressText()->clear();
    w->SaveChangesClick();
    EXPECT_EQ(dialogs.requests.value(1).text, QStringLiteral("no text in address"));
}

TEST_F(AddressBookWindow, textInAnyScriptIsKeptInEveryBoxThatFillsTheBook)
{
    auto w = open();
    w->selectRow(1); // Bob Brown
    w->addressText()->clear();
    typeText(w->addressText(), QStringLiteral("Bob Ω Brown"));
    typeText(w->optionalField(0), QStringLiteral("Tel 東京"));
    // Two dialogs follow from one save: the question whether to save, then the notice about the
    // book's form. Both answers must be ready before the click.
    dialogs.answerWith({DialogAnswer::Yes, DialogAnswer::Ok});
    w->SaveChangesClick();
    const TSortList saved = reread();
    const AddressRecord &bob = saved.record(saved.indexOfKey(QStringLiteral("1")));
    EXPECT_EQ(bob.fields[0], QStringLiteral("Bob Ω Brown"));
    EXPECT_EQ(bob.fields[5], QStringLiteral("Tel 東京"));
    EXPECT_EQ(dialogs.requests.last().heading, unicodeBookNoticeHeading()) << "told once about the book's form";

    // A field holds 40 letters of any script: the box takes no more and says why.
    QLineEdit *phone = w->optionalField(1);
    phone->clear();
    // Of 45 letters typed, 40 stay. Each of them takes two bytes in UTF-8, so the 40 that fit are
    // 80 bytes, which shows that the limit counts letters.
    typeText(phone, QString(45, QChar(0x03A9)));
    EXPECT_EQ(phone->text(), QString(40, QChar(0x03A9)));
    EXPECT_EQ(lastEightBitRefusal(phone), slotFullMessage(40, TextForm::WideUtf8));

    // The form works on the window's own list, and the empty function passed last makes its
    // callback do nothing.
    TNewAddressForm added(w->list(), AddressCaptions::defaults(), dialogs, [] {});
    AddressCaptions texts = AddressCaptions::defaults();
    TMiscCaptionsForm captions(texts);
    // The remaining boxes that feed the book: the new address text, the first line edit of that
    // form and the first of the captions form. An empty refusal message means that the box
    // accepted the letter.
    for (QWidget *box : std::initializer_list<QWidget *>{added.addressText(), added.findChild<QLineEdit *>(),
                                                          captions.findChild<QLineEdit *>()}) {
        // findChild returns null when there is no such child, and the typing below needs a real
        // widget.
        ASSERT_NE(box, nullptr);
        typeText(box, QStringLiteral("Ω"));
        EXPECT_TRUE(lastEightBitRefusal(box).isEmpty()) << box->metaObject()->className();
    }
    EXPECT_TRUE(added.addressText()->toPlainText().contains(QStringLiteral("Ω")));
}

TEST_F(AddressBookWindow, showsABookOfAddressesInFourScripts)
{
    // Replaces the fixture's book with one whose captions mix scripts as well, so entries and
    // captions go through the file together.
    writeAddressFile(book,
                     {entry({"Łukasz Żółkiewski", "ul. Piotrkowska 12", "90-001 Łódź", "Polska"}),
                      entry({"Antonín Dvořák", "Žitná 14", "110 00 Praha 1", "Česko"}),
                      entry({"Γιώργος Παπαδόπουλος", "Οδός Αθηνάς 5", "105 51 Αθήνα", "Ελλάδα"}),
                      entry({"Иван Иванов", "ул. Тверская 7", "125009 Москва", "Россия", "", "+7 495 000-00-00"})},
                     {"Телефон:", "Fax:", "E-mail:", "Άλλο:", "Poznámky"});
    auto w = open();
    EXPECT_EQ(rows(*w).size(), 4);
    EXPECT_TRUE(rows(*w).contains(QStringLiteral("Γιώργος Παπαδόπουλος")));
    // The row is looked up by name, so the test does not depend on how the scripts sort against
    // each other.
    w->selectRow(int(rows(*w).indexOf(QStringLiteral("Иван Иванов"))));
    EXPECT_EQ(w->addressText()->toPlainText(), QStringLiteral("Иван Иванов\nул. Тверская 7\n125009 Москва\nРоссия"));
    EXPECT_EQ(w->optionalField(0)->text(), QStringLiteral("+7 495 000-00-00"));
    keepScreenshot(w->grab().toImage(), "addressbook-four-scripts.png");
}

TEST_F(AddressBookWindow, addingAnAddressGivesItTheNextKeyAndSelectsIt)
{
    auto w = open();
    // NewAddressClick does not return until its modal form closes. The zero timer is queued first
    // and fires inside the form's own event loop, where the form is the active modal widget.
    QTimer::singleShot(0, [this] {
        auto *form = qobject_cast<TNewAddressForm *>(QApplication::activeModalWidget());
        // A failed ASSERT here leaves only the lambda, not the test around it.
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("New Address"));
        form->addressText()->setPlainText(QStringLiteral("Cy Young\n1 Diamond Way"));
        dialogs.answerWith({DialogAnswer::Yes});
        form->SaveClick();
    });
    w->NewAddressClick();
    // The new entry takes its sorted place between Bob and Mary instead of going to the end.
    EXPECT_EQ(rows(*w), (QStringList{"Ann Lee", "Bob Brown", "Cy Young", "Mary Smith"}));
    EXPECT_EQ(w->rowText(w->selectedRow()), QStringLiteral("Cy Young"));
    // The three entries of the fixture use keys 0 to 2, so the fourth gets 3.
    EXPECT_EQ(w->list().lastEntryKey, 3);
    EXPECT_EQ(reread().count(), 4);
    EXPECT_TRUE(w->isVisible()) << "shown again after the dialog";
}

TEST_F(AddressBookWindow, enterInTheNewAddressBoxesGoesOnAndNeverPastesOverTheAddress)
{
    auto w = open();
    // A marker text: if Enter set off a paste, it would turn up in the address and the comparison
    // after the loop would fail.
    QApplication::clipboard()->setText(QStringLiteral("Clipboard Text"));
    TNewAddressForm form(w->list(), AddressCaptions::defaults(), dialogs, [] {});
    form.show();
    // hasFocus() is true only in the active window, so the form has to be made active before focus
    // is followed from box to box.
    QApplication::setActiveWindow(&form);
    form.addressText()->setPlainText(QStringLiteral("Cy Young\n1 Diamond Way"));
    for (int i = 0; i < 5; ++i) {
        QLineEdit *box = form.optionalField(i);
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("field %1").arg(i));
        QTest::keyClick(box, Qt::Key_Return);
        // The fifth box has no following box, so for it the test checks only that the form stays
        // open and the text is kept.
        if (i < 4) {
            EXPECT_TRUE(form.optionalField(i + 1)->hasFocus()) << "Enter in box " << i << " goes on";
        }
    }
    EXPECT_EQ(form.addressText()->toPlainText(), QStringLiteral("Cy Young\n1 Diamond Way"));
    EXPECT_TRUE(form.isVisible()) << "Enter neither pastes, saves nor closes";
    EXPECT_EQ(form.optionalField(4)->text(), QStringLiteral("field 4"));
}

TEST_F(AddressBookWindow, aNewAddressTypedButNotSavedIsAskedAboutAndTabGoesToTheFields)
{
    auto w = open();
    TNewAddressForm form(w->list(), AddressCaptions::defaults(), dialogs, [] {});
    form.show();
    QApplication::setActiveWindow(&form);

    // Tab leaves the address for the first field, never typing a tab.
    form.addressText()->setFocus();
    QTest::keyClicks(form.addressText(), QStringLiteral("Cy Young"));
    // A text edit would by default take Tab as a character. Both results are checked: focus has
    // moved and the text has gained nothing.
    QTest::keyClick(form.addressText(), Qt::Key_Tab);
    EXPECT_TRUE(form.optionalField(0)->hasFocus());
    EXPECT_EQ(form.addressText()->toPlainText(), QStringLiteral("Cy Young"));

    // Escape asks; Cancel stays with the text.
    dialogs.answerWith({DialogAnswer::Cancel});
    // Sent to the optional field and not the address text, so the question must come up wherever
    // the focus is in the form.
    QTest::keyClick(form.optionalField(0), Qt::Key_Escape);
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests.last().heading, QStringLiteral("Save changes?"));
    EXPECT_TRUE(form.isVisible());

    // Yes stores the entry as Save does.
    dialogs.answerWith({DialogAnswer::Yes});
    QTest::keyClick(form.optionalField(0), Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    // The saved first line tells the form's caller which entry was added.
    EXPECT_EQ(form.savedFirstLine(), QStringLiteral("Cy Young"));
    EXPECT_EQ(w->list().count(), 4);

    // No drops it; nothing typed asks nothing.
    TNewAddressForm dropped(w->list(), AddressCaptions::defaults(), dialogs, [] {});
    dropped.show();
    dropped.addressText()->setPlainText(QStringLiteral("Di Prince"));
    dialogs.answerWith({DialogAnswer::No});
    // reject() is called directly here and still has to ask, the same as the Escape key did.
    dropped.reject();
    EXPECT_FALSE(dropped.isVisible());
    EXPECT_EQ(w->list().count(), 4);
    TNewAddressForm empty(w->list(), AddressCaptions::defaults(), dialogs, [] {});
    empty.show();
    // Compares the number of requests before and after, so earlier questions do not have to be
    // cleared.
    const qsizetype asked = dialogs.requests.size();
    empty.reject();
    EXPECT_EQ(dialogs.requests.size(), asked);
}

TEST_F(AddressBookWindow, changesTypedIntoAnEntryAreNeverDroppedUnasked)
{
    auto w = open();
    w->selectRow(0); // Ann Lee
    // Changes both the name and an optional field, so a save must carry both kinds of box. The
    // street stays as it was, since annOnDisk finds the entry by it.
    const auto edit = [&w] {
        w->addressText()->setPlainText(QStringLiteral("Ann Lee-Smith\n7 Oak Rd\nPortland, ME 04101"));
        w->optionalField(0)->setText(QStringLiteral("555-0199"));
    };
    // Ann's entry as the file holds it, found by her street.
    const auto annOnDisk = [this] {
        const TSortList saved = reread();
        for (qsizetype i = 0; i < saved.count(); ++i) {
            if (saved.record(i).fields[1] == QLatin1String("7 Oak Rd"))
                return saved.record(i);
        }
        // With no match the empty record makes the caller's name comparison fail, so a lost entry
        // shows up as a failed test.
        return AddressRecord();
    };

    // Cancel: the changed entry stays, selected, as typed.
    edit();
    dialogs.answerWith({DialogAnswer::Cancel});
    // The attempt to move on raises the question. After Cancel the selection has to go back to row
    // 0, or the boxes and the highlighted row would belong to different entries.
    w->selectRow(1);
    EXPECT_EQ(dialogs.requests.last().heading, QStringLiteral("Save changes?"));
    EXPECT_EQ(dialogs.requests.last().buttons, DialogButtons::YesNoCancel);
    EXPECT_EQ(w->selectedRow(), 0);
    EXPECT_TRUE(w->addressText()->toPlainText().startsWith(QStringLiteral("Ann Lee-Smith")));

    // No: the next entry shows and the book is as it was.
    dialogs.answerWith({DialogAnswer::No});
    // The edit survived the Cancel, so the same move asks again without retyping.
    w->selectRow(1);
    EXPECT_EQ(w->addressText()->toPlainText().section(u'\n', 0, 0), QStringLiteral("Bob Brown"));
    EXPECT_EQ(annOnDisk().fields[0], QStringLiteral("Ann Lee"));

    // Yes: the changes are saved before the next entry shows.
    w->selectRow(0);
    edit();
    dialogs.answerWith({DialogAnswer::Yes});
    w->selectRow(2);
    EXPECT_EQ(annOnDisk().fields[0], QStringLiteral("Ann Lee-Smith"));
    EXPECT_EQ(annOnDisk().fields[5], QStringLiteral("555-0199"));
    // Saving a changed name may sort the list anew, so the text is compared with whichever row is
    // now selected and not with a fixed name.
    EXPECT_EQ(w->addressText()->toPlainText().section(u'\n', 0, 0), w->rowText(w->selectedRow()));

    // Unchanged boxes ask nothing.
    const qsizetype asked = dialogs.requests.size();
    w->selectRow(0);
    w->selectRow(1);
    EXPECT_EQ(dialogs.requests.size(), asked);
}

TEST_F(AddressBookWindow, leavingTheWindowAsksAboutChangesTypedIntoAnEntry)
{
    // Every way out of the window asks the same question.
    const std::vector<std::pair<const char *, std::function<void(TNoDBFform &)>>> waysOut = {
        {"E&Xit", [](TNoDBFform &w) {
             for (QAction *a : w.findChildren<QAction *>())
                 if (a->text() == QLatin1String("E&Xit"))
                     a->trigger();
         }},
        {"&Close", [](TNoDBFform &w) {
             for (QAction *a : w.findChildren<QAction *>())
                 if (a->text() == QLatin1String("&Close"))
                     a->trigger();
         }},
        {"Escape", [](TNoDBFform &w) { QTest::keyClick(w.addressText(), Qt::Key_Escape); }},
        {"title bar", [](TNoDBFform &w) { w.close(); }},
    };
    for (const auto &[way, leave] : waysOut) {
        SCOPED_TRACE(way);
        // A new window and a new read of the book for each way, so that one round's edit cannot
        // reach the next.
        auto w = open();
        w->activateWindow();
        // The Escape way sends a real key press, so the window must be active first.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        w->selectRow(0); // Ann Lee
        w->addressText()->setPlainText(QStringLiteral("Ann Lee-Smith\n7 Oak Rd\nPortland, ME 04101"));

        dialogs.answerWith({DialogAnswer::Cancel});
        leave(*w);
        ASSERT_FALSE(dialogs.requests.isEmpty());
        EXPECT_EQ(dialogs.requests.last().heading, QStringLiteral("Save changes?"));
        EXPECT_TRUE(w->isVisible()) << "Cancel stays";
        EXPECT_TRUE(w->addressText()->toPlainText().startsWith(QStringLiteral("Ann Lee-Smith")));

        dialogs.answerWith({DialogAnswer::No});
        leave(*w);
        EXPECT_FALSE(w->isVisible());
        // Closing only hides the window. The test still owns the object and can read its rows,
        // which hold the old name after No.
        EXPECT_EQ(rows(*w).first(), QStringLiteral("Ann Lee")) << "dropped";
        // Shown a second time to prove that No really discarded the edit: leaving again must not
        // ask about it.
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        const qsizetype asked = dialogs.requests.size();
        leave(*w);
        EXPECT_EQ(dialogs.requests.size(), asked) << "nothing typed since: nothing to ask";
        // Emptied so that the check for a request in the next round cannot be met by a question
        // from this one.
        dialogs.requests.clear();
    }

    // Yes saves before the window goes.
    auto w = open();
    w->selectRow(0);
    w->addressText()->setPlainText(QStringLiteral("Ann Lee-Smith\n7 Oak Rd\nPortland, ME 04101"));
    dialogs.answerWith({DialogAnswer::Yes});
    // Closing has to finish the save before the window goes, because the file is read straight
    // afterwards.
    w->close();
    EXPECT_FALSE(w->isVisible());
    const TSortList saved = reread();
    QStringList names;
    for (qsizetype i = 0; i < saved.count(); ++i)
        names << saved.record(i).fields[0];
    EXPECT_TRUE(names.contains(QStringLiteral("Ann Lee-Smith"))) << names.join(u',').toStdString();
}

// An edit whose save failed stays in the window, and the window does not go
// without asking: Cancel stays, Yes tries the save again.
TEST_F(AddressBookWindow, anEditWhoseSaveFailedIsAskedAboutBeforeTheWindowGoes)
{
    // The book gets a folder of its own, so that this folder can be taken away without touching
    // the rest of the data folder.
    const QString folder = dir.path(QStringLiteral("books"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString own = folder + QStringLiteral("/CLUB.ADD");
    ASSERT_TRUE(QFile::copy(book, own));
    // Moves reread() to the copy too. Otherwise the last check would read the fixture's untouched
    // book.
    book = own;
    context.settings.addressFileName = own;
    auto w = open();
    w->selectRow(0); // Ann Lee
    // The folder goes away under the book (a network share, a removed disk).
    ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral(".away")));
    w->addressText()->setPlainText(QStringLiteral("Ann Lee-Smith\n7 Oak Rd\nPortland, ME 04101"));
    dialogs.answerWith({DialogAnswer::Yes});
    w->SaveChangesClick();
    // Searches all requests because the question whether to save comes up as well, and its
    // position relative to the failure message does not matter here.
    ASSERT_TRUE(std::any_of(dialogs.requests.cbegin(), dialogs.requests.cend(), [](const DialogRequest &r) {
        return r.text.startsWith(QStringLiteral("Cannot write"));
    })) << "the failed save is said";
    // The edit is in the list but not on disk. This state is what makes closing ask, even though
    // the text boxes no longer differ from the list.
    EXPECT_TRUE(w->document().hasUnsavedChanges());

    dialogs.requests.clear();
    dialogs.answerWith({DialogAnswer::Cancel});
    w->close();
    // Exactly one question for the failed save, not a second one for the text boxes.
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests[0].heading, QStringLiteral("Save changes?"));
    EXPECT_TRUE(dialogs.requests[0].text.contains(QStringLiteral("could not be saved"))) << qPrintable(dialogs.requests[0].text);
    EXPECT_TRUE(w->isVisible()) << "Cancel stays";
    // The row shows the new name because the failed save did not undo the change in memory.
    EXPECT_EQ(rows(*w).first(), QStringLiteral("Ann Lee-Smith")) << "the edit is still there";

    // Yes while the folder is still away: the save fails again and the window stays.
    dialogs.answerWith({DialogAnswer::Yes});
    w->close();
    EXPECT_TRUE(w->isVisible());

    // With the folder back under its old name the same answer succeeds, and then the window may
    // close and the unsaved mark goes.
    ASSERT_TRUE(QDir().rename(folder + QStringLiteral(".away"), folder));
    dialogs.answerWith({DialogAnswer::Yes});
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->document().hasUnsavedChanges());
    QStringList names;
    const TSortList saved = reread();
    for (qsizetype i = 0; i < saved.count(); ++i)
        names << saved.record(i).fields[0];
    EXPECT_TRUE(names.contains(QStringLiteral("Ann Lee-Smith"))) << qPrintable(names.join(u','));
}

TEST_F(AddressBookWindow, deletingAsksAndSelectsTheNeighbour)
{
    auto w = open();
    w->selectRow(1);
    dialogs.answerWith({DialogAnswer::Cancel});
    w->DeleteClick();
    EXPECT_EQ(w->rowCount(), 3) << "Cancel keeps the entry";
    dialogs.answerWith({DialogAnswer::Yes});
    w->DeleteClick();
    EXPECT_EQ(dialogs.requests.last().text, QStringLiteral("Delete: Bob Brown"));
    EXPECT_EQ(rows(*w), (QStringList{"Ann Lee", "Mary Smith"}));
    // With the middle row gone the selection moves to the row above it, Ann at index 0, not to
    // Mary who took the deleted row's place.
    EXPECT_EQ(w->rowText(w->selectedRow()), QStringLiteral("Ann Lee"));
    EXPECT_EQ(reread().count(), 2);

    // Row -1 clears the selection. Delete then has to report that nothing is selected and not act
    // on some row.
    w->selectRow(-1);
    dialogs.requests.clear();
    w->DeleteClick();
    EXPECT_EQ(dialogs.requests.value(0).heading, QStringLiteral("No address selected"));
}

TEST_F(AddressBookWindow, mergingAddsEntriesUnlessCancelledOrRefused)
{
    const QString other = folders.dataFile(QStringLiteral("OTHER.ADD"));
    // Two entries and no captions: a book to merge from does not need captions of its own.
    writeAddressFile(other, {entry({"Zoe Zed"}), entry({"Yan Yu"})}, {});
    auto w = open();

    // The merge asks twice. The first answer lets it go ahead and the second decides whether the
    // imported entries stay. The seam's file list supplies the book to pick.
    dialogs.answerWith({DialogAnswer::Ok, DialogAnswer::Cancel});
    dialogs.files = {other};
    w->MergeWithAnotherBook();
    EXPECT_EQ(w->rowCount(), 3) << "Cancel reads the book again without the merged entries";
    EXPECT_TRUE(dialogs.requests[1].text.startsWith(QStringLiteral("2 addresses imported from: ")));

    dialogs.answerWith({DialogAnswer::Ok, DialogAnswer::Ok});
    dialogs.files = {other};
    w->MergeWithAnotherBook();
    EXPECT_EQ(w->rowCount(), 5);
    // The three old entries and two new ones are on disk too, so accepting the merge saves the
    // book at once.
    EXPECT_EQ(reread().count(), 5);

    dialogs.requests.clear();
    dialogs.answerWith({DialogAnswer::Ok});
    // Picking the open book itself is refused, which keeps its entries from being doubled.
    dialogs.files = {book};
    w->MergeWithAnotherBook();
    EXPECT_EQ(dialogs.requests.value(1).heading, QStringLiteral("This is the current address book"));

    const QString empty = folders.dataFile(QStringLiteral("EMPTY.ADD"));
    // A book with no entries can be written and read, but there is nothing in it to append, so the
    // merge reports that.
    writeAddressFile(empty, {}, {});
    dialogs.requests.clear();
    dialogs.answerWith({DialogAnswer::Ok});
    dialogs.files = {empty};
    w->MergeWithAnotherBook();
    EXPECT_EQ(dialogs.requests.value(1).heading, QStringLiteral("Unable to append"));
}

TEST_F(AddressBookWindow, sortOrderIsStoredAndKeepsTheSelection)
{
    auto w = open();
    // Mary is last in the opening order and first in the next one, so keeping the selection means
    // following the entry and not the row number.
    w->selectRow(2); // Mary Smith
    w->setSortKey(2);
    // Filled with defaults first and then read from the store, so the sort key checked is the one
    // that was written and not the window's copy.
    AppConfig stored = AppConfig::defaults(folders.dataFolder);
    context.config.read(stored);
    EXPECT_EQ(stored.sortKey, 2);
    // Sorted by the second line as text: "1212 Elm St", "7 Oak Rd", "PARK AVENUE 9". By number 7
    // would come before 1212.
    EXPECT_EQ(rows(*w), (QStringList{"Mary Smith", "Ann Lee", "Bob Brown"}));
    EXPECT_EQ(w->rowText(w->selectedRow()), QStringLiteral("Mary Smith"));
    w->setSortKey(5);
    // Sorted by the last word of the name: Brown, Lee, Smith.
    EXPECT_EQ(rows(*w), (QStringList{"Bob Brown", "Ann Lee", "Mary Smith"}));
}

TEST_F(AddressBookWindow, saveAsWithoutUsingItKeepsSavingToTheOldBook)
{
    auto w = open();
    const QString copy = folders.dataFile(QStringLiteral("COPY.ADD"));
    dialogs.files = {copy};
    // No declines to go on with the copy. The file is still written, but the window keeps the old
    // book as its current one.
    dialogs.answerWith({DialogAnswer::No});
    w->SaveAddressBookAs();
    EXPECT_TRUE(QFile::exists(copy));
    EXPECT_EQ(w->currentBook(), book);
    dialogs.answerWith({DialogAnswer::Yes});
    w->selectRow(0);
    w->SaveChangesClick();
    EXPECT_NE(QFileInfo(book).lastModified(), QDateTime());
}

TEST_F(AddressBookWindow, captionsDialogStoresTheCaptionsInTheBook)
{
    auto w = open();
    // Scheduled before ChangeCaptionsClick, which blocks while its modal form is open.
    QTimer::singleShot(0, [] {
        auto *form = qobject_cast<TMiscCaptionsForm *>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        form->field(0)->setText(QStringLiteral("Mobile:"));
        form->CloseClick();
    });
    w->ChangeCaptionsClick();
    EXPECT_EQ(w->captions().texts[0], QStringLiteral("Mobile:"));
    // Read by hand because reread() returns only the entries, and here the captions are what
    // counts.
    TSortList list(folders.dataFile(QStringLiteral("RETURN.RTN")));
    list.fileName = book;
    AddressCaptions captions;
    ASSERT_TRUE(ReadFile(list, captions));
    EXPECT_EQ(captions.texts[0], QStringLiteral("Mobile:"));
}

TEST_F(AddressBookWindow, searchFindsLinesNotOptionalFields)
{
    auto w = open();
    // Added to the list in memory and never saved. The search form is given this same list, so it
    // finds them without the file.
    w->list().append(entry({"Zed Zorn", "Crème Street"}));
    w->list().append(entry({"Łukasz Żółkiewski", "90-001 Łódź"}));
    w->list().append(entry({"Antonín Dvořák"}));
    w->list().append(entry({"Γιώργος Παπαδόπουλος"}));
    w->list().append(entry({"Иван Иванов"}));
    TSearchForm search(w->list(), dialogs, help);
    search.show();
    struct Case { const char *text; bool caseSensitive; int found; };
    // Case and accents do not count unless the search is case sensitive.
    const Case cases[] = {{"park", false, 1}, {"park", true, 0}, {"555-0101", false, 0}, {"n", false, 5},
                          {"crème", false, 1}, {"CRÈME", false, 1}, {"creme", false, 1}, {"creme", true, 0},
                          {"lodz", false, 1}, {"ŁÓDŹ", false, 1}, {"dvorak", false, 1}, {"ΠΑΠΑΔΟΠΟΥΛΟΣ", false, 1},
                          {"γιωργος", false, 1}, {"иванов", false, 1}, {"Иванов", true, 1}, {"иванов", true, 0}};
    for (const Case &c : cases) {
        dialogs.requests.clear();
        search.searchField()->setText(QString::fromUtf8(c.text));
        search.caseSensitive()->setChecked(c.caseSensitive);
        search.SearchClick();
        EXPECT_EQ(search.results()->count(), c.found) << c.text;
        // No match brings up exactly one dialog, while a match is reported in the form's own count
        // text.
        if (c.found == 0) {
            ASSERT_EQ(dialogs.requests.size(), 1) << c.text;
            EXPECT_EQ(dialogs.requests[0].heading, QStringLiteral("Not found"));
        } else {
            EXPECT_EQ(search.countText(), QStringLiteral("%1 Found").arg(c.found));
        }
    }
    search.searchField()->setText(QStringLiteral("elm"));
    search.caseSensitive()->setChecked(false);
    search.SearchClick();
    // The first result's address is shown straight after the search, without a click on the list.
    EXPECT_EQ(search.addressText(), QStringLiteral("Mary Smith\n1212 Elm St\nSpringfield, IL 62704"));
    dialogs.requests.clear();
    search.searchField()->clear();
    search.SearchClick();
    EXPECT_EQ(dialogs.requests.value(0).text, QStringLiteral("Type some text to search for"));
}

TEST_F(AddressBookWindow, inTheSearchResultsOnlyEnterUsesTheAddress)
{
    auto w = open();
    TSearchForm search(w->list(), dialogs, help);
    search.show();
    search.searchField()->setText(QStringLiteral("n"));
    search.SearchClick();
    // Item 1 is clicked below, so there must be at least two results.
    ASSERT_GE(search.results()->count(), 2);
    QListWidget *results = search.results();
    const QRect second = results->visualItemRect(results->item(1));
    // An item view takes mouse events on its viewport, and visualItemRect is in the viewport's
    // coordinates, so the click goes there and not to the list itself.
    QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, second.center());
    const QString shown = search.addressText();
    EXPECT_FALSE(shown.isEmpty()) << "a click shows the address";
    QTest::mouseDClick(results->viewport(), Qt::LeftButton, {}, second.center());
    // Close is still the result, so a caller reading it now would not use the address.
    EXPECT_EQ(search.result(), TSearchForm::Result::Close) << "a double click only shows it";
    EXPECT_TRUE(search.isVisible());
    QTest::keyClick(results, Qt::Key_Return);
    EXPECT_EQ(search.result(), TSearchForm::Result::Use);
    EXPECT_EQ(search.addressText(), shown);
}

TEST_F(AddressBookWindow, searchFieldClickCopyButtonAndToolBarKeys)
{
    auto w = open();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QLineEdit *field = w->searchField();
    field->setText(QStringLiteral("mary"));
    // Removes any selection, so the text found selected afterwards can only come from the click.
    field->deselect();
    QTest::mouseClick(field, Qt::LeftButton);
    EXPECT_EQ(field->selectedText(), QStringLiteral("mary")) << "a click selects the field's text";
    QTest::keyClicks(field, QStringLiteral("b"));
    EXPECT_EQ(field->text(), QStringLiteral("b")) << "typing after the click replaces it";

    // " Copy " selects the whole address text and copies it.
    w->selectRow(0);
    QPushButton *copy = buttonCaptioned(*w, QStringLiteral(" Copy "));
    ASSERT_NE(copy, nullptr);
    copy->click();
    // selectedText() marks line ends with the Unicode paragraph separator and toPlainText() with a
    // newline, so one is converted before comparing.
    EXPECT_EQ(w->addressText()->textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n'),
              w->addressText()->toPlainText());
    EXPECT_EQ(QApplication::clipboard()->text(), w->addressText()->toPlainText());

    // The tool bar's keys press its buttons instead of typing into the field.
    field->setFocus();
    // A marker: if a shortcut were typed into the field instead of pressing its button, the "x"
    // would change.
    field->setText(QStringLiteral("x"));
    // (a key presses a button the way a click would, after its short animation)
    QTest::keyClick(field, Qt::Key_E, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->addressText()->toPlainText() == QStringLiteral("ANN LEE\n7 OAK RD\nPORTLAND, ME 04101"); }))
        << "Upp&er";
    EXPECT_EQ(field->text(), QStringLiteral("x"));
    dialogs.requests.clear();
    QTest::keyClick(field, Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogs.requests.isEmpty(); })) << "&Delete asks first";
    EXPECT_EQ(field->text(), QStringLiteral("x"));
    // The capitals made just before are still unsaved, yet Delete asks only its own question and
    // not one about saving.
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_TRUE(dialogs.requests[0].text.startsWith(QStringLiteral("Delete: "))) << qPrintable(dialogs.requests[0].text);
}

TEST_F(AddressBookWindow, useThisAddressFillsTheEnvelope)
{
    // Put into the stored configuration before the main form is built, alongside the settings the
    // fixture already filled.
    context.config.writeAddressFileName(book);
    RecordingCanvas canvas;
    TMainForm main(context, &canvas);
    main.show();
    // The window belongs to the main form's side, so the test only borrows the pointer and does
    // not delete it.
    TNoDBFform *w = main.addressBook();
    main.AddressCMDClick();
    EXPECT_TRUE(w->isVisible());
    w->selectRow(2);
    w->UseThisAddressClick();
    EXPECT_FALSE(w->isVisible());
    // Follows the whole path: the window hands over the selected address, hides, and the main form
    // puts the text into the envelope's memo.
    EXPECT_EQ(main.view()->addressMemo()->toPlainText(), QStringLiteral("Mary Smith\n1212 Elm St\nSpringfield, IL 62704"));
}

TEST_F(AddressBookWindow, enterInTheListThenOnTheButtonUsesTheAddress)
{
    auto w = open();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    // Connected before any key is pressed, so it would also record a signal sent too early by the
    // first Enter.
    QSignalSpy used(w.get(), &TNoDBFform::useAddress);
    auto *list = w->findChild<QListView *>(QStringLiteral("lbAddress"));
    list->setFocus();
    list->setCurrentIndex(list->model()->index(1, 0)); // Bob Brown
    // The first Enter only moves the focus to the button. It takes a second to use the address,
    // and the count of exactly one signal checks that the first sent none.
    QTest::keyClick(list, Qt::Key_Return);
    QWidget *focused = QApplication::focusWidget();
    ASSERT_NE(qobject_cast<QPushButton *>(focused), nullptr);
    EXPECT_EQ(qobject_cast<QPushButton *>(focused)->text(), QStringLiteral("&Use This Address"));
    QTest::keyClick(focused, Qt::Key_Return);
    ASSERT_EQ(used.size(), 1) << "Enter on the focused button presses it";
    EXPECT_TRUE(used.first().first().toString().startsWith(QStringLiteral("Bob Brown")));
}

TEST_F(AddressBookWindow, printingTheCurrentListPrintsAnEnvelopePerEntry)
{
    // Has to come before the main form is constructed, so that the form starts with these
    // settings.
    printWithoutQuestions();
    RecordingCanvas canvas;
    TMainForm main(context, &canvas);
    main.show();
    dialogs.answerWith({DialogAnswer::Yes});
    // The notice counts the envelopes while the window stays responsive.
    QStringList notices;
    QTimer watch;
    // A zero timer fires whenever the event loop runs. It can record notices only if printing lets
    // events through between envelopes, so finding a text from the middle of the batch also shows
    // that the window stays responsive.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *notice = qobject_cast<NoticeWindow *>(w); notice && notice->isVisible())
                notices << notice->text();
        }
    });
    watch.start(0);
    main.addressBook()->PrintCurrentListClick();
    watch.stop();
    EXPECT_EQ(dialogs.requests.value(0).text, QStringLiteral("Print all 3 addresses from CLUB.ADD?\n\nLoad 3 envelopes."));
    EXPECT_TRUE(notices.contains(QStringLiteral("Printing...  address 2 of 3"))) << qPrintable(notices.join(u'|'));
    // Each envelope is a document of its own, so three entries end three documents.
    EXPECT_EQ(canvas.documentsEnded(), 3);
    EXPECT_TRUE(canvas.texts().contains(QStringLiteral("Bob Brown")));
    EXPECT_EQ(main.view()->addressMemo()->toPlainText(), QString()) << "emptied after the batch";
}

// The current list's envelopes before they print: one page an envelope,
// drawn by the print engine where the feed puts it, and Print from the
// preview prints the batch.
TEST_F(AddressBookWindow, theEnvelopesOfTheListShowBeforeTheyPrint)
{
    printWithoutQuestions();
    RecordingCanvas canvas;
    TMainForm main(context, &canvas);
    main.show();
    int pages = 0;
    QStringList captions;
    qsizetype ink = 0;
    // Registered before previewAddressList, which blocks while the preview is open. The handler
    // copies what it sees into the outer variables, because the preview may not be used after the
    // call returns.
    whenModal<PrintPreviewWindow>([&](PrintPreviewWindow *preview) {
        pages = preview->pageCount();
        // End jumps to the last page, so the picture and caption taken next belong to the third
        // envelope.
        QTest::keyClick(preview, Qt::Key_End);
        captions << preview->pageCaption()->text();
        const QImage last = preview->shownPicture();
        // Counts the pixels darker than middle grey. A blank page would give next to none, so more
        // than 200 means that something was drawn.
        for (int y = 0; y < last.height(); ++y) {
            for (int x = 0; x < last.width(); ++x)
                ink += qGray(last.pixel(x, y)) < 128;
        }
        keepScreenshot(preview->grab().toImage(), "envelope-preview.png");
        preview->PrintClick();
    });
    main.previewAddressList(main.addressBook()->currentListAddresses());
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(captions, QStringList{QStringLiteral("Page 3 of 3")});
    EXPECT_GT(ink, 200) << "the last envelope is drawn";
    EXPECT_EQ(canvas.documentsEnded(), 3) << "Print from the preview printed the batch";
    EXPECT_TRUE(canvas.texts().contains(QStringLiteral("Bob Brown")));
}

TEST_F(AddressBookWindow, aFileThatIsNoBookIsNeverOverwritten)
{
    const QByteArray notABook = "Dear diary, this is not an address book.\n";
    // Named like an address book but holding plain text, so the file has to be rejected for its
    // content.
    const QString diary = dir.write(QStringLiteral("Envelopia/DIARY.ADD"), notABook);
    context.settings.addressFileName = diary;
    auto w = open();
    EXPECT_TRUE(w->bookRejected());
    EXPECT_EQ(w->rowCount(), 0);
    // Adding an entry normally saves the book at once, which makes it the command to try against a
    // rejected file. The timer works the modal form while NewAddressClick waits.
    QTimer::singleShot(0, [this] {
        auto *form = qobject_cast<TNewAddressForm *>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        form->addressText()->setPlainText(QStringLiteral("New Friend"));
        dialogs.answerWith({DialogAnswer::Yes});
        form->SaveClick();
    });
    w->NewAddressClick();
    // Compared byte for byte with what was written at the start, so even a partial write would
    // show.
    EXPECT_EQ(dir.read(QStringLiteral("Envelopia/DIARY.ADD")), notABook);
    EXPECT_EQ(dialogs.requests.last().heading, QStringLiteral("Not saved"));

    // Saving under a new name keeps the addresses and leaves the file alone.
    const QString kept = folders.dataFile(QStringLiteral("FRIENDS.ADD"));
    dialogs.files = {kept};
    // Yes makes the new file the current book, and the rejected state ends with that.
    dialogs.answerWith({DialogAnswer::Yes});
    w->SaveAddressBookAs();
    EXPECT_EQ(dir.read(QStringLiteral("Envelopia/DIARY.ADD")), notABook);
    EXPECT_TRUE(fileHasAddressBookSignature(kept));
    EXPECT_FALSE(w->bookRejected());
}

TEST_F(AddressBookWindow, underTheLastWordOrderTypingInTheListDoesNotMoveTheSelection)
{
    auto w = open();
    w->setSortKey(5);
    w->selectRow(0);
    const int before = w->selectedRow();
    // In this order Bob is at the top, and the rows show first names that are not in alphabetical
    // order. An "m" that would fit Mary must leave the selection alone.
    QTest::keyClicks(w->listView(), QStringLiteral("m"));
    EXPECT_EQ(w->selectedRow(), before);
    w->searchField()->clear();
    QTest::keyClicks(w->searchField(), QStringLiteral("mary"));
    EXPECT_EQ(w->rowText(w->selectedRow()), QStringLiteral("Mary Smith")) << "the search field still finds it";
}

TEST_F(AddressBookWindow, enterStopsAtFiveLinesInTheAddressText)
{
    auto w = open();
    w->addressText()->setPlainText(QStringLiteral("1\n2\n3\n4\n5"));
    // setPlainText leaves the cursor at the start, so it is moved to have Enter act after the last
    // line.
    w->addressText()->moveCursor(QTextCursor::End);
    QTest::keyClick(w->addressText(), Qt::Key_Return);
    EXPECT_EQ(w->addressText()->document()->blockCount(), 5);
    // The counterpart below the limit: two lines become three, which shows that Enter still works
    // and is held back only at five.
    w->addressText()->setPlainText(QStringLiteral("1\n2"));
    w->addressText()->moveCursor(QTextCursor::End);
    QTest::keyClick(w->addressText(), Qt::Key_Return);
    EXPECT_EQ(w->addressText()->document()->blockCount(), 3);
}

TEST_F(AddressBookWindow, addPrefixPutsTheChosenPrefixOnTheCaretLine)
{
    auto w = open();
    EXPECT_TRUE(QFile::exists(folders.dataFile(QStringLiteral("TITLES.TXT")))) << "the built-in list is written";
    w->selectRow(1); // Bob Brown
    QTextEdit *text = w->addressText();
    // Block 1 is the second line. With the caret there, a prefix wrongly put on the first line
    // would be noticed.
    text->setTextCursor(QTextCursor(text->document()->findBlockByNumber(1)));
    QPushButton *addPrefix = buttonCaptioned(*w, QStringLiteral(" Add Prefix "));
    ASSERT_NE(addPrefix, nullptr);
    addPrefix->click();
    auto *prefixes = w->findChild<PrefixPopup *>();
    ASSERT_NE(prefixes, nullptr);
    ASSERT_TRUE(prefixes->isVisible());
    const QPoint mrs = prefixes->visualItemRect(prefixes->findItems(QStringLiteral("Mrs"), Qt::MatchExactly).value(0)).center();
    QTest::mouseClick(prefixes->viewport(), Qt::LeftButton, {}, mrs);
    EXPECT_TRUE(prefixes->isVisible()) << "a single click only selects here";
    // The double click takes the prefix, puts it with a space before the line's text and closes
    // the popup. The other lines stay as they were.
    QTest::mouseDClick(prefixes->viewport(), Qt::LeftButton, {}, mrs);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("Bob Brown\nMrs PARK AVENUE 9\nAustin, TX 78701"));
    EXPECT_FALSE(prefixes->isVisible());

    // A click on the window's background hides it unused.
    addPrefix->click();
    ASSERT_TRUE(prefixes->isVisible());
    // A point in the corner of the central widget, outside the popup. The text is checked again to
    // show that hiding it this way inserts no second prefix.
    QTest::mouseClick(w->centralWidget(), Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_FALSE(prefixes->isVisible());
    EXPECT_EQ(text->toPlainText(), QStringLiteral("Bob Brown\nMrs PARK AVENUE 9\nAustin, TX 78701"));
}
