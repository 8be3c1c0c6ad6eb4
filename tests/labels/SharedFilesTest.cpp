// Two windows open on one file: the main window and the label window each
// change the return-address list and the label records, and the file holds
// both changes. Closing the main window takes every window with it.
#include "addressbook/AddressBookFile.h"
#include "addressbook/ReturnAddressList.h"
#include "addressbook/ui/GetReturnAddressForm.h"
#include "addressbook/ui/NoDBFform.h"
#include "addressbook/ui/SelectReturnForm.h"
#include "envelope/EnvelopeData.h"
#include "envelope/ui/EnvelopeView.h"
#include "envelope/ui/MainForm.h"
#include "labels/LabelData.h"
#include "labels/ui/AdjFontForm.h"
#include "labels/ui/ChoozLabelForm.h"
#include "labels/ui/LabelCustomizeForm.h"
#include "labels/ui/LabelTypeButtons.h"
#include "labels/ui/LabelWindows.h"
#include "labels/ui/NewLabelForm.h"
#include "labels/ui/SheetMiniatureView.h"
#include "support/AddressFixtures.h"
#include "support/MainWindowFixture.h"
#include "support/WhenModal.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace envelopia;
using namespace envelopia::test;

namespace {

// The constructor writes the data files, opens the main window on them and opens the label window
// from it, so a test body starts with both windows up. Changes go in through one window and are
// checked in the other window's state or by reading the folder again with new objects, which keeps
// a value that lives only in memory from passing as stored.
class TwoWindows : public MainWindowFixture {
protected:
    TwoWindows()
    {
        // One stored return address, "Home", is the starting point for the lists and slot names
        // the tests expect.
        writeAddressFile(folders.dataFile(QStringLiteral("RETURN.RTN")), {entry({"Home", "1 Elm St"})}, {});
        const QString book = folders.dataFile(QStringLiteral("CLUB.ADD"));
        writeAddressFile(book, {entry({"Mary Smith", "1212 Elm St", "Springfield, IL 62704"})},
                         AddressCaptions::defaults().list());
        writeConfig("[PREFERENCES]\nConfirm Envelope Print=0\n[ADDRESS FILE]\nAddress File Name=" + book.toUtf8() +
                    "\n");
        // The files must exist before open(), because the window has to come up with this address
        // book and return address.
        main = open();
        windows = new LabelWindows(*main, context);
        // The handler is registered before the click, since the click opens a modal chooser and
        // does not return until it is closed. Button 1 makes type 1 the label window's own type,
        // which later checks of storedType(1) rely on.
        whenModal<TChoozLabelForm>([](TChoozLabelForm *chooser) { chooser->typeButtons()->button(1)->click(); });
        main->findChild<QPushButton *>(QStringLiteral("LabelsCMD"))->click();
        labels = windows->labelWindow();
    }

    // Adds a return address through the list window that `open` brings up.
    void addReturnAddress(const QString &text, const std::function<void()> &open)
    {
        // The handlers are nested in the order the windows appear: the inner one must be waiting
        // before AddNewClick opens the second modal window. `text` is captured by value in both.
        whenModal<TSelectReturnForm>([this, text](TSelectReturnForm *select) {
            whenModal<TGetReturnAddressForm>([this, text](TGetReturnAddressForm *add) {
                add->returnMemo()->setPlainText(text);
                dialogs.answerWith({DialogAnswer::Yes});
                add->SaveClick();
            });
            select->AddNewClick();
            // Rejecting closes the list without using the new entry, so the helper adds an address
            // and leaves the opening window's choice alone.
            select->reject();
        });
        open();
    }
    // A new list object loads the file, so the result is what was stored and not what the shared
    // list holds. Its own dialogs keep the load from using up answers queued in the fixture.
    QStringList storedReturnNames() const
    {
        ReturnAddressList back(folders.dataFile(QStringLiteral("RETURN.RTN")));
        ScriptedDialogs quiet;
        back.load(quiet);
        return back.names();
    }
    // Returned by value, so the record outlives the local LabelData it was read into.
    TLabelSettings storedType(int type)
    {
        LabelData reread(folders.dataFolder, dialogs);
        reread.LoadLabelData(false);
        return reread.type(type);
    }
    // The sheet window, opened from the main window, gives `type` `rows`.
    void defineRows(int type, int rows)
    {
        whenModal<TLabelCustomizeForm>([this, type, rows](TLabelCustomizeForm *form) {
            form->typeButtons()->button(type)->click();
            form->entry(QStringLiteral("edRows"))->setText(QString::number(rows));
            dialogs.answerWith({DialogAnswer::Cancel}); // no text adjustment now
            form->SaveClick();
            // Ends the modal window so that ConfigureSheetClick below can return to the test.
            form->accept();
        });
        windows->ConfigureSheetClick();
    }

