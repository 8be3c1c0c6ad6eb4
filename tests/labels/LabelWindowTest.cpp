// The label window: its drawings, the sheet it fills, and its commands with
// the dialog seam answering and labels printed on the recording canvas.
#include "addressbook/AddressBookFile.h"
#include "addressbook/ui/NoDBFform.h"
#include "envelope/ui/MainForm.h"
#include "labels/LabelData.h"
#include "labels/LabelFit.h"
#include "labels/LabelSheetAssignment.h"
#include "labels/LabelViewGeometry.h"
#include "labels/ui/ChoozLabelForm.h"
#include "labels/ui/LabelLayoutListForm.h"
#include "labels/ui/LabelTypeButtons.h"
#include "labels/ui/LabelView.h"
#include "labels/ui/LabelWindows.h"
#include "labels/ui/SheetMiniatureView.h"
#include "platform/QtPrintCanvas.h"
#include "printing/ui/PrintPreviewWindow.h"
#include "platform/ui/StretchMove.h"
#include "support/CaptionChecks.h"
#include "support/PdfProbe.h"
#include "support/AddressFixtures.h"
#include "labels/LabelPrinter.h"
#include "printing/PrintJobs.h"
#include "labels/LabelPrintSetup.h"
#include "support/MainWindowFixture.h"
#include "support/OverflowAnswers.h"
#include "support/Screenshots.h"
#include "support/WhenModal.h"
#include "support/MenuBarChecks.h"

#include <QCheckBox>
#include <QSet>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QSpinBox>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace envelopia;
using namespace envelopia::test;

// Tests the window's arithmetic without opening one: the small sheet, the scale that fits a label
// into the view, the size caption and the sheets needed for a list.
TEST(LabelViewGeometry, theMiniatureTheScaleTheCaptionAndThePrintAllCounts)
{
    TLabelSettings r;
    r.Columns = 3;
    r.Rows = 10;
    r.LabelWidth = 2.625f;
    r.LabelHeight = 1.0f;
    r.SheetLeft = 0.16875f;
    r.SheetTop = 0.5f;
    r.GapX = 0.14625f;
    // The expected pixels match 18 to the inch: 2.625 inches give 47, the 0.14625 gap gives 3, and
    // the missing vertical gap is raised to 1 so that rows stay apart.
    const SheetMiniature sheet = sheetMiniature(r);
    ASSERT_EQ(sheet.labels.size(), 30);
    EXPECT_EQ(sheet.labels[0].size(), QSize(47, 18));
    EXPECT_EQ(sheet.labels[1].x() - sheet.labels[0].x(), 47 + 3);
    EXPECT_EQ(sheet.labels[3].y() - sheet.labels[0].y(), 18 + 1) << "a gap under a pixel counts as one";

    struct Scale { QSize area; double width, height, scale; };
    // A label smaller than its area stays at scale 1.0 and is not enlarged. In the second case the
    // label is 252 pixels wide at 96 dots an inch while the 200 pixel area leaves 190, and 100 /
    // 134 brings it to 188. In the third the height decides: 320 pixels shrink to 100.
    for (const Scale &c : {Scale{{400, 300}, 2.625, 1.0, 1.0}, Scale{{200, 300}, 2.625, 1.0, 100.0 / 134},
                           Scale{{600, 100}, 4.0, 3.333, 100.0 / 320}}) {
        const LabelViewScale fit = labelViewScale(96, c.area, c.width, c.height);
        EXPECT_DOUBLE_EQ(fit.scale, c.scale) << c.area.width();
        EXPECT_LE(fit.panel.width(), c.area.width() - 10);
        EXPECT_LE(fit.panel.height(), c.area.height());
    }
    // Inches are rounded to two places and lose trailing zeros and a leading zero, so 0.5 shows as
    // .5; millimetres keep one place, so 66.675 shows as 66.7.
    EXPECT_EQ(labelDimensionsCaption(r, false), QStringLiteral("1\" High x 2.63\" Wide"));
    r.LabelHeight = 0.5f;
    EXPECT_EQ(labelDimensionsCaption(r, false), QStringLiteral(".5\" High x 2.63\" Wide"));
    EXPECT_EQ(labelDimensionsCaption(r, true), QStringLiteral("12.7mm High x 66.7mm Wide"));

    struct Count { int entries; const char *load; };
    // The sheet count rounds up: 30 entries still fit one sheet of 30, while 61 need a third.
    for (const Count &c : {Count{45, "Load 2 sheets of labels."}, Count{30, "Load 1 label sheet."},
                           Count{10, "Load 1 label sheet."}, Count{61, "Load 3 sheets of labels."}}) {
        EXPECT_EQ(printAllQuestion(c.entries, 30, QStringLiteral("CLUB.ADD")),
                  QStringLiteral("Print all %1 addresses from CLUB.ADD?\n\r\n\r").arg(c.entries) + QLatin1String(c.load));
    }
}

// Labels are numbered from 1 but the plan is indexed from 0, so label 3 is plan()[2]. A plan entry
// is an index into the address list, and -1 marks an empty label.
TEST(LabelSheetAssignment, clicksMakeEntriesAndFillingTakesTheEmptyLabels)
{
    LabelSheetAssignment sheet(30);
    sheet.assign(3, {"Mary Smith", "1 Elm St"}, LabelAlignment::Left);
    sheet.assign(3, {"Bob Brown", "2 Oak Rd"}, LabelAlignment::Left);
    // Assigning to an occupied label adds a second entry and points the label at it; the first one
    // stays in the list.
    EXPECT_EQ(sheet.printList().count(), 2);
    EXPECT_EQ(sheet.plan()[2].entry, 1) << "label 3 holds the second";
    sheet.assign(1, {"Ann Lee"}, LabelAlignment::Left);
    const QList<int> filled = sheet.fill({"Zed Zulu", "9 Pine"}, LabelAlignment::Centred);
    // Of the 30 labels, 1 and 3 already hold addresses, which leaves 28 to fill.
    EXPECT_EQ(filled.size(), 28);
    EXPECT_FALSE(filled.contains(1));
    EXPECT_EQ(sheet.addresses().at(sheet.plan()[4].entry), (QStringList{"Zed Zulu", "9 Pine"}));
    // Filling sets the alignment for the whole sheet, including the two labels that were placed
    // with Left and kept their addresses.
    for (int n = 0; n < 30; ++n)
        EXPECT_EQ(sheet.plan()[std::size_t(n)].alignment, LabelAlignment::Centred) << n;
    sheet.clearLabel(3);
    EXPECT_EQ(sheet.plan()[2].entry, -1);

    // Filling copies the lines as one placement does: a typed line longer
    // than 40 characters and a sixth line stay whole.
    const QStringList typed = {"Residents of the Grand Lakeshore Boulevard Apt 2207", "2", "3", "4", "5",
                               "Chicago, IL 60611"};
    LabelSheetAssignment placedOnce(30);
    placedOnce.assign(1, typed, LabelAlignment::Left);
    LabelSheetAssignment filledSheet(30);
    filledSheet.fill(typed, LabelAlignment::Left);
    EXPECT_EQ(filledSheet.addresses().value(0), placedOnce.addresses().value(0));
    // value(0) of an empty list is an empty value, so the comparison above would also pass if
    // neither sheet held anything. This line shows that the long first line is really there.
    EXPECT_EQ(filledSheet.addresses().value(0).value(0), typed.first());
    // The text shown on the small sheet is cut to what the label's width allows: 8 characters at
    // 2.625 inches.
    EXPECT_EQ(labelShortText(QStringLiteral("Mary Smith and family"), 2.625), QStringLiteral("Mary Smi"));
}

