// The main window's commands with the dialog seam answering and the
// envelopes printed on the recording canvas.
#include "addressbook/ui/NoDBFform.h"
#include "contentlists/ui/PrefixPopup.h"
#include "contentlists/ListFiles.h"
#include "contentlists/ui/EditNotesForm.h"
#include "core/AppContext.h"
#include "core/DataFolderSeeding.h"
#include "envelope/ui/BarcodePreview.h"
#include "envelope/ui/EnvelopeView.h"
#include "envelope/ui/MainForm.h"
#include "platform/RecordingCanvas.h"
#include "platform/ui/EightBitInput.h"
#include "printsetup/ui/DefPrinterForm.h"
#include "printsetup/ui/EnvFeedForm.h"
#include "printsetup/ui/PaperSizeForm.h"
#include "printsetup/ui/PaperSourceForm.h"
#include "support/FakePrinters.h"
#include "support/MainWindowFixture.h"
#include "support/Screenshots.h"
#include "support/TempFolder.h"
#include "support/TypeText.h"

#include <algorithm>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QAbstractScrollArea>
#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace envelopia;
using namespace envelopia::test;

namespace {

// The base of the tests below. Its constructor stores a configuration before a test body can open
// the window, which reads it at its start. A test that needs other settings writes
// Envelopia/envelopia.ini again as a whole, and a key left out there falls back to its default:
// without Confirm Envelope Print=0 the print dialog comes up, and without EnvelopeFeed no feed is
// chosen.
class MainWindow : public MainWindowFixture {
protected:
    MainWindow()
    {
        // Feed 6 chosen, no print dialog: printing goes straight to the canvas.
        writeConfig("[ENVELOPE FEED]\nEnvelopeFeed=6\n[PREFERENCES]\nConfirm Envelope Print=0\n");
    }
};

} // namespace

TEST_F(MainWindow, startsWithTheStoredSlotAndSeedsItsLists)
{
    // No envelope choice is stored, so slot 1 is current and its button carries the red mark.
    // Opening the window also puts the note list and the return address file into the data folder,
    // which is why 11 notes and a sample address show at a first start.
    auto form = open();
    EXPECT_EQ(form->envelopes().currentSlot(), 1);
    EXPECT_TRUE(QFile::exists(folders.dataFile(QStringLiteral("NOTELIST.TXT"))));
    EXPECT_TRUE(QFile::exists(folders.dataFile(QStringLiteral("RETURN.RTN"))));
    EXPECT_EQ(form->noteBox()->count(), 11);
    EXPECT_EQ(form->view()->returnMemo()->toPlainText(),
              QStringLiteral("Sample Return Address\n500 Broadway\nAnyTown, USA  99000"));
    EXPECT_TRUE(form->findChild<QToolButton *>(QStringLiteral("BusinessCMD"))->styleSheet().contains(u"red"));
}

TEST_F(MainWindow, emptyAddressAsksBeforePrinting)
{
    auto form = open();
    dialogs.answerWith({DialogAnswer::Cancel});
    form->PrintCMDClick();
    // ASSERT, because the next lines index the first request. The texts are compared exactly, with
    // their leading spaces and the \n\r.
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests[0].heading, QStringLiteral(" No address"));
    EXPECT_EQ(dialogs.requests[0].text, QStringLiteral(" No Address to print.\n\rPrint envelope anyway?"));
    EXPECT_EQ(canvas.documentsEnded(), 0);

    dialogs.answerWith({DialogAnswer::Yes});
    // Yes prints what is left, the return address. Bars are drawn with FillRect, so no such call
    // means no bar code. The canvas adds up both clicks, so a count of 1 also confirms that the
    // first click printed nothing.
    form->PrintCMDClick();
    EXPECT_EQ(canvas.documentsEnded(), 1);
    EXPECT_TRUE(canvas.callsOf(CanvasCall::FillRect).isEmpty()) << "no bar code without an address";
    EXPECT_FALSE(canvas.texts().contains(QStringLiteral("Mary Smith")));
    EXPECT_TRUE(canvas.texts().contains(QStringLiteral("Sample Return Address")));
}

TEST_F(MainWindow, copiesPrintAsSeparateJobsAndComeBackToOne)
{
    auto form = open();
    form->view()->addressMemo()->setPlainText(QStringLiteral("Mary Smith\n1212 Elm St\nSpringfield, IL 62704"));
    // Each copy is a job of its own, with its own BeginDoc and end. The box goes back to 1
    // afterwards, so the next click doesn't print three again.
    form->copies()->setValue(3);
    form->PrintCMDClick();
    EXPECT_EQ(canvas.documentsEnded(), 3);
    EXPECT_EQ(canvas.callsOf(CanvasCall::BeginDoc).size(), 3);
    EXPECT_EQ(form->copies()->value(), 1);
    EXPECT_TRUE(dialogs.requests.isEmpty());
}