    std::unique_ptr<TMainForm> main;
    LabelWindows *windows = nullptr;
    // Null when the click opened no label window, which is why tests using it begin with
    // ASSERT_NE.
    TNewLabelForm *labels = nullptr;
};

} // namespace

// The two additions come from different windows on purpose. If each window kept its own list, the
// second save would write "Home" and "Office" and lose "Cabin".
TEST_F(TwoWindows, returnAddressesAddedInBothWindowsAreAllKept)
{
    ASSERT_NE(labels, nullptr);
    addReturnAddress(QStringLiteral("Cabin\nLake Road"), [this] { labels->ChooseReturnClick(); });
    addReturnAddress(QStringLiteral("Office\n9 Main St"),
                     [this] { main->action(QStringLiteral("ReturnAddr1"))->trigger(); });
    // The order is that of adding; sorted by name, "Cabin" would come first.
    EXPECT_EQ(storedReturnNames(), (QStringList{"Home", "Cabin", "Office"}));
    // Comparing addresses shows that shared() hands back one object per context, not a new one for
    // each call.
    EXPECT_EQ(&ReturnAddressList::shared(context), &ReturnAddressList::shared(context));

    // The main window's slot named no entry and showed the list's last one,
    // "Home": the addresses added after it leave it there.
    EXPECT_EQ(main->view()->returnMemo()->toPlainText(), QStringLiteral("Home\n1 Elm St"));
    EXPECT_EQ(main->envelopes().slot(1).ReturnName, QStringLiteral("Home"));
    EXPECT_EQ(storedType(4).ReturnName, QStringLiteral("Home")) << "a label type showing it keeps it too";
}