namespace {

// Sets up a small address book and opens the label window through the main window's own button and
// chooser. Tests that change a stored type write it with their own LabelData before openLabels,
// because the window reads the records from disk.
class LabelWindow : public MainWindowFixture {
protected:
    LabelWindow()
    {
        writeConfig("[PREFERENCES]\nConfirm Envelope Print=0\n");
        book = folders.dataFile(QStringLiteral("CLUB.ADD"));
        // Mary is written first, but the window lists the book sorted, so Bob is the address shown
        // at the start.
        writeAddressFile(book,
                         {entry({"Mary Smith", "1212 Elm St", "Springfield, IL 62704"}),
                          entry({"Bob Brown", "9 Park Ave", "Austin, TX 78701"})},
                         AddressCaptions::defaults().list());
        // Names the book in the settings, so the main window that open() creates finds it by
        // itself.
        writeConfig("[PREFERENCES]\nConfirm Envelope Print=0\n[ADDRESS FILE]\nAddress File Name=" + book.toUtf8() + "\n");
    }
    // The main window and its label window of `type`, opened as a user does.
    TNewLabelForm *openLabels(int type)
    {
        main = open();
        windows = new LabelWindows(*main, context);
        // Must be arranged before the click: the chooser runs modally, so the click does not
        // return until something has pressed one of its buttons.
        whenModal<TChoozLabelForm>([type](TChoozLabelForm *chooser) { chooser->typeButtons()->button(type)->click(); });
        main->findChild<QPushButton *>(QStringLiteral("LabelsCMD"))->click();
        // Null when the window refused the chosen type; callers check this before going on.
        return windows->labelWindow();
    }
    // Reads the type afresh from disk, so a change that lives in the window's memory alone is not
    // taken for a stored one.
    TLabelSettings storedType(int type)
    {
        LabelData reread(folders.dataFolder, dialogs);
        reread.LoadLabelData(false);
        return reread.type(type);
    }

    QString book;
    std::unique_ptr<TMainForm> main;
    // Built on *main, so after main.reset() it must not be used until openLabels has set it again.
    LabelWindows *windows = nullptr;
};

} // namespace

// Follows the window from its first opening through coming back to the front and searching. The
// address box takes a new selection made in the address book window, but typed lines survive when
// the selection has not changed.
TEST_F(LabelWindow, opensOnceWithTheChosenTypeAndTheBooksFirstAddress)
{
    TNewLabelForm *labels = openLabels(1);
    ASSERT_NE(labels, nullptr);
    EXPECT_TRUE(labels->isVisible());
    EXPECT_EQ(labels->type(), 1);
    EXPECT_EQ(labels->miniature()->labels(), 30);
    // The same 47 x 18 pixels that sheetMiniature gives for a label of 2.625 x 1 inch.
    EXPECT_EQ(labels->miniature()->label(1)->size(), QSize(47, 18));
    EXPECT_EQ(labels->addressList()->count(), 2);
    EXPECT_EQ(labels->addressBox()->toPlainText(), QStringLiteral("Bob Brown\n9 Park Ave\nAustin, TX 78701"))
        << "the first entry of the sorted book";
    EXPECT_EQ(labels->dimensionsCaption()->text(), QStringLiteral("1\" High x 2.63\" Wide"));
    labels->assignLabel(1);
    labels->assignLabel(2);
    labels->resize(760, 560);
    QCoreApplication::processEvents();
    keepScreenshot(labels->grab().toImage(), "label-window.png");

    // No handler waits for a chooser this time, so one that opened here would find nobody to
    // answer it.
    main->findChild<QPushButton *>(QStringLiteral("LabelsCMD"))->click();
    EXPECT_EQ(windows->labelWindow(), labels) << "at most one label window; no chooser the second time";

    // Another entry chosen in the address book window shows on activation.
    main->addressBook()->selectRow(1);
    // Hiding and showing stands in for the user leaving the window and coming back. Row 1 is the
    // second entry of the sorted book, which is Mary.
    labels->hide();
    labels->show();
    EXPECT_TRUE(labels->addressBox()->toPlainText().startsWith(QStringLiteral("Mary Smith")));

    // Typed lines stay when the window only comes back to the front.
    const QString typed = QStringLiteral("Typed Person\n3 Typed Road\nTyped City");
    labels->addressBox()->setPlainText(typed);
    labels->hide();
    labels->show();
    EXPECT_EQ(labels->addressBox()->toPlainText(), typed);

    // Typing in the search field selects the first entry starting so.
    labels->searchField()->clear();
    // The lower-case letters find "Bob Brown", so the search ignores case.
    QTest::keyClicks(labels->searchField(), QStringLiteral("bo"));
    EXPECT_TRUE(labels->addressBox()->toPlainText().startsWith(QStringLiteral("Bob Brown")));
}

// Checks that the window takes its size from its content: with larger text it has to grow instead
// of cutting off captions.
TEST_F(LabelWindow, growsWithALargerFontAndCutsNoCaption)
{
    // A tenth larger: the test screen (800 x 600) still holds the window, so
    // the window, not the screen, decides its size.
    const LargerFont larger(1.1);
    // The larger font is already in force when the window is built, so the first layout is
    // measured with it.
    TNewLabelForm *labels = openLabels(1);
    ASSERT_NE(labels, nullptr);
    EXPECT_GT(labels->width(), 720);
    EXPECT_GT(labels->height(), 540);
    // Comparing with an empty list makes a failure print the captions that were cut.
    EXPECT_EQ(cutCaptions(*labels), QStringList());
    keepScreenshot(labels->grab().toImage(), "labels-larger-font.png");
}

// A sheet holds 1 to 80 labels. The chooser still accepts the type; the refusal comes after it, as
// a message and no window.
TEST_F(LabelWindow, aTypeOfMoreThanEightyLabelsOrOfNoneIsRefused)
{
    LabelData labels(folders.dataFolder, dialogs);
    labels.LoadLabelData(false);
    labels.type(2).Columns = 9;
    labels.type(2).Rows = 10;
    labels.type(4).Columns = 0;
    // 9 x 10 makes 90 labels for type 2, and zero columns leave type 4 with none. Both are stored
    // first, since the window reads its own copy from disk.
    labels.SaveLabelData();
    EXPECT_EQ(openLabels(2), nullptr);
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("Too many labels/Labels are limited to 80 labels per sheet."));
    // A fresh main window for the second attempt, so nothing from the refused opening carries
    // over.
    main.reset();
    EXPECT_EQ(openLabels(4), nullptr);
    EXPECT_TRUE(dialogs.messages().last().startsWith(QStringLiteral("No labels/This label sheet has no labels.")));
}

// The paper is chosen in one window and looked for in the next, so it has to be kept outside the
// window itself.
TEST_F(LabelWindow, thePaperChosenStaysWithTheTypeAndExitClosesTheWindow)
{
    TNewLabelForm *labels = openLabels(1);
    ASSERT_NE(labels, nullptr);
    EXPECT_EQ(labels->paperSize(), 1);
    labels->action(QStringLiteral("A4labelsheet1"))->trigger();
    labels->action(QStringLiteral("Exit1"))->trigger();
    EXPECT_FALSE(labels->isVisible());
    // Closing schedules the window for deletion. The test runs no event loop of its own, so the
    // deferred delete has to be delivered by hand before labelWindow() can be empty.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(windows->labelWindow(), nullptr);
    // With the old window gone, the button asks for a type again and the chooser needs an answer.
    whenModal<TChoozLabelForm>([](TChoozLabelForm *chooser) { chooser->typeButtons()->button(1)->click(); });
    main->findChild<QPushButton *>(QStringLiteral("LabelsCMD"))->click();
    ASSERT_NE(windows->labelWindow(), nullptr);
    EXPECT_EQ(windows->labelWindow()->paperSize(), 9);
    EXPECT_TRUE(windows->labelWindow()->action(QStringLiteral("A4labelsheet1"))->isChecked());
}