TEST_F(MainWindow, anAddressOffTheEnvelopeIsSaidBeforeThePrintDialog)
{
    // The print dialog on; the later warning of lines past the page off.
    dir.write(QStringLiteral("Envelopia/envelopia.ini"),
              "[ENVELOPE FEED]\nEnvelopeFeed=6\n[PREFERENCES]\nWarn for Text Overflow=0\n");
    auto form = open();
    // A copy, not a reference: the cases change slot 1, while the later cases and the end of the
    // test need its first values. Inside this test the name hides the fixture's stored().
    const TEnvelopeSettings stored = form->envelopes().slot(1);
    QStringList pasted;
    for (int i = 1; i <= 200; ++i)
        pasted << QStringLiteral("line %1").arg(i);
    struct Case {
        const char *what;
        float addressTop;
        QString address;
        const char *said;
    };
    // Each case breaks one limit. Top 25 lies far below an envelope 4.12 inches high. The other
    // two go back to the stored top, so the first one's change doesn't reach them, and fail by 200
    // lines or by a line of 125 characters.
    const Case cases[] = {
        {"top beyond the envelope", 25.0f, QStringLiteral("Mary Smith\n1212 Elm St"), "starts outside the envelope"},
        {"200 pasted lines", stored.AddressTop, pasted.join(u'\n'), "has 200 lines;"},
        {"a line wider than the envelope", stored.AddressTop, QStringLiteral("Mary ") + QString(120, u'x'),
         "runs past the right edge of the envelope"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        form->envelopes().slot(1).AddressTop = c.addressTop;
        form->view()->addressMemo()->setPlainText(c.address);
        for (const DialogAnswer answer : {DialogAnswer::No, DialogAnswer::Yes}) {
            dialogs.requests.clear();
            dialogs.printDialogs = 0;
            dialogs.answerWith({answer});
            // The canvas counts documents over the whole test, so each pass compares with the
            // count before its own click.
            const int ended = canvas.documentsEnded();
            form->PrintCMDClick();
            ASSERT_FALSE(dialogs.requests.isEmpty());
            EXPECT_EQ(dialogs.requests[0].heading, QStringLiteral("The envelope will not print as shown"));
            EXPECT_TRUE(dialogs.requests[0].text.contains(QLatin1String(c.said))) << qPrintable(dialogs.requests[0].text);
            // Asked before the print dialog; "No" prints nothing.
            EXPECT_EQ(dialogs.printDialogs, answer == DialogAnswer::Yes ? 1 : 0);
            EXPECT_EQ(canvas.documentsEnded() - ended, answer == DialogAnswer::Yes ? 1 : 0);
        }
    }
    // What fits asks nothing.
    form->envelopes().slot(1) = stored;
    form->view()->addressMemo()->setPlainText(QStringLiteral("Mary Smith\n1212 Elm St\nSpringfield, IL 62704"));
    dialogs.requests.clear();
    form->PrintCMDClick();
    EXPECT_TRUE(dialogs.requests.isEmpty());
}

TEST_F(MainWindow, theStatusLineSaysWhatPrintedAndAFileIsNeverReplacedUnasked)
{
    auto form = open(); // prints are not confirmed
    form->view()->addressMemo()->setPlainText(QStringLiteral("Mary Smith\n1212 Elm St"));
    // Two copies give two documents. The copies box is back at 1 afterwards, so the count goes on
    // as 2 + 0 for the refused dialog + 0 for No + 1 for Yes, which makes the 3 at the end.
    form->copies()->setValue(2);
    form->PrintCMDClick();
    EXPECT_EQ(form->statusBar()->currentMessage(), QStringLiteral("Printed 2 envelopes on Recording printer"));

    // "Print to File (PDF)" with no file chosen yet: the print dialog comes
    // all the same, and the paper is the USA mode's Letter.
    canvas.file = QString();
    // A4 is set first so that Letter afterwards proves a change made by the command, even though
    // the dialog itself is refused.
    canvas.setPaperSize(kA4PaperCode);
    dialogs.printAnswer = false;
    form->PrintCMDClick();
    EXPECT_EQ(dialogs.printDialogs, 1);
    EXPECT_EQ(canvas.paperSize(), kLetterPaperCode);
    EXPECT_EQ(canvas.documentsEnded(), 2);

    // The file chosen before exists by now: replaced only when the user says so.
    dialogs.printAnswer = true;
    canvas.file = dir.write(QStringLiteral("envelope.pdf"), "%PDF-1.4");
    for (const DialogAnswer answer : {DialogAnswer::No, DialogAnswer::Yes}) {
        dialogs.requests.clear();
        dialogs.answerWith({answer});
        form->PrintCMDClick();
        ASSERT_EQ(dialogs.requests.size(), 1);
        EXPECT_EQ(dialogs.requests[0].text, *canvas.file + QStringLiteral(" already exists.\n\nReplace it?"));
    }
    // Confirmation is off, so once the canvas has its file name the command goes straight to the
    // replace question and the dialog count stays at 1.
    EXPECT_EQ(dialogs.printDialogs, 1) << "a file chosen once is not asked for again";
    EXPECT_EQ(canvas.documentsEnded(), 3);
    EXPECT_EQ(form->statusBar()->currentMessage(), QStringLiteral("Saved ") + *canvas.file);
    keepScreenshot(form->grab().toImage(), "main-window-status-line.png");
}

TEST_F(MainWindow, printDialogCanStopThePrint)
{
    // Confirm Envelope Print is left out, which leaves the print dialog on. Refusing it ends the
    // command with no document.
    dir.write(QStringLiteral("Envelopia/envelopia.ini"), "[ENVELOPE FEED]\nEnvelopeFeed=6\n");
    auto form = open();
    form->view()->addressMemo()->setPlainText(QStringLiteral("Mary Smith"));
    dialogs.printAnswer = false;
    form->PrintCMDClick();
    EXPECT_EQ(dialogs.printDialogs, 1);
    EXPECT_EQ(canvas.documentsEnded(), 0);
}

TEST_F(MainWindow, noFeedMethodOpensTheFeedWindowFirst)
{
    dir.write(QStringLiteral("Envelopia/envelopia.ini"), "[PREFERENCES]\nConfirm Envelope Print=0\n");
    auto form = open();
    form->view()->addressMemo()->setPlainText(QStringLiteral("Mary Smith"));
    bool feedWindowShown = false;
    // PrintCMDClick() doesn't return while the feed window is modal, so this callback is queued
    // first and runs in that window's event loop. It picks a feed and closes the window, and the
    // same click then goes on to print. Later tests with a modal window work the same way.
    QTimer::singleShot(0, [&] {
        auto *feed = qobject_cast<TEnvFeedForm *>(QApplication::activeModalWidget());
        ASSERT_NE(feed, nullptr);
        feedWindowShown = true;
        EXPECT_EQ(canvas.documentsEnded(), 0) << "nothing printed before the feed is chosen";
        // This button stands for feed code 6, as the stored value below shows.
        feed->findChild<QToolButton *>(QStringLiteral("DJFrontWay1CMD"))->click();
        feed->CloseCMDClick();
    });
    form->PrintCMDClick();
    EXPECT_TRUE(feedWindowShown);
    EXPECT_EQ(canvas.documentsEnded(), 1);
    EXPECT_EQ(stored().envelopeFeed, 6);
    // Before the job only fonts were set (to measure the addresses).
    const auto firstDrawn = std::find_if(canvas.calls.begin(), canvas.calls.end(),
                                         [](const CanvasCall &call) { return call.kind != CanvasCall::SetFont; });
    // Once the font calls are skipped, the first call recorded has to open the job, since anything
    // drawn earlier would fall outside it. The iterator is checked here because the next line
    // dereferences it.
    ASSERT_NE(firstDrawn, canvas.calls.end());
    EXPECT_EQ(firstDrawn->kind, CanvasCall::BeginDoc);
}

TEST_F(MainWindow, noteBoxRules)
{
    auto form = open();
    QLineEdit *note = form->view()->noteEdit();
    QComboBox *box = form->noteBox();

    box->setCurrentIndex(1);
    // setCurrentIndex() doesn't emit textActivated, which Qt sends for a choice made by the user,
    // so the test emits it.
    emit box->textActivated(box->itemText(1));
    EXPECT_EQ(note->text(), QStringLiteral("AIR MAIL"));
    EXPECT_EQ(form->envelopes().slot(1).NoteText, QStringLiteral("AIR MAIL")) << "the slot keeps its note";

    emit box->textActivated(QStringLiteral("NONE"));
    EXPECT_EQ(note->text(), QString());

    // FRAGILE gives the note a known text before the typing. Then n, no and non are copied; none
    // equals NONE without regard to case and is left out, so the note stays at non. nonex is no
    // longer that word and is copied whole.
    note->setText(QStringLiteral("FRAGILE"));
    box->lineEdit()->clear();
    QTest::keyClicks(box->lineEdit(), QStringLiteral("none"));
    EXPECT_EQ(note->text(), QStringLiteral("non")) << "typing copies each text except NONE";
    QTest::keyClicks(box->lineEdit(), QStringLiteral("x"));
    EXPECT_EQ(note->text(), QStringLiteral("nonex"));

    // 150 letters are cut to 100, the room the slot's record has for a note.
    note->setText(QString(150, u'n'));
    EXPECT_EQ(form->envelopes().slot(1).NoteText.size(), 100);
}

TEST_F(MainWindow, textInAnyScriptIsTakenStoredAndShownAgainNeverAsQuestionMarks)
{
    {
        auto form = open();
        typeText(form->noteBox()->lineEdit(), QStringLiteral("Zoë Ω 東京"));
        EXPECT_EQ(form->view()->noteEdit()->text(), QStringLiteral("Zoë Ω 東京"));
        EXPECT_TRUE(lastEightBitRefusal(form->noteBox()->lineEdit()).isEmpty());
        for (QTextEdit *box : {form->view()->addressMemo(), form->view()->returnMemo()}) {
            typeText(box, QStringLiteral("Ω"));
            EXPECT_TRUE(lastEightBitRefusal(box).isEmpty()) << qPrintable(box->objectName());
            EXPECT_TRUE(box->toPlainText().contains(QStringLiteral("Ω"))) << qPrintable(box->objectName());
        }
        // The note's slot holds 100 bytes: Cyrillic letters take two each
        // and the slot's mark three, so the box stops at 48 of them.
        form->noteBox()->lineEdit()->clear();
        // 48 letters take 48 x 2 + 3 = 99 bytes, and a 49th would need 101. What doesn't fit is
        // refused while typing, and the refusal is recorded, so the box doesn't show text that the
        // slot would lose.
        typeText(form->noteBox()->lineEdit(), QString(60, QChar(0x0416)));
        EXPECT_EQ(form->noteBox()->lineEdit()->text(), QString(48, QChar(0x0416)));
        EXPECT_FALSE(lastEightBitRefusal(form->noteBox()->lineEdit()).isEmpty());
        form->noteBox()->lineEdit()->clear();
        // Typed once more, because this is the text the next window has to show. The end of the
        // block destroys the first window before the second one reads the stored data.
        typeText(form->noteBox()->lineEdit(), QStringLiteral("Zoë Ω 東京"));
    }
    // The next start shows what was typed: nothing became '?'.
    auto again = open();
    EXPECT_EQ(again->view()->noteEdit()->text(), QStringLiteral("Zoë Ω 東京"));
}

TEST_F(MainWindow, selectingASlotStoresItAndMarksItsButton)
{
    auto form = open();
    // The click stores the slot at once, while the window is still open, and moves the red mark:
    // the button left behind turns navy.
    form->findChild<QToolButton *>(QStringLiteral("CatalogCMD"))->click();
    EXPECT_EQ(stored().whichEnvelope, 3);
    EXPECT_EQ(form->envelopes().currentSlot(), 3);
    EXPECT_TRUE(form->findChild<QToolButton *>(QStringLiteral("CatalogCMD"))->styleSheet().contains(u"red"));
    EXPECT_TRUE(form->findChild<QToolButton *>(QStringLiteral("BusinessCMD"))->styleSheet().contains(u"navy"));
    EXPECT_EQ(form->findChild<QToolButton *>(QStringLiteral("CatalogCMD"))->text(), QStringLiteral(" Catalog "));
}

TEST_F(MainWindow, withPrinterSettingsFeedSelectingASlotWithoutItsFileWarnsAndStillSelects)
{
    dir.write(QStringLiteral("Envelopia/envelopia.ini"), "[ENVELOPE FEED]\nEnvelopeFeed=11\n");
    // The file's presence is enough when a slot is selected: this content is just a word, and slot
    // 1 is accepted without a question. Slot 2 has no such file, but the warning doesn't undo the
    // selection, which is stored as well.
    dir.write(QStringLiteral("Envelopia/PrnDrv1.dat"), "stored");
    auto form = open();
    dialogs.requests.clear();
    form->findChild<QToolButton *>(QStringLiteral("BusinessCMD"))->click();
    EXPECT_TRUE(dialogs.requests.isEmpty()) << "slot 1 has its file";
    form->findChild<QToolButton *>(QStringLiteral("PersonalCMD"))->click();
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_TRUE(dialogs.requests[0].text.contains(QStringLiteral("No configuration file exists for this envelope")));
    EXPECT_EQ(dialogs.requests[0].helpTopic, 72);
    EXPECT_EQ(form->envelopes().currentSlot(), 2);
    EXPECT_EQ(stored().whichEnvelope, 2);
}

TEST_F(MainWindow, aPickedListAsksForThePrinterBeforeTheEnvelopeIsPreparedTheWholeBookAfter)
{
    // The printer-settings feed without the envelope's settings file: the
    // preparation warns and stops.
    dir.write(QStringLiteral("Envelopia/envelopia.ini"),
              "[ENVELOPE FEED]\nEnvelopeFeed=11\n[PREFERENCES]\nConfirm Envelope Print=1\n[WHICH ENVELOPE]\nWHICH ENVELOPE=2\n");
    auto form = open();
    struct Case { bool picked; QStringList order; };
    for (const Case &c : {Case{true, {"Use ", "No configuration file"}}, Case{false, {"No configuration file"}}}) {
        dialogs.requests.clear();
        // One Ok is queued for each question expected. With a picked list the printer question
        // comes first and the preparation fails after it. With the whole book the preparation
        // fails first, so the printer question isn't reached.
        for (qsizetype i = 0; i < c.order.size(); ++i)
            dialogs.answerWith({DialogAnswer::Ok});
        form->printAddressList({{"Mary Smith", "1 Elm St"}}, c.picked);
        // Other requests are passed over, since what counts is the order of these two. Both cases
        // end at the missing settings file, so no job begins.
        QStringList seen;
        for (const DialogRequest &request : dialogs.requests) {
            if (request.text.startsWith(QStringLiteral("Use ")))
                seen << QStringLiteral("Use ");
            if (request.text.contains(QStringLiteral("No configuration file")))
                seen << QStringLiteral("No configuration file");
        }
        EXPECT_EQ(seen, c.order) << "picked " << c.picked;
        EXPECT_TRUE(canvas.callsOf(CanvasCall::BeginDoc).isEmpty());
    }
}

TEST_F(MainWindow, aStoredFeedCodeAbove11PlacesNothingUntilTheFeedWindowShowsIt)
{
    // Both codes count as a chosen feed, so printing goes ahead without the feed window, yet the
    // placement has no rule for them and leaves the record alone.
    for (const char *code : {"12", "200"}) {
        dir.write(QStringLiteral("Envelopia/envelopia.ini"),
                  QByteArray("[ENVELOPE FEED]\nEnvelopeFeed=") + code + "\n[PREFERENCES]\nConfirm Envelope Print=0\n");
        auto form = open();
        form->view()->addressMemo()->setPlainText(QStringLiteral("Mary Smith"));
        form->PrintCMDClick();
        // Feed 10 would print portrait; the copied record keeps the slot's landscape.
        ASSERT_FALSE(canvas.callsOf(CanvasCall::BeginDoc).isEmpty()) << code;
        // last(), because the canvas still holds the calls of the first pass during the second.
        EXPECT_EQ(canvas.callsOf(CanvasCall::BeginDoc).last().orientation, PageOrientation::Landscape) << code;
        EXPECT_EQ(stored().envelopeFeed, QString::fromLatin1(code).toInt());
    }
}

TEST_F(MainWindow, everyItemAndTheEnvelopeHaveTheirPopupMenuWithTheirMoveItems)
{
    auto form = open();
    EnvelopeView *view = form->view();
    struct Popup {
        QWidget *owner;
        const char *menu;
        QStringList items;
    };
    const Popup popups[] = {
        {view->addressMemo(), "mnuAddress", {"&Select Another Address", "&Move Address"}},
        {view->returnMemo(), "mnuReturn", {"&Return Address Font", "&Move Return Address"}},
        {view->logoPanel(), "mnuLogo", {"&Resize Logo", "&Move Logo"}},
        {view->noteEdit(), "mnuNote", {"&Note Font", "&Move Note"}},
        {view->barcode(), "mnuBarcode", {"&Move Barcode"}},
        {view, "mnuEnvelope", {"&Revert to Default Positioning", "&Outline Text Areas"}},
    };
    for (const Popup &p : popups) {
        auto *menu = form->findChild<QMenu *>(QLatin1String(p.menu));
        ASSERT_NE(menu, nullptr) << p.menu;
        QStringList captions;
        for (const QAction *a : menu->actions())
            captions << a->text();
        for (const QString &item : p.items)
            EXPECT_TRUE(captions.contains(item)) << p.menu << " lacks " << qPrintable(item);
        // Reverting moves everything on the envelope, so the item belongs to the envelope's own
        // menu and has to be missing from the menus of the single items.
        EXPECT_EQ(captions.contains(QStringLiteral("&Revert to Default Positioning")), p.owner == view) << p.menu;

        // A text box gets the click on its viewport, as from the mouse.
        auto *scrolled = qobject_cast<QAbstractScrollArea *>(p.owner);
        QWidget *target = scrolled ? scrolled->viewport() : p.owner;
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(1, 1), target->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(target, &rightClick);
        // sendEvent() returns once the event is handled, so a visible menu here means that it was
        // opened without blocking. A menu run with exec() would hold the test at the line before.
        EXPECT_TRUE(menu->isVisible()) << p.menu << " opens on a right click";
        menu->hide();
    }

    // The Move menu's and the envelope pop-up's outline items share one tick.
    QAction *fromMenu = form->action(QStringLiteral("OutlineTextAreas1"));
    QAction *fromPopup = form->action(QStringLiteral("OutlineTextAreas2"));
    // One item is triggered from each side and the other one's tick is read each time, so a link
    // that works in one direction alone shows.
    fromMenu->trigger();
    EXPECT_TRUE(view->outlined());
    EXPECT_TRUE(fromPopup->isChecked());
    fromPopup->trigger();
    EXPECT_FALSE(view->outlined());
    EXPECT_FALSE(fromMenu->isChecked());
}

TEST_F(MainWindow, aStoredSlotOutsideOneToFourSelectsNothing)
{
    // Slot 7 isn't brought into the range 1 to 4: the current slot becomes 0, no button is marked,
    // and current() still hands back a record, with a length of 0.
    dir.write(QStringLiteral("Envelopia/envelopia.ini"), "[WHICH ENVELOPE]\nWHICH ENVELOPE=7\n");
    auto form = open();
    EXPECT_EQ(form->envelopes().currentSlot(), 0);
    EXPECT_EQ(form->envelopes().current().EnvLength, 0.0f);
    for (const char *name : {"BusinessCMD", "PersonalCMD", "CatalogCMD", "CardCMD"})
        EXPECT_FALSE(form->findChild<QToolButton *>(QLatin1String(name))->styleSheet().contains(u"red")) << name;
}

TEST_F(MainWindow, droppingSeveralFilesUsesTheFirst)
{
    auto form = open();
    // The ending in capitals is taken as a book too. The second file is just as real, so using the
    // last file instead of the first would show in the stored name.
    const QString book = dir.write(QStringLiteral("Club.ADD"), QByteArray(410, '\0'));
    const QString other = dir.write(QStringLiteral("Other.add"), QByteArray(410, '\0'));
    form->handleDroppedFiles({book, other});
    EXPECT_EQ(stored().addressFileName, book);
    EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral("Address Book:  Club")));

    const QString letter = dir.write(QStringLiteral("letter.txt"), "Dear Mary");
    // Here the letter comes first, so the book behind it is ignored. The single request also shows
    // that opening the window and dropping the books asked nothing.
    form->handleDroppedFiles({letter, book});
    ASSERT_EQ(dialogs.requests.size(), 1) << "a lower-case .txt goes to the letter writer";
    EXPECT_EQ(dialogs.requests[0].heading, QStringLiteral("libpenwright.so or libquillworks.so"));
}

