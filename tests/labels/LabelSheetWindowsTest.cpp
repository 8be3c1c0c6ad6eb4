// The label types' sheet definition, text margins, chooser and saved
// layouts.
#include "common/Units.h"
#include "envelope/ui/MainForm.h"
#include "labels/LabelData.h"
#include "labels/LabelLayouts.h"
#include "labels/LabelSheetSize.h"
#include "labels/LabelTypes.h"
#include "labels/ui/ChoozLabelForm.h"
#include "labels/ui/LabelAdjustForm.h"
#include "labels/ui/LabelCustomizeForm.h"
#include "labels/ui/LabelTypeButtons.h"
#include "labels/ui/LabelWindows.h"
#include "support/MainWindowFixture.h"
#include "support/Screenshots.h"
#include "support/WhenModal.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QTest>
#include <gtest/gtest.h>
#include <limits>

using namespace envelopia;
using namespace envelopia::test;

// Adds up each sheet's extent from its margin, labels and gaps and holds it against the paper of
// the mode. The left margin counts once: 0.16875 + 3 x 2.625 + 2 x 0.14625 = 8.33625 inches,
// within Letter's 8.5. With gaps of 0.25 the same sheet reaches 8.54375 and is too big. The last
// case is 8.3 inches wide and fails by its height alone.
TEST(LabelSheetSize, theSheetMustFitTheModesPaper)
{
    struct Case { bool metric; int columns, rows; double width, height, side, top, gapX, gapY; bool tooBig; };
    // Sizes are held in inches in either mode, so the metric cases convert: 8 rows of 37 mm are
    // 296 mm, or 11.65 inches.
    const double mm = kInchesPerMillimetre;
    const Case cases[] = {
        {false, 3, 10, 2.625, 1.0, 0.16875, 0.5, 0.14625, 0, false}, // 8.33625 wide
        {false, 3, 10, 2.625, 1.0, 0.16875, 0.5, 0.25, 0, true},     // 8.54375 wide
        {true, 3, 8, 70 * mm, 37 * mm, 0, 0, 0, 0, false},            // 11.65 high
        {true, 3, 8, 70 * mm, 38 * mm, 0, 0, 0, 0, true},             // 11.97 high
        {false, 2, 13, 4.0, 0.9, 0.2, 0.0, 0.1, 0.0, true},           // 11.7 high
    };
    for (const Case &c : cases) {
        // The counts go to sheetExtent as arguments; the record carries just the lengths here.
        TLabelSettings r;
        r.LabelWidth = float(c.width);
        r.LabelHeight = float(c.height);
        r.SheetLeft = float(c.side);
        r.SheetTop = float(c.top);
        r.GapX = float(c.gapX);
        r.GapY = float(c.gapY);
        EXPECT_EQ(sheetTooBig(sheetExtent(c.columns, c.rows, r), c.metric), c.tooBig) << c.width << " " << c.height;
    }
}

namespace {

// Gives the tests one LabelData over the fixture's data folder, which the windows under test edit
// in place. Comparing it with stored() tells a change held in memory from one that reached the
// disk.
class LabelSheetWindows : public MainWindowFixture {
protected:
    LabelSheetWindows() : labels(folders.dataFolder, dialogs) { labels.LoadLabelData(false); }
    // Reads the type back through a second LabelData, so an edit that was made in `labels` but not
    // saved does not show up here. It loads with the same argument as the constructor, which keeps
    // the two comparable.
    TLabelSettings stored(int type)
    {
        LabelData reread(folders.dataFolder, dialogs);
        reread.LoadLabelData(false);
        return reread.type(type);
    }
    LabelData labels;
};

} // namespace