// Prints one long list twice: first it is cancelled from the progress panel, then it runs to the
// end. A cancelled job has to be aborted on the canvas and not closed as a finished document.
TEST_F(LabelWindow, printingTheWholeBookShowsItsSheetsAndCancelPrintsNothing)
{
    QList<AddressRecord> many;
    // 3000 addresses at 30 to a sheet make the 100 sheets that the progress text counts. The file
    // is written before openLabels, so the window sees the long book from the start.
    for (int i = 0; i < 3000; ++i)
        many << entry({"Member", "1 Main St", "Springfield, IL 62704"});
    writeAddressFile(book, many, AddressCaptions::defaults().list());
    TNewLabelForm *labels = openLabels(1);
    ASSERT_NE(labels, nullptr);
    QString shown;
    // Runs while the job is printing: it keeps the text on show and then presses Cancel.
    whenModal<QProgressDialog>([&shown](QProgressDialog *panel) {
        shown = panel->labelText();
        panel->cancel();
    });
    dialogs.answerWith({DialogAnswer::Yes});
    labels->PrintAllClick();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Printing...  sheet "))) << qPrintable(shown);
    EXPECT_TRUE(shown.endsWith(QStringLiteral(" of 100"))) << qPrintable(shown);
    EXPECT_EQ(canvas.documentsEnded(), 0) << "a cancelled job is never finished";
    EXPECT_EQ(canvas.documentsAborted(), 1);
    EXPECT_EQ(dialogs.requests.last().heading, QStringLiteral("Printing cancelled"));

    // Not cancelled, every sheet prints as one job.
    const qsizetype pagesBefore = canvas.callsOf(CanvasCall::NewPage).size();
    dialogs.answerWith({DialogAnswer::Yes});
    labels->PrintAllClick();
    EXPECT_EQ(canvas.documentsEnded(), 1);
    // 100 sheets need 99 page changes, as the first sheet needs none. The changes made by the
    // cancelled run are subtracted, because the canvas keeps recording over both jobs.
    EXPECT_EQ(canvas.callsOf(CanvasCall::NewPage).size() - pagesBefore, 99);
}

// Drags the frame around the address and expects the stored margins to move by the same distance
// in inches.
TEST_F(LabelWindow, movingTheAddressStoresTheDragAtTheViewsScale)
{
    TNewLabelForm *labels = openLabels(3);
    ASSERT_NE(labels, nullptr);
    const TLabelSettings before = storedType(3);
    labels->startMove(TNewLabelForm::Element::Address);
    TMyStretchMove *frame = labels->mover();
    ASSERT_TRUE(frame->HasControl());
    const QPoint from(frame->width() / 2, frame->height() / 2);
    QTest::mousePress(frame, Qt::LeftButton, {}, from);
    // The frame does not follow single pixels: a drag of 50 by 2 is expected to count as 48 by 0.
    QTest::mouseMove(frame, from + QPoint(50, 2));
    QTest::mouseRelease(frame, Qt::LeftButton, {}, from + QPoint(50, 2));
    // The screen's dots per inch times the view's scale. Dividing by the resolution alone would
    // store a wrong distance whenever the label is shown reduced.
    const double pixelsPerInch = labels->view()->pixelsPerInch() * labels->view()->scale();
    EXPECT_NEAR(storedType(3).AddressLeft - before.AddressLeft, 48 / pixelsPerInch, 1e-5);
    EXPECT_NEAR(storedType(3).AddressTop - before.AddressTop, 0.0, 1e-5);

    // Default positions come back; the logo and the switches stay.
    labels->findChild<QCheckBox *>()->setChecked(!labels->working().UseLogo);
    // Taken after the logo box was flipped, so it holds the user's choice that the restore has to
    // respect.
    const TLabelSettings chosen = labels->working();
    labels->RestoreDefaultPositionsClick();
    EXPECT_EQ(storedType(3).UseLogo, chosen.UseLogo);
    EXPECT_EQ(storedType(3).LogoFile, chosen.LogoFile);
    EXPECT_EQ(storedType(3).AddressLeft, before.AddressLeft);
}

// Counts finished documents across the whole test: one for the sheet, two for the book and one for
// the test sheet. The cancelled question and the empty sheet add nothing.
TEST_F(LabelWindow, printingTheSheetTheBookAndATestSheet)
{
    TNewLabelForm *labels = openLabels(1);
    ASSERT_NE(labels, nullptr);
    labels->PrintClick();
    EXPECT_EQ(canvas.documentsEnded(), 0) << "no label holds an address yet";
    // The window shows Bob, the first entry of the sorted book, and that is the address label 2
    // receives.
    labels->assignLabel(2);
    labels->PrintClick();
    EXPECT_EQ(canvas.documentsEnded(), 1);
    EXPECT_TRUE(canvas.texts().contains(QStringLiteral("Bob Brown")));
    EXPECT_EQ(labels->statusBar()->currentMessage(), QStringLiteral("Printed 1 sheet of labels on Recording printer"));

    dialogs.answerWith({DialogAnswer::Cancel});
    labels->PrintAllClick();
    EXPECT_EQ(dialogs.requests.last().heading, QStringLiteral("Print List"));
    EXPECT_EQ(dialogs.requests.last().text,
              QStringLiteral("Print all 2 addresses from CLUB.ADD?\n\r\n\rLoad 1 label sheet."));
    EXPECT_EQ(canvas.documentsEnded(), 1) << "Cancel prints nothing";
    dialogs.answerWith({DialogAnswer::Yes});
    labels->PrintAllClick();
    EXPECT_EQ(canvas.documentsEnded(), 2);
    // Label 2 was placed above and is still in the plan until the whole book has printed.
    EXPECT_EQ(labels->sheet().plan()[1].entry, -1) << "the sheet is cleared after the book";
    // With a file set the canvas acts as a printer that writes to a file. Since labels.pdf already
    // exists, a second question about replacing it follows the first, and the status bar says
    // Saved in place of Printed.
    canvas.file = dir.write(QStringLiteral("labels.pdf"), "%PDF-1.4");
    dialogs.answerWith({DialogAnswer::Yes, DialogAnswer::Yes}); // print the list; replace the file
    labels->PrintAllClick();
    EXPECT_EQ(canvas.documentsEnded(), 3);
    EXPECT_EQ(labels->statusBar()->currentMessage(), QStringLiteral("Saved ") + *canvas.file);
    // Back to an ordinary printer, so the test sheet asks just its own question.
    canvas.file.reset();

    dialogs.answerWith({DialogAnswer::Yes});
    labels->PrintTestSheetClick();
    EXPECT_EQ(canvas.documentsEnded(), 4);
    // 3 x 10 labels. The recording covers the whole test, so this also shows that none of the
    // earlier jobs drew an outline.
    EXPECT_EQ(canvas.callsOf(CanvasCall::Rectangle).size(), 30) << "every label outlined";
}