TEST_F(MainWindow, pasteTakesTheClipboardAndItsBarcode)
{
    auto form = open();
    QGuiApplication::clipboard()->setText(QStringLiteral("Mary Smith\n1212 Elm St\nSpringfield, IL 62704-1234"));
    form->PasteCMDClick();
    EXPECT_EQ(form->view()->addressMemo()->toPlainText(),
              QStringLiteral("Mary Smith\n1212 Elm St\nSpringfield, IL 62704-1234"));
    // The bar code holds the ZIP+4, 62704-1234, and two more digits, 12, which match the end of
    // the house number 1212. Clearing the address has to empty it too, or the bar code of an
    // address that is gone would stay on the envelope.
    EXPECT_EQ(form->view()->barcode()->data(), QStringLiteral("62704-123412"));
    form->ClearCMDClick();
    EXPECT_EQ(form->view()->addressMemo()->toPlainText(), QString());
    EXPECT_EQ(form->view()->barcode()->data(), QString());
}

TEST_F(MainWindow, caseCommandsAndPrefixChangeTheAddress)
{
    auto form = open();
    QTextEdit *memo = form->view()->addressMemo();
    memo->setPlainText(QStringLiteral("MARY SMITH\n1212 ELM ST\nSPRINGFIELD"));
    form->action(QStringLiteral("SetAddresstoMixedCase1"))->trigger();
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Mary Smith\n1212 Elm St\nSpringfield"));
    form->action(QStringLiteral("SetAddresstoAllCaps1"))->trigger();
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("MARY SMITH\n1212 ELM ST\nSPRINGFIELD"));

    // "Add Prefix" shows the list and hides it again; Enter puts the chosen
    // prefix in front of the first line.
    auto *titles = form->findChild<QListWidget *>(QStringLiteral("lbTitles"));
    ASSERT_NE(titles, nullptr);
    // The action is a toggle: shown, hidden, shown again. The third trigger is needed because
    // Enter has to reach a list that is open.
    form->action(QStringLiteral("AddPrefix1"))->trigger();
    EXPECT_TRUE(titles->isVisible());
    form->action(QStringLiteral("AddPrefix1"))->trigger();
    EXPECT_FALSE(titles->isVisible());
    form->action(QStringLiteral("AddPrefix1"))->trigger();
    titles->setCurrentItem(titles->findItems(QStringLiteral("Dr"), Qt::MatchExactly).value(0));
    QTest::keyClick(titles, Qt::Key_Return);
    // The prefix goes in with a space after it and keeps its own case, though the address was set
    // to capitals before.
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Dr MARY SMITH\n1212 ELM ST\nSPRINGFIELD"));
    EXPECT_FALSE(titles->isVisible());
}

