// The print-list window and the address book window's list printing, with
// the dialog seam answering and the listing printed on the recording canvas.
#include "addressbook/ui/NoDBFform.h"
#include "exchange/ui/AddressListPrinting.h"
#include "exchange/ui/PrintEditedListForm.h"
#include "platform/RecordingCanvas.h"
#include "support/AddressFixtures.h"
#include "support/ContextFixture.h"
#include "support/Screenshots.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace envelopia;
using namespace envelopia::test;

namespace {

// The book file holds Mary, Bob and Ann in that order, and the settings name it as the current
// book with sort key 1, so a window built on `context` lists them as Ann, Bob, Mary. The
// expectations on row numbers below count in that sorted order.
class PrintLists : public ContextFixture {
protected:
    PrintLists()
    {
        // The folder has to exist before the book is written into it, and the settings have to
        // name the book before a test builds its window from the context.
        QDir().mkpath(folders.dataFolder);
        book = folders.dataFile(QStringLiteral("CLUB.ADD"));
        writeAddressFile(book,
                         {entry({"Mary Smith", "", "Springfield, IL 62704"}), entry({"Bob Brown", "9 Oak Rd", "Austin, TX 78701"}),
                          entry({"Ann Lee", "7 Oak Rd", "Portland, ME 04101"})},
                         AddressCaptions::defaults().list());
        context.settings = AppConfig::defaults(folders.dataFolder);
        context.settings.addressFileName = book;
        context.settings.sortKey = 1;
    }
    QStringList rows(const QListWidget *list) const
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }

    QString book;
};

} // namespace

TEST_F(PrintLists, thePrintListWindowPicksDeletesSortsAndPrints)
{
    TNoDBFform window(context);
    TPrintEditedListForm form(window.list(), window.captions(), dialogs);
    form.show();
    keepScreenshot(form.grab().toImage(), "print-edited-list.png");
    EXPECT_EQ(rows(form.addressList()), (QStringList{"Ann Lee", "Bob Brown", "Mary Smith"}));
    EXPECT_TRUE(form.sortItem(PrintListOrder::FirstLine)->isChecked()) << "the book sorts by its first line";

    // Rows already selected when the window opens would be moved too, so the selection is emptied
    // before rows are picked.
    form.addressList()->clearSelection();
    // Mary's row is selected before Ann's, yet the print list is expected as Ann, Mary. The second
    // move, with the same rows still selected, must add nothing.
    form.addressList()->item(2)->setSelected(true);
    form.addressList()->item(0)->setSelected(true);
    form.MoveSelectedClick();
    form.MoveSelectedClick();
    EXPECT_EQ(rows(form.printListView()), (QStringList{"Ann Lee", "Mary Smith"})) << "each address once";
    // Mary has no street, so her town moves up from the third line to index 1 of the picked entry.
    EXPECT_EQ(form.printList().entry(1).lines[1], QStringLiteral("Springfield, IL 62704"));

    form.printListView()->clearSelection();
    // With no row selected, the click ends in a message. The next click, with Ann's row selected,
    // shows that the list was still intact.
    form.DeleteSelectedClick();
    EXPECT_EQ(dialogs.requests.last().text, QStringLiteral("No address selected"));
    form.printListView()->item(0)->setSelected(true);
    form.DeleteSelectedClick();
    EXPECT_EQ(rows(form.printListView()), QStringList{"Mary Smith"});

    // Mary is still in the print list, so a size of 3 and not 4 shows that moving all does not
    // list her twice.
    form.MoveAllClick();
    EXPECT_EQ(rows(form.printListView()).size(), 3);
    // Choosing the checked order again leaves the job unsorted.
    form.sortItem(PrintListOrder::FirstLine)->trigger();
    EXPECT_EQ(form.order(), PrintListOrder::AsPicked);
    // The last words are Brown, Lee and Smith, which puts Bob first. The order is read from the
    // print list after PrintClick.
    form.sortItem(PrintListOrder::LastWord)->trigger();
    form.PrintClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    QStringList printed;
    for (const QStringList &lines : form.printList().addresses())
        printed << lines.first();
    EXPECT_EQ(printed, (QStringList{"Bob Brown", "Ann Lee", "Mary Smith"})) << "by the last word";
}