TEST_F(TwoWindows, aReturnAddressAddedForTheLabelsLeavesTheEnvelopesChoiceAlone)
{
    ASSERT_NE(labels, nullptr);
    addReturnAddress(QStringLiteral("A Office\n9 Main St"),
                     [this] { main->action(QStringLiteral("ReturnAddr1"))->trigger(); });
    // The envelope takes "A Office".
    whenModal<TSelectReturnForm>([](TSelectReturnForm *select) {
        // The earlier addition did not choose the entry, so the list is opened again to select it
        // by name and use it.
        select->selectName(QStringLiteral("A Office"));
        select->UseSelectedClick();
    });
    main->action(QStringLiteral("ReturnAddr1"))->trigger();
    ASSERT_EQ(main->envelopes().slot(1).ReturnName, QStringLiteral("A Office"));

    // The label window adds "Z Label Return" and uses it: Add New leaves the
    // new entry selected, in the list and in the text box.
    QString shownAfterAdding;
    // Both locals are filled by reference inside the handler and checked after ChooseReturnClick
    // returns. If the handler never ran, the empty string and false would fail the checks.
    bool useOffered = false;
    whenModal<TSelectReturnForm>([&](TSelectReturnForm *select) {
        whenModal<TGetReturnAddressForm>([this](TGetReturnAddressForm *add) {
            add->returnMemo()->setPlainText(QStringLiteral("Z Label Return\n1 Dock Rd"));
            dialogs.answerWith({DialogAnswer::Yes});
            add->SaveClick();
        });
        select->AddNewClick();
        // A list widget's current item and its selected items are separate states, so both are
        // tested; a null current item gives an empty string.
        shownAfterAdding = select->names()->currentItem() && select->names()->currentItem()->isSelected()
                               ? select->names()->currentItem()->text()
                               : QString();
        useOffered = select->useButton()->isEnabled();
        // Either branch closes the window, so wrong text cannot leave the modal loop running; it
        // shows up as a wrong ReturnName below.
        select->returnMemo()->toPlainText().trimmed() == QStringLiteral("Z Label Return\n1 Dock Rd")
            ? select->UseSelectedClick()
            : select->reject();
    });
    labels->ChooseReturnClick();
    EXPECT_EQ(shownAfterAdding, QStringLiteral("Z Label Return"));
    EXPECT_TRUE(useOffered);
    EXPECT_EQ(labels->working().ReturnName, QStringLiteral("Z Label Return"));

    // The envelope still shows and keeps its own choice.
    EXPECT_EQ(main->envelopes().slot(1).ReturnName, QStringLiteral("A Office"));
    EXPECT_EQ(main->view()->returnMemo()->toPlainText(), QStringLiteral("A Office\n9 Main St"));
    EnvelopeData stored(folders.dataFolder, dialogs);
    stored.ApplyMode(false);
    EXPECT_EQ(stored.slot(1).ReturnName, QStringLiteral("A Office"));
}

TEST_F(TwoWindows, addressesPlacedOnTheSheetSurviveAFontChangedElsewhere)
{
    ASSERT_NE(labels, nullptr);
    labels->addressBox()->setPlainText(QStringLiteral("Zoe Park\n1 Oak St"));
    labels->assignLabel(1);
    labels->addressBox()->setPlainText(QStringLiteral("Bernard Li\n2 Elm St"));
    labels->assignLabel(2);

    // The return address's font size, changed for the type in another
    // window (as the main window's Fonts menu does), then a layout change
    // that keeps the sheet.
    LabelData &shared = LabelData::shared(context);
    // The first save carries a font change alone and the second a new text position. Neither
    // alters the rows and columns, so the addresses already placed still have their labels.
    shared.type(1).ReturnFont.Size += 2;
    shared.SaveLabelData();
    shared.type(1).AddressLeft += 0.1f;
    shared.SaveLabelData();
    EXPECT_EQ(labels->working().ReturnFont.Size, shared.type(1).ReturnFont.Size) << "the window took the change";
    // Labels are numbered from 1 and the plan from 0, so plan()[0] is label 1. An entry of 0 or
    // more means an address is still placed there.
    EXPECT_GE(labels->sheet().plan()[0].entry, 0);
    EXPECT_GE(labels->sheet().plan()[1].entry, 0);
    EXPECT_TRUE(labels->miniature()->text(1).startsWith(QStringLiteral("Zoe")));
    EXPECT_TRUE(labels->miniature()->text(2).startsWith(QStringLiteral("Ber")));
    // An empty third label shows that the placed addresses were neither shifted nor repeated.
    EXPECT_TRUE(labels->miniature()->text(3).isEmpty());
}