TEST_F(MainWindow, togglesAreStoredAtOnceAndShareTheirTick)
{
    auto form = open();
    // One of three actions for the same flag is triggered. The stored flag has to change while the
    // window is still open, and the ticks of all three have to follow, or the menus would disagree
    // about the setting.
    form->action(QStringLiteral("ShiftForLogo2"))->trigger();
    EXPECT_FALSE(stored().flag(ConfigFlag::ShiftReturnAddressForLogo));
    for (const char *name : {"ShiftForLogo1", "ShiftForLogo2", "ShiftForLogo3"})
        EXPECT_FALSE(form->action(QLatin1String(name))->isChecked()) << name;

    form->action(QStringLiteral("RestoreDefaultPositions1"))->trigger();
    EXPECT_TRUE(stored().flag(ConfigFlag::ShiftReturnAddressForLogo)) << "default positions turn the shift on";

    // The caption names what a click will do next, not the present state: once addresses are
    // centred it offers Left, so it has to change with the flag. One action is triggered and the
    // other one's caption is read.
    EXPECT_EQ(form->action(QStringLiteral("CenterJustifyAddress1"))->text(), QStringLiteral("Center &Justify Address"));
    form->action(QStringLiteral("CenterJustifyAddress2"))->trigger();
    EXPECT_TRUE(stored().flag(ConfigFlag::CenterJustifyAddress));
    EXPECT_EQ(form->action(QStringLiteral("CenterJustifyAddress1"))->text(), QStringLiteral("Left &Justify Address"));

    EXPECT_TRUE(form->hintsShown());
    form->action(QStringLiteral("ShowScreenHints1"))->trigger();
    EXPECT_FALSE(form->hintsShown());
    EXPECT_FALSE(stored().flag(ConfigFlag::ShowHints));

    form->action(QStringLiteral("MetricSizes1"))->trigger();
    EXPECT_TRUE(stored().flag(ConfigFlag::MetricMode));
    // Slot 1 stays current but takes the metric record, DL with a length of 8.66, at once.
    // Starting a card file is hidden in this mode, while the address, labels and writing buttons
    // stay usable.
    EXPECT_EQ(form->envelopes().current().EnvLength, 8.66f);
    EXPECT_EQ(form->findChild<QToolButton *>(QStringLiteral("BusinessCMD"))->text(), QStringLiteral(" DL "));
    EXPECT_FALSE(form->action(QStringLiteral("StartCardFile1"))->isVisible());
    EXPECT_TRUE(form->findChild<QPushButton *>(QStringLiteral("AddressCMD"))->isEnabled());
    EXPECT_TRUE(form->findChild<QPushButton *>(QStringLiteral("LabelsCMD"))->isEnabled());
    EXPECT_TRUE(form->findChild<QPushButton *>(QStringLiteral("WriteCMD"))->isEnabled());
}