TEST_F(LabelWindow, aReturnAddressTurnedOnShowsOnTheLabelView)
{
    TNewLabelForm *labels = openLabels(2);
    ASSERT_NE(labels, nullptr);
    // Switched off explicitly first, so the comparison does not depend on how the stored type has
    // it. Events are processed before each grab to let the view catch up.
    labels->setUsed(TNewLabelForm::Element::ReturnAddress, false);
    QApplication::processEvents();
    const QImage without = labels->view()->grab().toImage();
    labels->setUsed(TNewLabelForm::Element::ReturnAddress, true);
    QApplication::processEvents();
    const QImage with = labels->view()->grab().toImage();
    keepScreenshot(with, "label-view-return-over-address.png");
    EXPECT_NE(with, without) << "the return address is drawn where it prints";
}

// Checks the fit rules directly on records and then once through the window, where a problem is a
// warning and not a ban: No stops the job and Yes prints all the same.
TEST_F(LabelWindow, anAddressOffTheLabelIsSaidBeforeThePrintDialog)
{
    LabelData data(folders.dataFolder, dialogs);
    data.LoadLabelData(false);
    const TLabelSettings fitting = data.type(1);
    const QStringList mary{QStringLiteral("Mary Smith"), QStringLiteral("1212 Elm St")};
    QStringList tall = mary;
    // Two lines from the copied address plus 40 more give the 42 that the message names.
    for (int i = 0; i < 40; ++i)
        tall << QStringLiteral("line %1").arg(i);
    TLabelSettings below = fitting;
    // Four inches under the label's lower edge, so the address starts outside it whatever its
    // font.
    below.AddressTop = fitting.LabelHeight + 4;
    TLabelSettings returnOff = fitting;
    returnOff.UseReturn = 1;
    returnOff.ReturnLeft = -1;
    // The 4 x 1 inch type places both addresses at the same corner: with
    // its return address turned on, one prints over the other.
    TLabelSettings returnOver = data.type(2);
    returnOver.UseReturn = 1;
    TLabelSettings returnAbove = data.type(4); // the return address in the corner above the address
    returnAbove.UseReturn = 1;
    struct Case {
        const char *what;
        TLabelSettings record;
        QList<QStringList> addresses;
        const char *said; // "" when everything fits
    };
    // Each record breaks one rule at most, so a case yields either no problem or exactly one. The
    // last two both turn on the return address and differ in where the type puts it.
    const Case cases[] = {
        {"fits", fitting, {mary}, ""},
        {"the address below the label", below, {mary}, "The address starts outside the label"},
        {"forty-two lines", fitting, {mary, tall}, "The longest address has 42 lines;"},
        {"the return address left of the label", returnOff, {mary}, "The return address starts outside the label"},
        {"the return address over the address", returnOver, {mary}, "The return address prints over the delivery"},
        {"the return address above the address", returnAbove, {mary}, ""},
    };
    for (const Case &c : cases) {
        const QStringList problems = labelFitProblems(canvas, c.record, c.addresses, {QStringLiteral("Ann Sender")}, 0);
        if (!*c.said) {
            EXPECT_TRUE(problems.isEmpty()) << c.what << ": " << qPrintable(problems.join(u' '));
            continue;
        }
        // An ASSERT, because the next line reads problems[0].
        ASSERT_EQ(problems.size(), 1) << c.what;
        EXPECT_TRUE(problems[0].startsWith(QLatin1String(c.said))) << c.what << ": " << qPrintable(problems[0]);
    }

    // In the window: asked before the print dialog; No prints nothing.
    data.type(1) = below;
    ASSERT_TRUE(data.SaveLabelData());
    TNewLabelForm *labels = openLabels(1);
    ASSERT_NE(labels, nullptr);
    labels->assignLabel(1);
    // Emptied so that requests[0] is the first question PrintClick asks, and not something from
    // the opening.
    dialogs.requests.clear();
    dialogs.answerWith({DialogAnswer::No});
    labels->PrintClick();
    ASSERT_FALSE(dialogs.requests.isEmpty());
    EXPECT_EQ(dialogs.requests[0].heading, QStringLiteral("The labels will not print as shown"));
    EXPECT_EQ(canvas.documentsEnded(), 0);
    // The address is still on label 1 after the No, so the same sheet can be printed without
    // placing it again.
    dialogs.answerWith({DialogAnswer::Yes});
    labels->PrintClick();
    EXPECT_EQ(canvas.documentsEnded(), 1);
}

// Saves the design under a name, changes it and loads it back through the list window.
TEST_F(LabelWindow, layoutsOfTheTypeAreSavedAndLoadedBack)
{
    TNewLabelForm *labels = openLabels(1);
    ASSERT_NE(labels, nullptr);
    context.explainLayouts = false;
    // Queued for the question about the layout's name. The pattern accepts one letter or digit at
    // a time, the same characters isLabelLayoutName allows.
    dialogs.textAnswers << QStringLiteral("Office");
    labels->SaveLayoutClick();
    EXPECT_EQ(dialogs.textsAccepted.last(), QStringLiteral("[A-Za-z0-9]"));
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("Layout saved/Label Layout \"Office\" Saved."));
    EXPECT_TRUE(QFile::exists(folders.dataFile(QStringLiteral("Office~0~1.lbt"))));

    // Changes the design after the save, so that loading has something to undo.
    labels->setFontSize(false, 20);
    // Arranged before LoadLayoutClick, which opens the list modally. The one layout saved above
    // has to be the one name in it.
    whenModal<TLabelLayoutListForm>([](TLabelLayoutListForm *list) {
        ASSERT_EQ(list->names()->count(), 1);
        list->names()->setCurrentRow(0);
        list->LoadClick();
    });
    labels->LoadLayoutClick();
    EXPECT_NE(labels->working().AddressFont.Size, 20) << "the saved design came back";
    // Loading also writes the design to the stored type; it does not stay in the window alone.
    EXPECT_EQ(storedType(1).AddressFont.Size, labels->working().AddressFont.Size);
}

TEST_F(LabelWindow, theLabelOnScreenAndThePrintedLabelAgree)
{
    // The label window printing to a PDF file: the address box's place on
    // the view, in inches, is the address's place inside the printed label.
    const QString pdf = dir.path(QStringLiteral("label.pdf"));
    constexpr double kMargin = 0.25;
    // The quarter-inch margins set the printable area apart from the paper's edge. If the printing
    // left that offset out, the address would land a quarter inch away and miss the tolerances
    // below.
    PdfPrintCanvas printer(pdf, 600, QPageLayout::Inch, QMarginsF(kMargin, kMargin, kMargin, kMargin));
    // Builds the main window by hand and not with open(), because this test prints through its own
    // PDF canvas.
    main = std::make_unique<TMainForm>(context, &printer);
    main->show();
    windows = new LabelWindows(*main, context);
    whenModal<TChoozLabelForm>([](TChoozLabelForm *chooser) { chooser->typeButtons()->button(1)->click(); });
    windows->OpenLabelsClick();
    TNewLabelForm *labels = windows->labelWindow();
    ASSERT_NE(labels, nullptr);
    labels->startMove(TNewLabelForm::Element::Address);
    TMyStretchMove *frame = labels->mover();
    const QPoint from(frame->width() / 2, frame->height() / 2);
    QTest::mousePress(frame, Qt::LeftButton, {}, from);
    // Moves the address off its default place, so that the two sides cannot agree just by both
    // using the default.
    QTest::mouseMove(frame, from + QPoint(22, 7));
    QTest::mouseRelease(frame, Qt::LeftButton, {}, from + QPoint(22, 7));
    labels->assignLabel(4); // second row, first column
    labels->PrintClick();
    // The PDF has to be completed before its words can be read.
    ASSERT_TRUE(printer.finish());

    const double pixelsPerInch = labels->view()->pixelsPerInch() * labels->view()->scale();
    const QPoint box = labels->addressBox()->pos();
    const QPointF onScreen((box.x() + 1) / pixelsPerInch, (box.y() + 1) / pixelsPerInch);
    // Label 4 is index 3: with three labels in a row it is the first of the second row, so the
    // vertical step between rows takes part in the check.
    const QPointF label = BuildLabelPositions(labels->working()).at(3);
    const QList<PdfWord> words = pdfWords(pdf);
    const auto printed = std::find_if(words.begin(), words.end(), [](const PdfWord &w) { return w.text == "Bob"; });
    ASSERT_NE(printed, words.end());
    // PDF positions are in points, 72 to the inch. Subtracting the label's corner leaves the place
    // inside the label, which can be compared with the view. The tolerances are a few hundredths
    // of an inch.
    EXPECT_NEAR(printed->box.left() / 72.0 - label.x(), onScreen.x(), 0.06);
    EXPECT_NEAR(printed->box.top() / 72.0 - label.y(), onScreen.y(), 0.08);
}