TEST_F(TwoWindows, labelRecordsChangedInTwoWindowsAreAllKept)
{
    ASSERT_NE(labels, nullptr);
    // The new row count is taken from the stored one, less one, so the sheet gets shorter and
    // still fits its paper.
    const int rowsBefore = storedType(3).Rows;
    defineRows(3, rowsBefore - 1);
    ASSERT_EQ(storedType(3).Rows, rowsBefore - 1);

    // A font change in the open label window writes the records again.
    TFontSpec serif = labels->working().ReturnFont;
    serif.Name = QStringLiteral("DejaVu Serif");
    dialogs.fontAnswer = serif;
    labels->chooseFont(true);
    EXPECT_EQ(storedType(1).ReturnFont.Name, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(storedType(3).Rows, rowsBefore - 1) << "the other window's change is not undone";

    // The label window's own type redefined elsewhere: the window takes the
    // new sheet, and its next change keeps it.
    defineRows(1, 5);
    EXPECT_EQ(labels->working().Rows, 5);
    // 5 rows on the type's 3 columns make 15 labels.
    EXPECT_EQ(labels->sheet().labels(), 15);
    // Adding 2 guarantees a real change, so the window writes its record again. Had it kept an old
    // copy, that write would bring back the former row count.
    labels->setFontSize(false, labels->working().AddressFont.Size + 2);
    EXPECT_EQ(storedType(1).Rows, 5);
    EXPECT_EQ(storedType(1).ReturnFont.Name, QStringLiteral("DejaVu Serif"));
}

TEST_F(TwoWindows, envelopeRecordsChangedInTwoWindowsAreAllKept)
{
    EXPECT_EQ(&main->envelopes(), &EnvelopeData::shared(context));
    // The fonts window changes another slot, then the main window its own.
    const int shown = main->envelopes().currentSlot();
    // Picks a slot that is not the one shown: 2 when slot 3 is shown, otherwise 3.
    const int other = shown == 3 ? 2 : 3;
    TFontSpec serif = main->envelopes().slot(other).NoteFont;
    serif.Name = QStringLiteral("DejaVu Serif");
    dialogs.fontAnswer = serif;
    whenModal<TAdjFontForm>([other](TAdjFontForm *fonts) {
        fonts->chooseEnvelopeFont(other, FontArea::Note);
        fonts->accept();
    });
    windows->FontsClick();
    const bool logo = main->envelopes().slot(shown).UseLogo;
    // The click toggles the logo and stores the main window's change after the fonts window has
    // stored its own, so an outdated copy here would undo the other slot's font.
    main->findChild<QCheckBox *>(QStringLiteral("cbUsingLogo"))->click();
    EnvelopeData reread(folders.dataFolder, dialogs);
    reread.ApplyMode(false);
    EXPECT_EQ(reread.slot(other).NoteFont.Name, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(bool(reread.slot(shown).UseLogo), !logo) << "the main window's change is stored too";
}

TEST_F(TwoWindows, configurationValuesChangedInTwoWindowsAreAllKept)
{
    ASSERT_NE(labels, nullptr);
    const bool small = context.settings.flag(ConfigFlag::UseSmallBarcodesOnLabels);
    labels->action(QStringLiteral("UseSmallBarcodes1"))->trigger();
    const bool centred = context.settings.flag(ConfigFlag::CenterJustifyAddress);
    main->action(QStringLiteral("CenterJustifyAddress1"))->trigger();
    // The values are read from the file into fresh defaults, not taken from the settings object
    // both windows share in memory.
    AppConfig back = AppConfig::defaults(folders.dataFolder);
    context.config.read(back);
    EXPECT_EQ(back.flag(ConfigFlag::UseSmallBarcodesOnLabels), !small);
    EXPECT_EQ(back.flag(ConfigFlag::CenterJustifyAddress), !centred);
}

TEST_F(TwoWindows, closingTheMainWindowClosesEveryWindow)
{
    ASSERT_NE(labels, nullptr);
    // The address book is shown as well, so three windows are open when the program is told to
    // exit.
    main->addressBook()->show();
    ASSERT_TRUE(labels->isVisible());
    main->action(QStringLiteral("Exit1"))->trigger();
    EXPECT_FALSE(main->isVisible());
    // The label window may be gone or just hidden; either counts as closed.
    EXPECT_TRUE(windows->labelWindow() == nullptr || !windows->labelWindow()->isVisible());
    // Qt's list of top-level widgets includes hidden ones, so visibility is what is tested, not an
    // empty list.
    for (QWidget *window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
}