TEST_F(MainWindow, fontOfAnItemComesFromTheFontDialog)
{
    auto form = open();
    dialogs.fontAnswer = TFontSpec{QStringLiteral("Liberation Serif"), 16, TFontSpec::Italic, 0x0000FF};
    form->action(QStringLiteral("AddressFont1"))->trigger();
    ASSERT_EQ(dialogs.fontsAsked.size(), 1);
    // 14 is the address size a Business envelope starts with, so the dialog opened with the slot's
    // own font.
    EXPECT_EQ(dialogs.fontsAsked[0].Size, 14) << "preset with the item's font";
    EXPECT_EQ(form->envelopes().slot(1).AddressFont, *dialogs.fontAnswer);
    // A second EnvelopeData on the same folder reads the data file itself, so the new font can't
    // come from the window's memory. The window is still open, which shows that the font is saved
    // at once and not at the close.
    EnvelopeData reread(folders.dataFolder, dialogs);
    reread.ApplyMode(false);
    EXPECT_EQ(reread.slot(1).AddressFont.Name, QStringLiteral("Liberation Serif")) << "saved to the data file";
}

TEST_F(MainWindow, noteListEditorSavesAndTheNoteBoxFollows)
{
    auto form = open();
    QTimer::singleShot(0, [] {
        auto *editor = qobject_cast<TEditNotesForm *>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->windowTitle(), QStringLiteral("Edit Note List"));
        editor->findChild<QPlainTextEdit *>(QStringLiteral("Memo1"))->setPlainText(QStringLiteral("NONE\n  HAND DELIVER  "));
        editor->SaveCMDClick();
    });
    form->action(QStringLiteral("NoteList1"))->trigger();
    // The spaces around the note are kept, in the file and in the box. Each line ends in CR LF,
    // the last one too, although the editor's text has plain \n and none at its end.
    EXPECT_EQ(dir.read(QStringLiteral("Envelopia/NOTELIST.TXT")), QByteArray("NONE\r\n  HAND DELIVER  \r\n"));
    EXPECT_EQ(form->noteBox()->count(), 2);
    EXPECT_EQ(form->noteBox()->itemText(1), QStringLiteral("  HAND DELIVER  "));
}