// sheetFitProblem answers with an empty text for a good sheet and otherwise with a message that
// begins with the type number passed in, here 2. The cases cover the count limits, unusable
// numbers and a label that crosses the paper's edge; after them the shipped types must pass.
TEST(LabelSheetSize, everyLabelMustLieOnThePaperItPrintsOn)
{
    // Paper 1 is Letter and 9 is A4. The second argument turns the paper, so A4's 297 mm side
    // becomes its width.
    const PaperInches letter = labelPaper(1, false);
    EXPECT_DOUBLE_EQ(labelPaper(9, true).width, 297 / 25.4) << "the landscape type's paper is turned";
    struct Case { const char *what; int columns, rows; float width, height, left, top, gapX, gapY; const char *problem; };
    const float inf = std::numeric_limits<float>::infinity();
    // A label may end exactly on the edge. The 96 small labels would take 4 x 6 inches and are
    // refused for their number, not their size. 1e30 is still a finite number and fails on fit,
    // while infinity fails as a size. In the last case row 4 would end at 0.5 + 4 x 3 = 12.5
    // inches, past Letter's 11, and with two labels in a row its first label is number 7.
    const Case cases[] = {
        {"the shipped 30-up sheet", 3, 10, 2.625f, 1.0f, 0.16875f, 0.5f, 0.14625f, 0, ""},
        {"ends exactly at the edge", 1, 1, 8.5f, 11.0f, 0, 0, 0, 0, ""},
        {"96 labels", 8, 12, 0.5f, 0.5f, 0, 0, 0, 0, "label type 2 has 96 labels; a sheet holds 1 to 80"},
        {"no columns", 0, 10, 1, 1, 0, 0, 0, 0, "label type 2 has no labels on its sheet"},
        {"negative width", 3, 10, -2.6f, 1, 0, 0, 0, 0, "label type 2 has a label size that is not a positive number"},
        {"huge", 1, 1, 1e30f, 1, 0, 0, 0, 0, "label type 2: label 1 does not fit on Letter paper"},
        {"endless", 1, 1, inf, 1, 0, 0, 0, 0, "label type 2 has a label size that is not a positive number"},
        {"negative margin", 3, 10, 2.625f, 1, -0.5f, 0.5f, 0, 0, "label type 2 has a negative or unreadable margin or gap"},
        {"the third row runs off", 2, 4, 4.0f, 3.0f, 0.25f, 0.5f, 0, 0, "label type 2: label 7 does not fit on Letter paper"},
    };
    for (const Case &c : cases) {
        TLabelSettings r;
        r.Columns = qint16(c.columns);
        r.Rows = qint16(c.rows);
        r.LabelWidth = c.width;
        r.LabelHeight = c.height;
        r.SheetLeft = c.left;
        r.SheetTop = c.top;
        r.GapX = c.gapX;
        r.GapY = c.gapY;
        const QString problem = sheetFitProblem(2, r, letter);
        // A failing case is compared by the start of its message, so wording after that part is
        // free to change.
        if (*c.problem)
            EXPECT_TRUE(problem.startsWith(QLatin1String(c.problem))) << c.what << ": " << problem.toStdString();
        else
            EXPECT_TRUE(problem.isEmpty()) << c.what << ": " << problem.toStdString();
    }
    // Every shipped type of both modes fits the paper the mode prints it on.
    for (const bool metric : {false, true}) {
        const LabelRecords shipped = defaultLabelRecords(metric);
        for (int type = 0; type < kLabelTypeCount; ++type) {
            // The paper follows the mode, A4 for metric and Letter otherwise, and is turned for
            // the landscape type. Comparing with an empty QString prints the problem itself when a
            // type fails.
            const PaperInches paper = labelPaper(metric ? 9 : 1, type == kLandscapeLabelType);
            EXPECT_EQ(sheetFitProblem(type, shipped[std::size_t(type)], paper), QString()) << metric << " " << type;
        }
    }
}