// The text starts with the letter of the print button's shortcut. Without Alt it has to arrive as
// text, with no job started and no dialog opened.
TEST_F(LabelWindow, lettersTypedIntoTheAddressBoxNeverPressAButton)
{
    TNewLabelForm *labels = openLabels(1);
    ASSERT_NE(labels, nullptr);
    labels->activateWindow();
    labels->addressBox()->setFocus();
    labels->addressBox()->clear();
    QTest::keyClicks(labels->addressBox(), QStringLiteral("Pat Gray"));
    EXPECT_EQ(labels->addressBox()->toPlainText(), QStringLiteral("Pat Gray"));
    EXPECT_EQ(canvas.documentsEnded(), 0) << "\"P\" alone is no Alt+P";
    EXPECT_TRUE(dialogs.requests.isEmpty());
}

// Goes through two failures in one window: a logo file that cannot be read and a printer that
// refuses the job. Both end in a message, and the window has to stay usable.
TEST_F(LabelWindow, aBadLogoAndAFailingPrinterAreReportedAndTheWindowGoesOn)
{
    // Type 2's stored logo went bad: a file that is no picture.
    const QString broken = dir.write(QStringLiteral("Envelopia/Logos/BROKEN.BMP"), "not a picture at all");
    {
        LabelData data(folders.dataFolder, dialogs);
        data.LoadLabelData(false);
        data.type(2).LogoFile = broken;
        data.type(2).UseLogo = 1;
        ASSERT_TRUE(data.SaveLabelData());
    }
    TNewLabelForm *labels = openLabels(2);
    ASSERT_NE(labels, nullptr) << "the window opens; the logo is reported, not fatal";
    EXPECT_EQ(dialogs.requests.last().heading, QStringLiteral("Logo"));
    EXPECT_TRUE(dialogs.requests.last().text.startsWith(QStringLiteral("The logo picture cannot be used")));

    labels->assignLabel(1);
    // The opening already reported the logo, so the list is emptied to show that printing reports
    // it again by itself.
    dialogs.requests.clear();
    labels->PrintClick();
    ASSERT_FALSE(dialogs.requests.isEmpty());
    EXPECT_TRUE(dialogs.requests.last().text.startsWith(QStringLiteral("The logo picture cannot be used")));
    EXPECT_EQ(canvas.documentsEnded(), 0) << "nothing printed in place of the user's logo";

    // Without the logo, a printer that refuses the job is reported, and the
    // next job prints.
    labels->setUsed(TNewLabelForm::Element::Logo, false);
    // The refusal holds for one job; the one after it finds a working printer.
    canvas.failNextBegin();
    labels->action(QStringLiteral("Print1"))->trigger();
    EXPECT_EQ(dialogs.requests.last().heading, QStringLiteral("Cannot go on"));
    EXPECT_EQ(canvas.documentsEnded(), 0);
    // The failed job left label 1 placed, so the same sheet prints without being filled again.
    labels->PrintClick();
    EXPECT_EQ(canvas.documentsEnded(), 1);
    EXPECT_TRUE(labels->isVisible());
}

// Moves the mark with the arrow keys, places with Enter and empties with Delete. Moves past the
// edge are ignored and do not wrap round to the other side.
TEST_F(LabelWindow, theSheetMiniatureIsUsedFromTheKeyboard)
{
    TNewLabelForm *labels = openLabels(1);
    ASSERT_NE(labels, nullptr);
    SheetMiniatureView *sheet = labels->miniature();
    labels->activateWindow();
    // Keyboard focus takes effect in an active window, so the test waits for the activation before
    // it sets the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(labels));
    sheet->setFocus();
    ASSERT_TRUE(sheet->hasFocus()) << "the miniature takes the keyboard";
    EXPECT_EQ(sheet->label(1)->palette().color(QPalette::Window), sheet->palette().color(QPalette::Highlight))
        << "the marked label shows";

    // Right, Down: label 2 + one row of 3 columns = label 5; Enter places.
    QTest::keyClick(sheet, Qt::Key_Right);
    QTest::keyClick(sheet, Qt::Key_Down);
    EXPECT_EQ(sheet->marked(), 5);
    QTest::keyClick(sheet, Qt::Key_Return);
    EXPECT_GE(labels->sheet().plan()[4].entry, 0);
    EXPECT_FALSE(sheet->text(5).isEmpty());
    // Delete empties it; Up and Left stop at the sheet's edge.
    QTest::keyClick(sheet, Qt::Key_Delete);
    EXPECT_EQ(labels->sheet().plan()[4].entry, -1);
    // From label 5 the first Up and Left lead to 2 and then 1. The other four rounds press against
    // the corner and must change nothing.
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(sheet, Qt::Key_Up);
        QTest::keyClick(sheet, Qt::Key_Left);
    }
    EXPECT_EQ(sheet->marked(), 1);
    QTest::keyClick(sheet, Qt::Key_End);
    EXPECT_EQ(sheet->marked(), sheet->labels());
}

TEST(SheetMiniature, takesItsColoursFromThePalette)
{
    // A dark palette: an empty label is the palette's paper, a placed one a
    // shade towards its ink with the ink's colour as text, never white on
    // grey.
    SheetMiniatureView sheet;
    QPalette dark;
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Window, QColor(45, 45, 45));
    // Set before build(), so the labels are made with the dark palette in place.
    sheet.setPalette(dark);
    TLabelSettings record;
    record.Columns = 2;
    record.Rows = 2;
    record.LabelWidth = 2;
    record.LabelHeight = 1;
    sheet.build(record);
    ASSERT_EQ(sheet.labels(), 4);
    sheet.show(2, QStringLiteral("Zoe"));
    EXPECT_EQ(sheet.label(1)->palette().color(QPalette::Window), QColor(30, 30, 30));
    const QColor placed = sheet.label(2)->palette().color(QPalette::Window);
    // Base has lightness 30 and Text 230. A placed label has to lie strictly between them, so it
    // differs from an empty label and its text still shows against it.
    EXPECT_GT(placed.lightness(), 30);
    EXPECT_LT(placed.lightness(), 230);
    EXPECT_EQ(sheet.label(2)->palette().color(QPalette::WindowText), QColor(230, 230, 230));
}