TEST_F(MainWindow, aPrefixListSavedInEitherWindowShowsInBoth)
{
    auto form = open();
    // Saved from the main window's editor: the address book window has it.
    QTimer::singleShot(0, [] {
        auto *editor = qobject_cast<TEditNotesForm *>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        editor->findChild<QPlainTextEdit *>(QStringLiteral("Memo1"))->setPlainText(QStringLiteral("Dr.\nProf."));
        editor->SaveCMDClick();
    });
    form->action(QStringLiteral("PrefixList1"))->trigger();
    // The two windows have separate pop-ups for one stored list, so a save from either editor has
    // to reach the other window as well. Both directions are tried, since a link from the main
    // window to the address book alone would pass this half.
    EXPECT_EQ(form->addressBook()->prefixPopup()->prefixes(), (QStringList{"Dr.", "Prof."}));

    // Saved from the address book window's editor: the main window has it.
    QTimer::singleShot(0, [] {
        auto *editor = qobject_cast<TEditNotesForm *>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        editor->findChild<QPlainTextEdit *>(QStringLiteral("Memo1"))->setPlainText(QStringLiteral("Sra."));
        editor->SaveCMDClick();
    });
    form->addressBook()->EditPrefixList();
    EXPECT_EQ(form->prefixPopup()->prefixes(), QStringList{"Sra."});
    EXPECT_EQ(dir.read(QStringLiteral("Envelopia/TITLES.TXT")), QByteArray("Sra.\r\n"));
}