// Drives the sheet window through three refused saves and one accepted one, checking the disk
// after each. The first callback runs when the user agrees to adjust the text after a save; the
// second, for printing outlines, stays empty.
TEST_F(LabelSheetWindows, aSheetIsSavedOnlyWhenItFitsAndItsCountsAreWhole)
{
    int adjusted = 0;
    TLabelCustomizeForm form(context, labels, [&] { ++adjusted; }, [](int) {});
    form.show();
    form.typeButtons()->button(1)->click();
    keepScreenshot(form.grab().toImage(), "label-sheet.png");
    EXPECT_EQ(form.entry(QStringLiteral("edColumns"))->text(), QStringLiteral("3"));
    // The stored record before any typing; each refused save must leave the disk equal to it.
    const TLabelSettings before = stored(1);

    // A sheet that does not fit is said and refused: there is no Yes that
    // would store it and print labels off the paper.
    form.entry(QStringLiteral("edGapX"))->setText(QStringLiteral("0.25"));
    // With gaps of 0.25 the third label ends at 8.54375 inches, so label 3 is the first one off
    // the 8.5 inch paper. The dialog offers just Ok.
    form.SaveClick();
    EXPECT_EQ(dialogs.requests.last().heading, QStringLiteral("Too big"));
    EXPECT_EQ(dialogs.requests.last().buttons, DialogButtons::Ok);
    EXPECT_TRUE(dialogs.requests.last().text.startsWith(
        QStringLiteral("The size of the defined labels appear to be to big to fit a letter size sheet.\n\r"
                       "label type 1: label 3 does not fit on Letter paper")))
        << dialogs.requests.last().text.toStdString();
    EXPECT_EQ(stored(1), before);

    // The good value goes back before the next bad one is typed, so each refusal has a single
    // cause.
    form.entry(QStringLiteral("edGapX"))->setText(QStringLiteral("0.14625"));
    form.entry(QStringLiteral("edSide"))->setText(QStringLiteral("-0.5"));
    form.SaveClick();
    EXPECT_EQ(dialogs.requests.last().heading, QStringLiteral("Error"));
    EXPECT_EQ(stored(1), before) << "a negative margin is refused";
    form.entry(QStringLiteral("edSide"))->setText(QStringLiteral("0.16875"));

    // Rows is a whole count: "9.5" is turned down when the text is read, with the typed text
    // quoted in the message.
    form.entry(QStringLiteral("edRows"))->setText(QStringLiteral("9.5"));
    form.SaveClick();
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("Error/'9.5' is not a valid integer value"));
    EXPECT_EQ(stored(1), before);

    // Both fields change together because the taller label needs the lower count: 0.5 + 9 x 1.1 =
    // 10.4 inches fits Letter, while ten rows would end at 11.5.
    form.entry(QStringLiteral("edRows"))->setText(QStringLiteral("9"));
    form.entry(QStringLiteral("edHeight"))->setText(QStringLiteral("1.1"));
    // The answer is for the question about adjusting the text that follows a successful save. Yes
    // runs the first callback, which `adjusted` counts.
    dialogs.answerWith({DialogAnswer::Yes});
    form.SaveClick();
    EXPECT_EQ(stored(1).Rows, 9);
    EXPECT_FLOAT_EQ(stored(1).LabelHeight, 1.1f);
    EXPECT_EQ(dialogs.requests.last().heading, QStringLiteral("Adust text"));
    EXPECT_EQ(adjusted, 1);
    EXPECT_TRUE(form.entryPanel()->isHidden());
    // The face may also name a catalogue sheet of the same geometry.
    EXPECT_TRUE(form.typeButtons()->button(1)->text().startsWith(labelButtonFace(1, stored(1), false).caption));
}

// Walks one form through the ways of leaving it: nothing typed, then Cancel, Yes and No. The form
// object is shown again after each close, so the steps build on each other.
TEST_F(LabelSheetWindows, aSheetTypedButNotSavedIsAskedAboutBeforeTheWindowGoes)
{
    TLabelCustomizeForm form(context, labels, [] {}, [](int) {});
    form.show();
    form.typeButtons()->button(1)->click();
    const TLabelSettings before = stored(1);

    // Nothing typed: Escape closes at once.
    QTest::keyClick(form.entry(QStringLiteral("edRows")), Qt::Key_Escape);
    // Opening a type for editing is not yet a change, so no question may appear.
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(dialogs.requests.isEmpty());

    form.show();
    form.typeButtons()->button(1)->click();
    form.entry(QStringLiteral("edRows"))->setText(QString::number(before.Rows - 1));
    dialogs.answerWith({DialogAnswer::Cancel});
    QTest::keyClick(form.entry(QStringLiteral("edRows")), Qt::Key_Escape);
    // No dialog came up earlier in this test, so exactly one request proves that Escape asked
    // once.
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests.last().heading, QStringLiteral("Save changes?"));
    EXPECT_TRUE(form.isVisible()) << "Cancel stays, the typed rows kept";
    EXPECT_EQ(form.entry(QStringLiteral("edRows"))->text(), QString::number(before.Rows - 1));

    // Yes saves (the text-adjustment question after it answered No).
    dialogs.answerWith({DialogAnswer::Yes, DialogAnswer::Cancel});
    // Nothing is typed again here: the row count that Cancel left in the field is what Yes now
    // stores.
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(stored(1).Rows, before.Rows - 1);

    // No drops what was typed.
    form.show();
    form.typeButtons()->button(1)->click();
    form.entry(QStringLiteral("edRows"))->setText(QStringLiteral("2"));
    dialogs.answerWith({DialogAnswer::No});
    form.close();
    EXPECT_FALSE(form.isVisible());
    // The stored count is still the one saved by the Yes above, not the 2 that was typed.
    EXPECT_EQ(stored(1).Rows, before.Rows - 1);
}