TEST_F(PrintLists, aPrintListBecomesANewBookAfterAskingAboutAnExistingFile)
{
    TNoDBFform window(context);
    TPrintEditedListForm form(window.list(), window.captions(), dialogs);
    form.show();
    // Nothing has been picked yet, so the click is answered with a message before a file has been
    // given to the dialog seam.
    form.GenerateNewBookClick();
    EXPECT_EQ(dialogs.requests.last().heading, QStringLiteral("Empty list"));

    form.addressList()->clearSelection();
    form.addressList()->item(1)->setSelected(true);
    form.MoveSelectedClick();
    const QString target = folders.dataFile(QStringLiteral("PICKED.ADD"));
    // The seam hands this path back when the form asks where to save.
    dialogs.files = {target};
    form.GenerateNewBookClick();
    EXPECT_EQ(dialogs.requests.last().heading, QStringLiteral("Addresses saved"));
    EXPECT_TRUE(dialogs.requests.last().text.startsWith(QStringLiteral("1 addresses saved to \n") + target))
        << qPrintable(dialogs.requests.last().text);
    EXPECT_TRUE(fileHasAddressBookSignature(target));

    // The first save created the target, so naming it again leads to the overwrite question.
    // Cancel must be queued before the click, and the question being the last request shows that
    // no "saved" message followed it.
    dialogs.files = {target};
    dialogs.answerWith({DialogAnswer::Cancel});
    form.GenerateNewBookClick();
    EXPECT_EQ(dialogs.requests.last().text, target + QStringLiteral(" already exists.\nOverwrite?"));
    EXPECT_EQ(window.currentBook(), book) << "the current book is not changed";
}

TEST_F(PrintLists, theEditedListPrintsOneEnvelopePerPickedAddressAfterTheQuestion)
{
    TNoDBFform window(context);
    RecordingCanvas canvas;
    QList<QStringList> envelopes;
    // The callback stands in for the envelope printer and keeps the addresses it was given.
    auto *printing = new AddressListPrinting(window, context, canvas,
                                             [&](const QList<QStringList> &addresses) { envelopes = addresses; });
    // Cancel comes first, while `envelopes` is still empty. After Yes the list would hold 3
    // addresses and a later Cancel could not be told from it.
    for (const DialogAnswer answer : {DialogAnswer::Cancel, DialogAnswer::Yes}) {
        // The emit below blocks in the modal form's own event loop. The timer is therefore set
        // beforehand, fires inside that loop and works the form from there.
        QTimer::singleShot(0, [this, answer] {
            auto *form = qobject_cast<TPrintEditedListForm *>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            form->MoveAllClick();
            // The answer has to be waiting before PrintClick, because the question about the
            // envelopes follows from it.
            dialogs.answerWith({answer});
            form->PrintClick();
        });
        emit window.printEditedListRequested();
        EXPECT_EQ(dialogs.requests.last().text, QStringLiteral("Print all 3 addresses?\n\nLoad 3 envelopes."));
        EXPECT_EQ(envelopes.size(), answer == DialogAnswer::Yes ? 3 : 0);
    }
    EXPECT_EQ(envelopes.value(0).first(), QStringLiteral("Ann Lee"));
    // Deleted while the canvas and the list its callback writes to are still alive.
    delete printing;
}

// The picked list's envelopes can be seen before they print: the picker's
// addresses go to the preview, not to the printer.
TEST_F(PrintLists, theEditedListCanBePreviewedBeforeItPrints)
{
    TNoDBFform window(context);
    RecordingCanvas canvas;
    QList<QStringList> printed;
    QList<QStringList> previewed;
    AddressListPrinting printing(
        window, context, canvas, [&](const QList<QStringList> &addresses) { printed = addresses; },
        [&](const QList<QStringList> &addresses) { previewed = addresses; });
    QTimer::singleShot(0, [] {
        auto *form = qobject_cast<TPrintEditedListForm *>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        form->MoveAllClick();
        // The same click as for printing. Where the addresses go depends on which signal of the
        // window opened the picker.
        form->PrintClick();
    });
    emit window.previewEditedListRequested();
    EXPECT_EQ(previewed.size(), 3);
    EXPECT_EQ(previewed.value(0).first(), QStringLiteral("Ann Lee"));
    EXPECT_TRUE(printed.isEmpty()) << "nothing printed before the preview's Print";
}

TEST_F(PrintLists, theListingAsksPrintsAndStopsWhenThePrinterIsBusy)
{
    TNoDBFform window(context);
    RecordingCanvas canvas;
    // The listing is drawn on the canvas itself, so the envelope callback is left empty.
    AddressListPrinting printing(window, context, canvas, {});
    dialogs.answerWith({DialogAnswer::Cancel});
    printing.PrintAllDataClick();
    EXPECT_EQ(dialogs.requests.last().text, QStringLiteral("Print all data from 3 addresses in CLUB.ADD?"));
    EXPECT_EQ(canvas.callsOf(CanvasCall::BeginDoc).size(), 0);

    dialogs.answerWith({DialogAnswer::Yes, DialogAnswer::Ok}); // print all data, use this printer
    printing.PrintAllDataClick();
    EXPECT_EQ(canvas.documentsEnded(), 1);
    EXPECT_TRUE(canvas.texts().contains(QStringLiteral("Bob Brown")));

    canvas.setPrinting(true);
    // With the earlier requests cleared, `value(0)` is the first thing this click says, so the
    // busy message must come before the question about printing.
    dialogs.requests.clear();
    printing.PrintAllDataClick();
    EXPECT_EQ(dialogs.requests.value(0).text, QStringLiteral("Printer is Busy"));
}