TEST_F(MainWindow, theNoteDropDownIsAsWideAsItsLongestNote)
{
    auto form = open();
    const QString longest = QStringLiteral("PLEASE DELIVER TO THE BACK DOOR OF THE WORKSHOP");
    // Saved through the shared lists without any editor: the box follows the list itself, which
    // the count of 2 confirms before the width is measured.
    ContentLists::shared(context).save(EditedList::Notes, {QStringLiteral("AIR MAIL"), longest});
    ASSERT_EQ(form->noteBox()->count(), 2);
    QAbstractItemView *list = form->noteBox()->view();
    // The drop-down's minimum width has to hold the longest entry, measured in the list's own
    // font, or long notes would be cut.
    EXPECT_GE(list->minimumWidth(), list->fontMetrics().horizontalAdvance(longest));
}

TEST_F(MainWindow, aNoteListTypedButNotSavedIsAskedAboutBeforeTheWindowGoes)
{
    auto form = open();
    // Put back at the start of each pass, because the Yes case overwrites the file.
    const QByteArray before = dir.read(QStringLiteral("Envelopia/NOTELIST.TXT"));
    struct Case {
        const char *name;
        DialogAnswer answer;
        bool asked;
        bool saved;
    };
    // Escape asks; Exit Without Saving is an answer of its own.
    for (const Case &c : {Case{"Escape, Cancel then No", DialogAnswer::Cancel, true, false},
                          Case{"Escape, Yes", DialogAnswer::Yes, true, true},
                          Case{"Exit Without Saving", DialogAnswer::Cancel, false, false}}) {
        SCOPED_TRACE(c.name);
        dir.write(QStringLiteral("Envelopia/NOTELIST.TXT"), before);
        dialogs.requests.clear();
        // Tells whether the first Escape left the editor open. Cancel does, so stayed is true and
        // a second Escape, answered No, closes the editor unsaved. Yes saves and closes at the
        // first Escape. Without the second Escape the modal editor would stay open and trigger()
        // below would not return.
        bool stayed = false;
        QTimer::singleShot(0, [&] {
            auto *editor = qobject_cast<TEditNotesForm *>(QApplication::activeModalWidget());
            ASSERT_NE(editor, nullptr);
            auto *memo = editor->findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
            memo->setPlainText(QStringLiteral("FRAGILE"));
            if (QLatin1String(c.name) == QLatin1String("Exit Without Saving")) {
                // This button asks nothing, so the case's Cancel isn't queued, where it would wait
                // for a question that doesn't come.
                editor->findChild<QPushButton *>(QStringLiteral("ExitCMD"))->click();
                return;
            }
            dialogs.answerWith({c.answer});
            QTest::keyClick(memo, Qt::Key_Escape);
            stayed = editor->isVisible();
            if (stayed) {
                dialogs.answerWith({DialogAnswer::No});
                QTest::keyClick(memo, Qt::Key_Escape);
            }
        });
        form->action(QStringLiteral("NoteList1"))->trigger();
        EXPECT_EQ(dialogs.requests.isEmpty(), !c.asked);
        EXPECT_EQ(stayed, c.answer == DialogAnswer::Cancel && c.asked);
        EXPECT_EQ(dir.read(QStringLiteral("Envelopia/NOTELIST.TXT")) == QByteArray("FRAGILE\r\n"), c.saved);
    }
}

TEST_F(MainWindow, defaultPrinterIsUsedWhileTheProgramRunsAndPrnInitIsWritten)
{
    dir.write(QStringLiteral("Envelopia/envelopia.ini"),
              "[ENVELOPE FEED]\nEnvelopeFeed=6\n[PRINTER]\nDefault Printer=Envelope Inkjet\n");
    // Declared outside the block because the form works with this object by pointer, so it has to
    // live longer than the form.
    FakePrinters printers;
    {
        // Made directly rather than through open(), so that the fake printers can be passed in.
        // Office Laser is current at first, and the form switches to the stored default by itself.
        TMainForm form(context, &canvas, &printers);
        form.show();
        EXPECT_EQ(printers.current, QStringLiteral("Envelope Inkjet"));
        EXPECT_TRUE(QFile::exists(folders.dataFile(QStringLiteral("PrnInit.dat"))));
        form.close();
        EXPECT_EQ(printers.current, QStringLiteral("Office Laser")) << "the printer current before comes back";
    }
}

TEST_F(MainWindow, choosingNoPrinterInTheDefaultPrinterWindowUsesTheCurrentOne)
{
    dir.write(QStringLiteral("Envelopia/envelopia.ini"), "[PRINTER]\nDefault Printer=Envelope Inkjet\n");
    FakePrinters printers;
    TMainForm form(context, &canvas, &printers);
    form.show();
    dialogs.answerWith({DialogAnswer::Yes});
    QTimer::singleShot(0, [] {
        auto *window = qobject_cast<TDefPrinterForm *>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->list()->count(), 2);
        // Accepted with no row chosen, which brings up the question about using the current
        // printer. The Yes queued above answers it.
        window->AcceptClick();
    });
    form.action(QStringLiteral("EnvelopiaDefaultPrinter1"))->trigger();
    EXPECT_EQ(dialogs.requests.value(0).heading, QStringLiteral("Current Printer"));
    EXPECT_TRUE(dialogs.requests.value(0).text.contains(QStringLiteral("Envelope Inkjet")));
    EXPECT_EQ(stored().defaultPrinter, QString());
    // The paper source is reset together with the printer. -10000 is the value that applies no
    // source at the next start.
    EXPECT_EQ(stored().defaultPaperSource, -10000);
}