// Switching units rewrites the length fields in place: 1.000 inch becomes 25.4 and returns as
// 1.000. Column and row counts must come through untouched.
TEST_F(LabelSheetWindows, unitsAndDefaultsOfTheSheetWindow)
{
    TLabelCustomizeForm form(context, labels, [] {}, [](int) {});
    form.editType(2);
    QLineEdit *width = form.entry(QStringLiteral("edWidth"));
    width->setText(QStringLiteral("1.000"));
    form.setMillimetres(true);
    EXPECT_EQ(width->text(), QStringLiteral("25.4"));
    EXPECT_EQ(form.entry(QStringLiteral("edColumns"))->text(), QString::number(labels.type(2).Columns))
        << "counts are no lengths";
    form.setMillimetres(false);
    EXPECT_EQ(width->text(), QStringLiteral("1.000"));

    // A width no default uses is put straight into the shared record, so the equality below can
    // hold only if the revert really wrote to it.
    labels.type(2).LabelWidth = 9.0f;
    form.RevertToDefaultsClick();
    TLabelSettings defaults;
    DefaultLabelGeometry(defaults, 2, false);
    EXPECT_EQ(labels.type(2).LabelWidth, defaults.LabelWidth) << "at once, in memory";
    EXPECT_EQ(dialogs.requests.last().heading, QStringLiteral("Back to default settings"));
}

// The form asks first and then hands the type to its second callback; the printing itself is done
// by LabelWindows. Cancel must not reach the callback.
TEST_F(LabelSheetWindows, theOutlineTestAsksThenPrintsEveryLabelOutlined)
{
    // The labels carry a logo: the outlines show it on every label.
    labels.type(1).UseLogo = 1;
    // LabelWindows is built from the main window and the context, not from this `labels` object,
    // so the logo switch has to be on disk for the print to see it.
    labels.SaveLabelData();
    auto main = open();
    auto *windows = new LabelWindows(*main, context);
    int printed = 0;
    TLabelCustomizeForm form(context, labels, [] {}, [&](int type) {
        ++printed;
        windows->printOutlines(type);
    });
    form.editType(1);
    dialogs.answerWith({DialogAnswer::Cancel});
    form.PrintOutlinesClick();
    EXPECT_EQ(printed, 0);
    EXPECT_EQ(dialogs.requests.last().heading, QStringLiteral("Outline labels"));
    dialogs.answerWith({DialogAnswer::Yes});
    form.PrintOutlinesClick();
    EXPECT_EQ(canvas.documentsEnded(), 1);
    // One rectangle and one logo per label: 3 x 10 gives 30 of each for type 1.
    EXPECT_EQ(canvas.callsOf(CanvasCall::Rectangle).size(), labels.type(1).Columns * labels.type(1).Rows);
    EXPECT_EQ(canvas.callsOf(CanvasCall::StretchDraw).size(), labels.type(1).Columns * labels.type(1).Rows);
}

// Covers the margins window from its empty state through a revert to a save. The revert must
// replace what was typed in the fields, and the save must reach the disk and put the entry panel
// away.
TEST_F(LabelSheetWindows, textMarginsOfATypeAndItsOwnDefaults)
{
    TLabelAdjustForm form(context, labels);
    form.show();
    EXPECT_EQ(form.captionLine()->text(), QStringLiteral("Select a label to adjust"));
    form.typeButtons()->button(5)->click();
    // A reference, not a copy: the expected caption is built from the same record the form edits.
    const TLabelSettings &r = labels.type(5);
    EXPECT_EQ(form.captionLine()->text(), QStringLiteral("Edit: ") + FormatUnits(0, r.LabelHeight) +
                                              QStringLiteral(" high  x ") + FormatUnits(0, r.LabelWidth) +
                                              QStringLiteral(" wide labels"));
    keepScreenshot(form.grab().toImage(), "label-text-margins.png");
    form.entry(QStringLiteral("edAddLeft"))->setText(QStringLiteral("1.5"));
    form.RevertToDefaultsClick();
    // Starts from a copy of the type's record, not an empty one, because DefaultLabelContent picks
    // some values by the label's width.
    TLabelSettings defaults = labels.type(5);
    DefaultLabelContent(defaults, 5, false);
    EXPECT_EQ(form.entry(QStringLiteral("edAddLeft"))->text(), FormatUnits(0, defaults.AddressLeft))
        << "type 5's own defaults";
    // The revert has overwritten the field, so the margin is typed again before the save.
    form.entry(QStringLiteral("edAddLeft"))->setText(QStringLiteral("1.5"));
    form.SaveClick();
    EXPECT_FLOAT_EQ(stored(5).AddressLeft, 1.5f);
    EXPECT_TRUE(form.entryPanel()->isHidden());
}