// Sends the mouse events by hand, in the order a platform delivers them, then prints with several
// copies.
TEST_F(LabelWindow, aDoubleClickEmptiesTheLabelAndTheCopiesChosenArePrinted)
{
    TNewLabelForm *labels = openLabels(1);
    ASSERT_NE(labels, nullptr);
    QLabel *third = labels->miniature()->label(3);
    const QPoint at(5, 5);
    // The fifth argument is the set of buttons still held after the event, which is why a release
    // passes none.
    auto send = [&](QEvent::Type type) {
        QMouseEvent event(type, at, third->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(third, &event);
    };
    // The platform's order of a double click: press, release, press, double
    // click, release.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonPress,
                              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease})
        send(type);
    // The first click of the pair places the address and the double click takes it away. The
    // release that ends the sequence must not be taken for another click, or the label would be
    // filled again.
    EXPECT_EQ(labels->sheet().plan()[2].entry, -1);
    EXPECT_TRUE(labels->miniature()->text(3).isEmpty());
    send(QEvent::MouseButtonPress);
    send(QEvent::MouseButtonRelease);
    EXPECT_GE(labels->sheet().plan()[2].entry, 0) << "a single click after it places the address again";

    // The fixture turns this confirmation off; here it is on, so that the print dialog supplies
    // the number of copies.
    context.settings.setFlag(ConfigFlag::ConfirmEnvelopePrint, true);
    dialogs.copiesChosen = 3;
    labels->PrintClick();
    // Three copies are still one document: the canvas is told the count and the sheet is not
    // printed three times over.
    EXPECT_EQ(canvas.documentsEnded(), 1);
    EXPECT_EQ(canvas.copies(), 3) << "the job keeps the copies chosen in the print dialog";
}

// placeBarcodeInLabel takes the wanted top, the label's top and bottom, and the heights of bars
// and digits. It keeps the wanted place while both fit and otherwise moves them up.
TEST(LabelBarcodePlace, theBarsAndDigitsEndInsideTheLabel)
{
    // Label from 1.0 to 2.0 in; bars 0.125 high, digits 0.13 below them.
    struct Case { double wanted; double top; bool digits; };
    for (const Case &c : {Case{1.5, 1.5, true},              // room enough: where the design puts it
                          Case{1.8, 2.0 - 0.125 - 0.13, true}, // raised until the digits end on the label
                          Case{1.95, 2.0 - 0.125 - 0.13, true}}) {
        // Bars and digits need 0.255 inch, so the lowest place they can start is 2.0 - 0.255 =
        // 1.745. The wanted 1.5 stays as it is, while 1.8 and 1.95 are both raised to 1.745.
        const BarcodePlace place = placeBarcodeInLabel(c.wanted, 1.0, 2.0, 0.125, 0.13);
        EXPECT_DOUBLE_EQ(place.top, c.top) << c.wanted;
        EXPECT_EQ(place.digits, c.digits) << c.wanted;
    }
    // A label too low for bars and digits keeps the bars, without digits.
    const BarcodePlace low = placeBarcodeInLabel(1.0, 1.0, 1.2, 0.125, 0.13);
    // The label is 0.2 inch high and would need 0.255. The bars alone end exactly on its lower
    // edge.
    EXPECT_DOUBLE_EQ(low.top, 1.2 - 0.125);
    EXPECT_FALSE(low.digits);
}

TEST(LabelBarcodePlace, everyShippedTypeKeepsItsBarCodeOnItsLabel)
{
    // Each type's first label with a ZIP code on its last line: the bars
    // and the digits under them stay above the label's bottom edge.
    for (const BarcodeKind kind : {BarcodeKind::Postnet, BarcodeKind::IntelligentMail}) {
        for (int type = 0; type < kLabelTypeCount; ++type) {
            TLabelSettings record = defaultLabelRecords(false)[std::size_t(type)];
            // Switched on for the test, as several inch types ship with the bar code off.
            record.UseBarcode = 1;
            // A fresh canvas for each type and kind, so the bars found below belong to this label
            // alone.
            RecordingCanvas canvas;
            GoOn warning;
            LabelPrintOptions options;
            options.labelType = type;
            options.barcode = kind;
            options.imb.mailerId = QStringLiteral("123456");
            LabelJob job(canvas, warning, record, {}, options);
            SheetPlan plan{};
            plan[0].entry = 0;
            job.PrintLabelPage(plan, {{"Mary Smith", "1212 Elm St", "Springfield, IL 62704-1234"}}, true, true);
            const QPointF first = BuildLabelPositions(record).value(0);
            // The label's lower edge in device units at 600 to the inch. The printing offset is
            // subtracted because the canvas counts from the printable area and not from the
            // paper's corner.
            const double bottom = (first.y() + record.LabelHeight) * 600 - canvas.printingOffset().y();
            // Device y grows downwards, so the largest value is the lowest point on the label.
            int lowest = 0;
            for (const CanvasCall &bar : canvas.callsOf(CanvasCall::FillRect))
                lowest = std::max(lowest, bar.rect.bottom());
            for (const CanvasCall &text : canvas.callsOf(CanvasCall::TextOut)) {
                // Picks out the digits under the bars. The address line holds the ZIP code too,
                // but it has a comma after the city and is left out.
                if (text.text.contains(QLatin1String("62704")) && !text.text.contains(u',')) {
                    // The height has to be that of the font the digits were drawn with, so it is
                    // set again before measuring.
                    canvas.setFont(text.font);
                    lowest = std::max(lowest, text.point.y() + canvas.textMetrics().height);
                }
            }
            // Without this check a type that printed no bar code would pass, since zero lies above
            // any edge.
            EXPECT_GT(lowest, 0) << "type " << type << " printed its bar code";
            // Within the device unit that rounding may add.
            EXPECT_LE(lowest, bottom + 1) << "type " << type << " kind " << int(kind);
        }
    }
}

TEST_F(LabelWindow, theLabelFitsItsViewAtTheWindowsSizeAndAfterAResize)
{
    for (const int type : {5, 6}) {
        main.reset();
        TNewLabelForm *labels = openLabels(type);
        ASSERT_NE(labels, nullptr);
        // Lets the layout settle first; before that the panel and the view may not have their
        // final sizes.
        QCoreApplication::processEvents();
        const QWidget *area = labels->findChild<QWidget *>(QStringLiteral("pnlView"));
        ASSERT_NE(area, nullptr);
        keepScreenshot(labels->grab().toImage(), type == 5 ? "label-window-type5.png" : "label-window-type6.png");
        EXPECT_TRUE(area->rect().contains(labels->view()->geometry()))
            << "type " << type << ": " << labels->view()->geometry().width() << " x "
            << labels->view()->geometry().height() << " in " << area->width() << " x " << area->height();
        // Making the window smaller takes room from the panel, so the view has to choose a new
        // scale to stay inside it.
        labels->resize(labels->width() - 120, labels->height() - 80);
        QCoreApplication::processEvents();
        EXPECT_TRUE(area->rect().contains(labels->view()->geometry())) << "type " << type << " after a resize";
    }
}