TEST_F(MainWindow, storedPaperSourceIsAppliedAtStart)
{
    // -10000 chooses no source, and 0 is the first entry of the printer's list. 258 is cut to one
    // byte, 258 - 256 = 2, and so picks the entry at index 2.
    for (const auto &[stored, expected] : {std::pair{"-10000", ""}, {"0", "tray-1"}, {"258", "to-tray-2"}}) {
        dir.write(QStringLiteral("Envelopia/envelopia.ini"),
                  QByteArray("[PRINTER]\nDefault Paper Source=") + stored + "\n");
        FakePrinters printers;
        // Placed at index 2, ahead of the entry that stood there, so that the cut value finds a
        // source of its own.
        printers.sources.insert(2, {"to-tray-2", "Tray 2"});
        TMainForm form(context, &canvas, &printers);
        form.show();
        EXPECT_EQ(printers.chosenSource, QLatin1String(expected)) << stored << " (taken as one byte)";
    }
}

TEST_F(MainWindow, paperSourceWindowStoresTheChoice)
{
    FakePrinters printers;
    TMainForm form(context, &canvas, &printers);
    form.show();
    QTimer::singleShot(0, [] {
        auto *window = qobject_cast<TPaperSourceForm *>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->sources()->count(), 3);
        // The choice is stored as an index into the printer's list: 2 is the third source,
        // envelope.
        window->chooseSource(2);
        window->CloseClick();
    });
    form.action(QStringLiteral("PrinterPaperSource1"))->trigger();
    EXPECT_EQ(printers.chosenSource, QStringLiteral("envelope"));
    EXPECT_EQ(stored().defaultPaperSource, 2);

    // With no sources the command answers with a message and opens no window, so no callback is
    // queued this time.
    printers.sources.clear();
    form.action(QStringLiteral("PrinterPaperSource1"))->trigger();
    EXPECT_EQ(dialogs.requests.value(0).text, QStringLiteral("Unable to get paper source information from printer driver"));
}

TEST_F(MainWindow, printerEnvelopeSettingsAreChosenStoredAndPutInForceForThePrint)
{
    FakePrinters printers;
    TMainForm form(context, &canvas, &printers);
    form.show();
    form.view()->addressMemo()->setPlainText(QStringLiteral("Mary Smith"));

    // Choosing the printer's own settings: the explanation, then the
    // envelope rows; the Business row takes the envelope printer's settings.
    printers.current = QStringLiteral("Envelope Inkjet");
    printers.settings[printers.current].setValue(PrinterSettingsBlock::PageSize, QStringLiteral("Comm10E"));
    QTimer::singleShot(0, [this] {
        auto *feed = qobject_cast<TEnvFeedForm *>(QApplication::activeModalWidget());
        ASSERT_NE(feed, nullptr);
        // Queued before UsePrinterSettingsClick() opens the second window from inside the first
        // one's event loop. That call doesn't return until this inner callback has closed the size
        // window.
        QTimer::singleShot(0, [this] {
            auto *sizes = qobject_cast<TPaperSizeForm *>(QApplication::activeModalWidget());
            ASSERT_NE(sizes, nullptr);
            EXPECT_EQ(sizes->windowTitle(), QStringLiteral("Printer Envelope Settings"));
            // The small row buttons carry the envelope's caption and picture.
            for (const char *name : {"BusinessCMD", "PersonalCMD", "CatalogCMD", "CardCMD"}) {
                auto *small = sizes->findChild<QPushButton *>(QLatin1String(name));
                ASSERT_NE(small, nullptr) << name;
                EXPECT_FALSE(small->text().isEmpty()) << name;
                EXPECT_FALSE(small->icon().isNull()) << name;
            }
            // Accepting too early gives a message and leaves the window open, so the test can go
            // on: it stores the settings for row 1 and accepts again, this time with a Yes ready
            // for the question.
            sizes->AcceptClick(); // nothing stored yet
            EXPECT_EQ(dialogs.requests.last().heading, QStringLiteral("Printer driver commands"));
            sizes->rowClicked(1);
            dialogs.answerWith({DialogAnswer::Yes});
            sizes->AcceptClick();
        });
        dialogs.answerWith({DialogAnswer::Yes});
        feed->UsePrinterSettingsClick();
    });
    form.openFeedMethods();
    EXPECT_TRUE(QFile::exists(folders.dataFile(QStringLiteral("PrnDrv1.dat"))));
    // Code 11 is the feed that uses the printer's own settings. From here on a slot needs its
    // settings file before it can print.
    EXPECT_EQ(stored().envelopeFeed, 11);
    EXPECT_TRUE(dialogs.requests.last().text.contains(QStringLiteral("The Business envelope")));

    // Printing: the stored settings are in force for the job, the start-up
    // ones afterwards.
    printers.current = QStringLiteral("Office Laser");
    // Emptied so that the list holds the switches made for the print alone.
    printers.madeCurrent.clear();
    form.PrintCMDClick();
    EXPECT_EQ(canvas.documentsEnded(), 1);
    EXPECT_EQ(printers.madeCurrent, (QStringList{"Envelope Inkjet", "Office Laser"}))
        << "the envelope's printer for the job, then the start-up printer";
    EXPECT_EQ(printers.current, QStringLiteral("Office Laser")) << "the start-up printer is current again";
    EXPECT_EQ(printers.settings[QStringLiteral("Envelope Inkjet")].value(PrinterSettingsBlock::PageSize),
              QStringLiteral("Comm10E"));

    // A slot without stored settings prints nothing and says why.
    form.SelectSlot(2);
    dialogs.requests.clear();
    form.PrintCMDClick();
    EXPECT_EQ(canvas.documentsEnded(), 1);
    ASSERT_FALSE(dialogs.requests.isEmpty());
    EXPECT_TRUE(dialogs.requests.last().text.startsWith(QStringLiteral("Envelopia is configured to use the printer's")));
    EXPECT_EQ(dialogs.requests.last().helpTopic, 72);
}