// Pressing a type's button accepts the dialog and records the type. A chooser that was rejected
// reports -1, so callers must test for that before using the number as an index.
TEST_F(LabelSheetWindows, theChooserGivesTheTypePressedOrNone)
{
    TChoozLabelForm chooser(context);
    chooser.typeButtons()->button(3)->click();
    EXPECT_EQ(chooser.result(), QDialog::Accepted);
    EXPECT_EQ(chooser.chosenType(), 3);
    TChoozLabelForm closed(context);
    closed.reject();
    EXPECT_EQ(closed.chosenType(), -1);
    EXPECT_EQ(closed.typeButtons()->button(0)->objectName(), QStringLiteral("Label5267CMD"));
}

// A layout file holds a whole settings record, yet loading leaves the column count of the live
// record alone. A failed load must leave the live record entirely as it was.
TEST_F(LabelSheetWindows, aLabelLayoutCarriesTheDesignButNotTheSheetsCounts)
{
    for (const char *good : {"Office", "Office2"})
        EXPECT_TRUE(isLabelLayoutName(QString::fromLatin1(good)));
    // The "~" separates the parts of a layout's file name, as in Office~0~1.lbt, and the "../x"
    // case would name a path outside the data folder.
    for (const char *bad : {"", "My Office", "a-b", "../x", "a~b"})
        EXPECT_FALSE(isLabelLayoutName(QString::fromLatin1(bad))) << bad;

    TLabelLayoutObj layout(dialogs);
    layout.fileName = folders.dataFile(QStringLiteral("Office~0~1.lbt"));
    layout.live = labels.type(1);
    layout.live.LabelWidth = 3.0f;
    layout.live.AddressFont.Name = QStringLiteral("A font name of more than thirty-one characters");
    ASSERT_TRUE(layout.save());
    // The same 716 bytes that TLabelSettings::toBytes gives.
    EXPECT_EQ(QFileInfo(layout.fileName).size(), 716);

    TLabelLayoutObj other(dialogs);
    other.fileName = layout.fileName;
    other.live = labels.type(1);
    // Columns and width are both set apart from the saved record, so the checks after the load
    // show which of them the file replaced.
    other.live.Columns = 7;
    other.live.LabelWidth = 1.0f;
    ASSERT_TRUE(other.load());
    EXPECT_EQ(other.live.LabelWidth, 3.0f);
    EXPECT_EQ(other.live.Columns, 7) << "the sheet's counts stay";
    // The font name's slot holds 31 characters, so the longer name comes back cut to that length.
    EXPECT_EQ(other.live.AddressFont.Name.size(), 31);

    const TLabelSettings kept = other.live;
    struct Case { QByteArray bytes; const char *what; };
    TLabelSettings nan = labels.type(1);
    nan.LabelWidth = std::numeric_limits<float>::quiet_NaN();
    // Two ways for a file to be unusable: 16 bytes short of 716, and full length but with a width
    // that is not a number.
    for (const Case &c : {Case{layout.live.toBytes().left(700), "700 bytes"}, Case{nan.toBytes(), "no number"}}) {
        dir.write(QStringLiteral("Envelopia/Short~0~1.lbt"), c.bytes);
        other.fileName = folders.dataFile(QStringLiteral("Short~0~1.lbt"));
        EXPECT_FALSE(other.load()) << c.what;
        EXPECT_EQ(dialogs.messages().last(), QStringLiteral("Error/Error reading label layout File"));
        EXPECT_EQ(other.live, kept) << c.what;
    }
    // A missing file gets its own message, which names the path, apart from the one for a file
    // that opens but cannot be read.
    other.fileName = folders.dataFile(QStringLiteral("Gone~0~1.lbt"));
    EXPECT_FALSE(other.load());
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("Can't open file/Can't open ") + other.fileName);
}