// Closes windows with an empty sheet, a placed one and a printed one. The question appears when
// addresses were placed and have not been printed. In between, the deferred delete removes the
// closed window before the main window is replaced.
TEST_F(LabelWindow, closingWithAddressesPlacedAndNotPrintedAsksFirst)
{
    TNewLabelForm *labels = openLabels(1);
    ASSERT_NE(labels, nullptr);
    labels->close();
    EXPECT_FALSE(labels->isVisible()) << "an empty sheet closes without a question";
    // last() must not be called on an empty list, so an empty heading stands in when no dialog was
    // shown.
    EXPECT_NE(dialogs.requests.isEmpty() ? QString() : dialogs.requests.last().heading, QStringLiteral("Print the sheet?"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    main.reset();
    labels = openLabels(1);
    ASSERT_NE(labels, nullptr);
    labels->assignLabel(3);
    // Cancel keeps both the window and the address on label 3, and the Yes that follows prints
    // that same sheet.
    dialogs.answerWith({DialogAnswer::Cancel});
    labels->close();
    EXPECT_EQ(dialogs.requests.last().heading, QStringLiteral("Print the sheet?"));
    EXPECT_TRUE(labels->isVisible()) << "Cancel stays with the sheet";
    EXPECT_GE(labels->sheet().plan()[2].entry, 0);

    // Yes prints the sheet, then the window goes.
    dialogs.answerWith({DialogAnswer::Yes});
    labels->close();
    EXPECT_EQ(canvas.documentsEnded(), 1);
    EXPECT_FALSE(labels->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // No drops the sheet unprinted.
    main.reset();
    labels = openLabels(1);
    ASSERT_NE(labels, nullptr);
    labels->assignLabel(2);
    dialogs.answerWith({DialogAnswer::No});
    labels->close();
    EXPECT_FALSE(labels->isVisible());
    // Still the one document from the Yes above, so No printed nothing.
    EXPECT_EQ(canvas.documentsEnded(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A sheet printed already closes without a question.
    main.reset();
    labels = openLabels(1);
    ASSERT_NE(labels, nullptr);
    labels->assignLabel(1);
    labels->PrintClick();
    // Counted after the print, so questions asked by the printing itself do not matter.
    const qsizetype asked = dialogs.requests.size();
    labels->close();
    EXPECT_EQ(dialogs.requests.size(), asked);
    EXPECT_FALSE(labels->isVisible());
}

TEST_F(LabelWindow, itsMenuBarOpensMenusWithALetterEachAndCtrlPPrintsTheSheet)
{
    TNewLabelForm *labels = openLabels(1);
    ASSERT_NE(labels, nullptr);
    const QStringList letters = test::menuBarMnemonics(labels->menuBar());
    EXPECT_FALSE(letters.contains(QString()));
    // A set drops duplicates, so equal sizes mean that no two menus share a letter. Two menus with
    // the same letter would leave the key ambiguous.
    EXPECT_EQ(QSet<QString>(letters.begin(), letters.end()).size(), letters.size()) << qPrintable(letters.join(u' '));
    EXPECT_EQ(test::entriesWithoutMenu(labels->menuBar()), QStringList());
    const QList<QAction *> print = test::actionsOfKey(labels, QKeySequence(Qt::CTRL | Qt::Key_P));
    // Exactly one action may own the key: Qt treats a shortcut that two enabled actions share as
    // ambiguous and triggers neither.
    ASSERT_EQ(print.size(), 1);
    EXPECT_EQ(print[0]->objectName(), QStringLiteral("Print1"));
    const QList<QAction *> help = test::actionsOfKey(labels, QKeySequence(Qt::Key_F1));
    ASSERT_EQ(help.size(), 1);
    // The local list named `help` hides the fixture's member, hence `this->`.
    this->help.topics.clear();
    help[0]->trigger();
    EXPECT_EQ(this->help.topics, QList<int>{29});
}


// A sheet used in part: the lists start at the label chosen, the miniature
// shows the labels before it as used, and the next list starts afresh.
TEST_F(LabelWindow, printAllStartsAtTheChosenLabelOfAPartlyUsedSheet)
{
    TNewLabelForm *labels = openLabels(1);
    ASSERT_NE(labels, nullptr);
    // Starting at label 30 marks 1 to 29 as used, since they lie before it.
    labels->startAtField()->setValue(30);
    EXPECT_EQ(labels->miniature()->label(29)->text(), QStringLiteral("used"));
    EXPECT_EQ(labels->miniature()->label(30)->text(), QString());
    // text() gives the address placed on a label, while the word "used" is just what the label
    // shows. Mixing the two would make a used label look occupied.
    EXPECT_TRUE(labels->miniature()->text(1).isEmpty()) << "used is no placed address";
    labels->assignLabel(1);
    EXPECT_EQ(labels->miniature()->label(1)->text(), QStringLiteral("Bob Brow")) << "a placed label shows its address";

    dialogs.answerWith({DialogAnswer::Yes});
    labels->PrintAllClick();
    EXPECT_EQ(dialogs.requests.last().text,
              QStringLiteral("Print all 2 addresses from CLUB.ADD?\n\r\n\rLoad 2 sheets of labels, the first one used "
                             "up to label 29."));
    EXPECT_EQ(canvas.documentsEnded(), 1);
    // Two addresses, one place left on the first sheet: Bob goes on label 30 and Mary on a second
    // sheet, so there is one page change. The address placed on label 1 by hand is not part of the
    // list.
    EXPECT_EQ(canvas.callsOf(CanvasCall::NewPage).size(), 1) << "label 30, then a new sheet";
    EXPECT_EQ(labels->startAtField()->value(), 1) << "the used sheet went into the printer";
    EXPECT_EQ(labels->miniature()->label(29)->text(), QString());
}

// The preview of Print All: a 100-entry book on 30-label sheets is 4
// sheets drawn by the print engine, with page navigation and zoom; Print
// from the preview prints the very job Print All prints.
TEST_F(LabelWindow, thePreviewShowsEverySheetAndPrintsWhatPrintAllPrints)
{
    QList<AddressRecord> club;
    // The number is padded to three digits, so the names sort in the order they were made.
    for (int i = 0; i < 100; ++i)
        club << entry({qPrintable(QStringLiteral("Member %1").arg(i, 3, 10, QChar(u'0'))), "1 Main St",
                       "Springfield, IL 62704"});
    writeAddressFile(book, club, AddressCaptions::defaults().list());
    TNewLabelForm *labels = openLabels(1);
    ASSERT_NE(labels, nullptr);
    main->addressBook()->openBook(book);

    // Print All first, for the job to compare with.
    dialogs.answerWith({DialogAnswer::Yes});
    labels->PrintAllClick();
    ASSERT_EQ(canvas.documentsEnded(), 1);
    const QList<CanvasCall> printed = canvas.calls;
    // The recorded calls are copied and then emptied, so the preview's job starts at index 0 and
    // can be compared call by call. The count of finished documents goes on from 1.
    canvas.calls.clear();

    int pages = 0;
    QStringList captions;
    qsizetype inkOnFirst = 0;
    int widthAt100 = 0;
    // Runs while PreviewAllClick is still waiting on the preview, so the results are kept in
    // variables and checked after it returns.
    whenModal<PrintPreviewWindow>([&](PrintPreviewWindow *preview) {
        pages = preview->pageCount();
        captions << preview->pageCaption()->text();
        const QImage first = preview->shownPicture();
        for (int y = 0; y < first.height(); ++y) {
            // Counts the clearly dark pixels, to show that the page is drawn and not blank.
            for (int x = 0; x < first.width(); ++x)
                inkOnFirst += qGray(first.pixel(x, y)) < 128;
        }
        QTest::keyClick(preview, Qt::Key_PageDown);
        captions << preview->pageCaption()->text();
        QTest::keyClick(preview, Qt::Key_End);
        captions << preview->pageCaption()->text();
        // PageDown on the last page has to stay there, which is why the caption "Page 4 of 4" is
        // expected twice.
        QTest::keyClick(preview, Qt::Key_PageDown);
        captions << preview->pageCaption()->text();
        preview->setZoom(100);
        widthAt100 = preview->shownPicture().width();
        keepScreenshot(preview->grab().toImage(), "label-preview.png");
        // Queued just before PrintClick, which asks the same kind of question as Print All.
        dialogs.answerWith({DialogAnswer::Yes});
        preview->PrintClick();
    });
    labels->PreviewAllClick();
    EXPECT_EQ(pages, 4);
    EXPECT_EQ(captions, (QStringList{"Page 1 of 4", "Page 2 of 4", "Page 4 of 4", "Page 4 of 4"}));
    EXPECT_GT(inkOnFirst, 1000) << "the first sheet's addresses are drawn";
    EXPECT_NEAR(widthAt100, 816, 2) << "a Letter page 8.5 inches wide at 96 dots an inch";
    EXPECT_EQ(canvas.documentsEnded(), 2) << "Print from the preview printed";
    // An ASSERT, because the loop reads both lists by the same index.
    ASSERT_EQ(canvas.calls.size(), printed.size());
    for (qsizetype i = 0; i < printed.size(); ++i) {
        EXPECT_EQ(canvas.calls[i].kind, printed[i].kind) << i;
        EXPECT_EQ(canvas.calls[i].point, printed[i].point) << i;
        EXPECT_EQ(canvas.calls[i].text, printed[i].text) << i;
    }
}

namespace {

// How many pixels of two pictures of one size differ clearly in grey, both
// softened to half their size first: the screen's and the PDF reader's
// glyphs differ by a pixel here and there, a misplaced line by far more.
double differingShare(const QImage &sharpA, const QImage &sharpB)
{
    // Pictures that cannot be compared count as wholly different, so a missing or wrongly sized
    // one fails the caller's limit and does not pass as equal.
    if (sharpA.size() != sharpB.size() || sharpA.isNull())
        return 1.0;
    // Halving with smooth scaling averages neighbouring pixels, so a glyph edge that is off by one
    // pixel fades while a shifted line stays visible.
    const QImage a = sharpA.scaled(sharpA.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage b = sharpB.scaled(sharpB.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    qsizetype differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            differing += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 96;
    }
    // The share is taken over the halved picture, the one whose pixels were counted.
    return double(differing) / double(a.width() * a.height());
}

// Where the ink of a picture lies on average: a line or bar code drawn a
// few points off moves it.
QPointF inkCentre(const QImage &picture)
{
    double x = 0, y = 0, n = 0;
    for (int row = 0; row < picture.height(); ++row) {
        for (int column = 0; column < picture.width(); ++column) {
            // White weighs 0 and black 1, with greys in between, so soft glyph edges pull on the
            // centre in proportion to their darkness.
            const double ink = (255 - qGray(picture.pixel(column, row))) / 255.0;
            x += ink * column;
            y += ink * row;
            n += ink;
        }
    }
    // A blank picture has no ink to average; it gives the origin and avoids a division by zero.
    return n > 0 ? QPointF(x / n, y / n) : QPointF();
}

// Counts the pixels darker than middle grey. It guards against two blank pictures passing as
// equal.
qsizetype inkOf(const QImage &picture)
{
    qsizetype ink = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            ink += qGray(picture.pixel(x, y)) < 128;
    }
    return ink;
}

} // namespace

// The label view is the print engine's picture: a line too long for the
// label, a bar code with its digits and a logo show where and how the PDF
// prints them (a pixel comparison at the view's scale).
TEST_F(LabelWindow, theViewShowsTheLabelAsThePdfPrintsIt)
{
    struct Case {
        const char *what;
        int type;
        bool barcode;
        const char *address;
    };
    const Case cases[] = {
        {"a line too long", 1, false, "DR MAXIMILIAN ALEXANDER FITZGERALD-WORTH OF THE OLD MANOR HOUSE\n1 Elm St"},
        {"a bar code label", 3, true, "Mary Smith\n1212 Elm St\nSpringfield, IL 62704-1234"},
        {"a logo label", 1, false, "Bob Brown\n9 Park Ave\nAustin, TX 78701"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TNewLabelForm *labels = openLabels(c.type);
        ASSERT_NE(labels, nullptr);
        labels->resize(900, 700);
        // The box is ticked as a user would do it, and just when the stored type has the bar code
        // off.
        if (c.barcode && !labels->working().UseBarcode) {
            for (QCheckBox *box : labels->findChildren<QCheckBox *>()) {
                if (box->text() == QLatin1String("Barcode"))
                    box->setChecked(true);
            }
        }
        labels->addressBox()->setPlainText(QString::fromUtf8(c.address));
        QCoreApplication::processEvents();
        LabelView *view = labels->view();
        // Both pictures end up in the same 32-bit format, so their pixels are compared on equal
        // terms.
        const QImage shown = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(shown.isNull());

        // The same label printed to a PDF by the engine, read back at four
        // times the view's resolution and brought down to its size.
        const TLabelSettings record = labels->working();
        // Gives the print job the logo and return lines the window is using; otherwise the two
        // pictures would differ in content and not just in drawing.
        LabelSheetContent content;
        content.logo = loadLogoPicture(record.LogoFile);
        content.returnLines = labels->returnBox()->toPlainText().split(u'\n');
        LabelPrintOptions options = labelPrintOptions(c.type, context.settings);
        const QString pdf = dir.path(QStringLiteral("label-%1.pdf").arg(c.type));
        {
            PdfPrintCanvas canvas(pdf);
            GoOn goOn;
            LabelJob job(canvas, goOn, record, content, options);
            SheetPlan plan{};
            // Puts the one address on label 1, which starts at the sheet's margins; the cut-out
            // below relies on that.
            plan[0] = {0, LabelAlignment::Left};
            job.PrintLabelPage(plan, {QString::fromUtf8(c.address).split(u'\n')}, true, true);
            // finish() and the end of this block complete the PDF before it is read back.
            ASSERT_TRUE(canvas.finish());
        }
        const double viewDpi = view->pixelsPerInch() * view->scale();
        // Rounded up to a whole resolution, so the printed page has at least four pixels for each
        // one of the view in either direction.
        const int pdfDpi = int(std::ceil(viewDpi * 4));
        const QImage page = test::pdfPage(pdf, pdfDpi);
        ASSERT_FALSE(page.isNull());
        // The first label's rectangle on the page, in pixels of the PDF picture: margins times
        // resolution for the corner, label size times resolution for the extent.
        const QRect labelRect(int(std::lround(record.SheetLeft * pdfDpi)), int(std::lround(record.SheetTop * pdfDpi)),
                              int(std::lround(record.LabelWidth * pdfDpi)), int(std::lround(record.LabelHeight * pdfDpi)));
        // Scaled to the view's exact size, because differingShare refuses pictures that are not
        // equally large.
        const QImage printed = page.copy(labelRect)
                                   .scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                   .convertToFormat(QImage::Format_RGB32);
        // `c` is a reference into the array, so the difference of addresses is the case's index.
        // Two cases use type 1, so the type alone could not tell their screenshots apart.
        const qsizetype index = &c - cases;
        keepScreenshot(shown, qPrintable(QStringLiteral("label-view-%1.png").arg(index)));
        keepScreenshot(printed, qPrintable(QStringLiteral("label-pdf-%1.png").arg(index)));
        EXPECT_GT(inkOf(shown), 100) << "the view shows the label";
        // Up to 2.5 percent of the softened pixels may differ, which leaves room for two renderers
        // drawing the same glyphs.
        EXPECT_LT(differingShare(shown, printed), 0.025) << "view and print differ";
        const QPointF offset = inkCentre(shown) - inkCentre(printed);
        // Catches what the share can miss: a thin line or bar code slightly out of place changes
        // few pixels but moves the centre of the ink. The limit is one view pixel.
        EXPECT_LT(std::hypot(offset.x(), offset.y()), 1.0) << "the ink lies " << offset.x() << ", " << offset.y()
                                                            << " pixels apart";
        // Ends this case's main window and delivers pending deletions, so the next case opens its
        // label window from the start.
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
