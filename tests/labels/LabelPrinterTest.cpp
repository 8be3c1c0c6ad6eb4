// The label print engine on the recording canvas: exact device positions
// at 600 dots per inch with a printable-area offset of 75 dots.
#include "labels/LabelPrinter.h"
#include "platform/RecordingCanvas.h"
#include "support/QtValuePrinting.h"
#include "support/ScriptedDialogs.h"

#include <QHash>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace envelopia;

namespace {

// Stands in for the question about text that runs too near the edge: it gives a fixed answer and
// keeps what was asked, so a test can check both the outcome and the number of questions.
class Answer : public OverflowWarning {
public:
    explicit Answer(bool goOn) : m_goOn(goOn) {}
    bool continuePrinting(const QString &item, const QString &textWord, const QString &line) override
    {
        // The three parts are joined with bars, so one string comparison can cover the item and
        // the kind of text.
        asked << item + u'|' + textWord + u'|' + line;
        return m_goOn;
    }
    QStringList asked;

private:
    bool m_goOn;
};

// Returns a copy, so a test may change fields without affecting the next call.
TLabelSettings usaType(int type)
{
    return defaultLabelRecords(false)[std::size_t(type)];
}

// The numbers start at 0, so "Name 30" is the 31st address. Each address has two lines, and the
// second carries a ZIP code.
QList<QStringList> numbered(int count)
{
    QList<QStringList> out;
    for (int i = 0; i < count; ++i)
        out << QStringList{QStringLiteral("Name %1").arg(i), QStringLiteral("Springfield, IL 62704")};
    return out;
}

// The TextOut calls drawing `text`.
QList<CanvasCall> drawn(const RecordingCanvas &canvas, const QString &text)
{
    // Calls are kept in the order of drawing, so entry i can be matched with the i-th label
    // printed.
    QList<CanvasCall> out;
    for (const CanvasCall &call : canvas.calls) {
        if (call.kind == CanvasCall::TextOut && call.text == text)
            out << call;
    }
    return out;
}

constexpr int kDpi = 600;
// Rounds to the nearest dot: 0.16875 inch is 101.25 dots and becomes 101. Callers take off the 75
// dots of offset themselves, because this function knows paper distances only.
int dots(double inches) { return int(std::lround(inches * kDpi)); }

} // namespace

TEST(LabelPositions, rowByRowFromTheSheetCornerAndNeverMoreThan80)
{
    const QList<QPointF> type1 = BuildLabelPositions(usaType(1));
    ASSERT_EQ(type1.size(), 30);
    EXPECT_EQ(type1[0], QPointF(0.16875f, 0.5));
    // A step across is the label's width plus the gap, 2.625 + 0.14625 = 2.77125 inches, which
    // puts the second label at 2.94.
    EXPECT_NEAR(type1[1].x(), 0.16875 + 2.625 + 0.14625, 1e-6);
    // Three columns, so index 3 starts the second row, one inch below the first at 0.5.
    EXPECT_EQ(type1[3].y(), 1.5) << "label Columns + 1 starts the second row";

    TLabelSettings big = usaType(1);
    // 9 x 10 would be 90 labels; the list must stop at 80.
    big.Columns = 9;
    big.Rows = 10;
    EXPECT_EQ(BuildLabelPositions(big).size(), 80);
    // The plus turns each lambda into a plain function pointer. Lambdas have types of their own,
    // and the braced list needs a single one.
    for (auto spoil : {+[](TLabelSettings &r) { r.Columns = 0; }, +[](TLabelSettings &r) { r.Rows = -3; },
                       +[](TLabelSettings &r) { r.LabelWidth = std::nanf(""); },
                       +[](TLabelSettings &r) { r.GapY = INFINITY; }}) {
        TLabelSettings r = usaType(1);
        spoil(r);
        // A count of zero or less, or a size that is not a finite number, gives an empty list and
        // not a shortened or shifted one.
        EXPECT_TRUE(BuildLabelPositions(r).isEmpty());
    }
}

TEST(LabelPrinter, addressesFillSheetAfterSheetInOneJob)
{
    struct Case { int addresses; int pages; };
    // Type 1 has 30 labels to a sheet. Exactly 30 addresses must not start a blank second page, 61
    // need a third, and none at all must not open a document.
    for (const Case c : {Case{31, 2}, Case{30, 1}, Case{1, 1}, Case{0, 0}, Case{61, 3}}) {
        RecordingCanvas canvas;
        Answer goOn(true);
        LabelJob job(canvas, goOn, usaType(1), {}, {});
        QList<int> progress;
        // The callback is counted to show that progress is reported once for each sheet printed.
        // The 1 before it is the label to start at.
        EXPECT_EQ(PrintAddressList(job, numbered(c.addresses), LabelAlignment::Left, 1,
                                   [&](int sheet, int) { progress << sheet; }),
                  c.pages)
            << c.addresses;
        EXPECT_EQ(canvas.callsOf(CanvasCall::BeginDoc).size(), c.pages > 0 ? 1 : 0) << c.addresses;
        // The first page comes with the document, so a new page is asked for once less than there
        // are pages; qMax covers the case of no pages.
        EXPECT_EQ(canvas.callsOf(CanvasCall::NewPage).size(), qMax(0, c.pages - 1)) << c.addresses;
        EXPECT_EQ(canvas.documentsEnded(), c.pages > 0 ? 1 : 0) << c.addresses;
        EXPECT_EQ(progress.size(), c.pages);
    }
    // The 31st address is the first label of the second page.
    RecordingCanvas canvas;
    Answer goOn(true);
    LabelJob job(canvas, goOn, usaType(1), {}, {});
    PrintAddressList(job, numbered(31), LabelAlignment::Left);
    const QList<CanvasCall> last = drawn(canvas, QStringLiteral("Name 30"));
    ASSERT_EQ(last.size(), 1);
    const TLabelSettings r = usaType(1);
    // The 31st address is back at the sheet's first corner, shifted by the address margins. The 75
    // dots are taken off after rounding.
    EXPECT_EQ(last[0].point, QPoint(dots(r.SheetLeft + r.AddressLeft) - 75, dots(r.SheetTop + r.AddressTop) - 75));
    // With 31 addresses there is a single page change, so comparing the two places in the list of
    // calls is enough to tell which page the name is on. The -1 marks a call that was not found.
    qsizetype newPage = -1;
    qsizetype name30 = -1;
    for (qsizetype i = 0; i < canvas.calls.size(); ++i) {
        if (canvas.calls[i].kind == CanvasCall::NewPage)
            newPage = i;
        if (canvas.calls[i].kind == CanvasCall::TextOut && canvas.calls[i].text == QLatin1String("Name 30"))
            name30 = i;
    }
    EXPECT_GT(name30, newPage) << "on the second page";
}

TEST(LabelPrinter, onlyAssignedSlotsPrintAndAStartPositionLeavesTheFirstLabelsBlank)
{
    RecordingCanvas canvas;
    Answer goOn(true);
    LabelJob job(canvas, goOn, usaType(1), {}, {});
    SheetPlan plan{};
    // The first value is an index into the address list and not a label number: address 0 goes to
    // the fourth label and address 1 to the ninth.
    plan[3] = {0, LabelAlignment::Left};
    plan[8] = {1, LabelAlignment::Left};
    ASSERT_EQ(job.PrintLabelPage(plan, numbered(2), true, true), EnvelopePrintResult::Printed);
    const QList<QPointF> at = BuildLabelPositions(usaType(1));
    const TLabelSettings r = usaType(1);
    // value(0) gives an empty call when nothing was drawn, so a missing name fails the comparison
    // instead of reading past the list.
    EXPECT_EQ(drawn(canvas, QStringLiteral("Name 0")).value(0).point.x(), dots(at[3].x() + r.AddressLeft) - 75);
    EXPECT_EQ(drawn(canvas, QStringLiteral("Name 1")).value(0).point.y(), dots(at[8].y() + r.AddressTop) - 75);
    // Two addresses of two lines make four texts, so the labels without an assignment drew none.
    EXPECT_EQ(canvas.callsOf(CanvasCall::TextOut).size(), 4);

    RecordingCanvas later;
    LabelJob partUsed(later, goOn, usaType(1), {}, {});
    // The start position counts from 1, so 30 is the last label, index 29. The second address then
    // needs another sheet, which makes two pages.
    EXPECT_EQ(PrintAddressList(partUsed, numbered(2), LabelAlignment::Left, 30), 2) << "label 30, then a new sheet";
    EXPECT_EQ(drawn(later, QStringLiteral("Name 0")).value(0).point.y(), dots(at[29].y() + r.AddressTop) - 75);
}

TEST(LabelPrinter, theAddressFontShrinksToFitButNotBelowFourPoints)
{
    struct Case { QString line; int size; qsizetype printed; };
    // Type 0: 1.75 inches wide, address at 0.3, 6 points. A character is
    // half the font height wide on the recording canvas: at 4 points 1.45
    // inches hold 52 of them, and a longer line is cut at the label's edge.
    const Case cases[] = {{QStringLiteral("Ann Lee"), 6, 7}, {QString(40, u'W'), 5, 40}, {QString(50, u'W'), 4, 50},
                          {QString(100, u'W'), 4, 52}};
    // A canvas's quick width bound, none, exact, a little wide or far too
    // wide, never changes the size chosen: a bound that fails is measured.
    const std::optional<int> slacks[] = {std::nullopt, 0, 30, 100000};
    for (const std::optional<int> &slack : slacks) {
        for (const Case &c : cases) {
            RecordingCanvas canvas;
            if (slack)
                canvas.setWidthBoundSlack(*slack);
            Answer goOn(true);
            LabelJob job(canvas, goOn, usaType(0), {}, {});
            SheetPlan plan{};
            plan[0] = {0, LabelAlignment::Left};
            job.PrintLabelPage(plan, {{c.line}}, true, true);
            // drawn() compares the whole text, so the 100-character line is found only if it was
            // cut to exactly 52.
            const QList<CanvasCall> text = drawn(canvas, c.line.left(c.printed));
            ASSERT_EQ(text.size(), 1) << qPrintable(c.line);
            EXPECT_EQ(text[0].font.pointSize, c.size) << qPrintable(c.line) << " slack " << slack.value_or(-1);
        }
    }
}

TEST(LabelPrinter, alignmentsAndEmptyMiddleLines)
{
    const TLabelSettings r = usaType(1);
    // Canvas positions start at the printable area, 75 dots or 0.125 inch in from the paper's
    // edge, so the label's left side is at 0.04375 inch here.
    const double left = 0.16875 - 75.0 / kDpi;
    const double right = left + r.LabelWidth;
    struct Case { LabelAlignment alignment; int x; };
    // Whole-number steps: 10 points are 83 dots, and three characters of half that height give 249
    // / 2 = 124 dots.
    const int width = 3 * (10 * kDpi / 72) / 2; // "Ann" at 10 points
    const Case cases[] = {
        {LabelAlignment::Left, dots(left + r.AddressLeft)},
        {LabelAlignment::Right, dots(right - r.AddressRight) - width},
        {LabelAlignment::Centred, dots(left + (right - left) * 0.5 - r.AddressRight) - width / 2},
    };
    for (const Case &c : cases) {
        RecordingCanvas canvas;
        Answer goOn(true);
        LabelJob job(canvas, goOn, r, {}, {});
        SheetPlan plan{};
        plan[0] = {0, c.alignment};
        job.PrintLabelPage(plan, {{"Ann", "", "Lee"}}, true, true);
        EXPECT_EQ(drawn(canvas, QStringLiteral("Ann")).value(0).point.x(), c.x) << int(c.alignment);
        // The empty line takes no room: Lee sits one line under Ann.
        const int pitch = (10 * kDpi / 72) + (10 * kDpi / 72) / 10;
        EXPECT_NEAR(drawn(canvas, QStringLiteral("Lee")).value(0).point.y() - drawn(canvas, QStringLiteral("Ann")).value(0).point.y(),
                    pitch, 1);
    }
}

namespace {

// Counts how often each text is measured.
class CountingCanvas : public RecordingCanvas {
public:
    int textWidth(const QString &text) const override
    {
        ++measured[text];
        return RecordingCanvas::textWidth(text);
    }
    // Mutable because textWidth is const and still has to count.
    mutable QHash<QString, int> measured;
};

} // namespace

TEST(LabelPrinter, theReturnAddressFollowsItsAlignmentOnEveryLabelAndIsMeasuredOnceAJob)
{
    TLabelSettings r = usaType(1);
    r.UseReturn = 1;
    // The bar code is switched off, leaving the return address and the address lines as the text
    // under test.
    r.UseBarcode = 0;
    const QList<QPointF> positions = BuildLabelPositions(r);
    // The return font's height in whole dots; the expected line widths below are worked out from
    // it.
    const int height = r.ReturnFont.Size * kDpi / 72;
    // Lines the canvas has no quick bound for (as for letters beyond
    // Western European): each must be measured.
    LabelSheetContent content;
    content.returnLines = {QStringLiteral("Σύλλογος"), QStringLiteral("Αθήνα 105")};
    // The expected position is a std::function because the lambdas capture the record, which a
    // plain function pointer could not hold.
    struct Case { LabelAlignment alignment; std::function<int(double left, double right, int width)> x; };
    const Case cases[] = {
        {LabelAlignment::Left, [&](double left, double, int) { return dots(left + r.ReturnLeft); }},
        {LabelAlignment::Right, [&](double, double right, int width) { return dots(right - r.ReturnRight) - width; }},
        {LabelAlignment::Centred,
         [&](double left, double right, int width) { return dots(left + (right - left) * 0.5 - r.ReturnRight) - width / 2; }},
    };
    for (const Case &c : cases) {
        CountingCanvas canvas;
        Answer goOn(true);
        content.returnAlignment = c.alignment;
        LabelJob job(canvas, goOn, r, content, {});
        // Two sheets' worth and a bit: the same lines on every label.
        const int labels = int(positions.size()) * 2 + 3;
        // With 30 labels on a sheet this makes 2 x 30 + 3 = 63 labels over three sheets, so a
        // width kept for one sheet and then measured again would show in the count.
        PrintAddressList(job, numbered(labels), LabelAlignment::Left);
        for (const QString &line : content.returnLines) {
            const QList<CanvasCall> calls = drawn(canvas, line);
            ASSERT_EQ(calls.size(), labels);
            // The recording canvas makes a character half the font height wide, so the width
            // follows from the length without asking the canvas, which would add to the count.
            const int width = int(line.size()) * height / 2;
            for (int i = 0; i < labels; ++i) {
                // Label i stands at place i % 30 of its sheet, so label 30 is expected where label
                // 0 was.
                const double left = positions[i % positions.size()].x() - 75.0 / kDpi;
                EXPECT_EQ(calls[i].point.x(), c.x(left, left + r.LabelWidth, width))
                    << int(c.alignment) << " label " << i << ' ' << qPrintable(line);
            }
            // At most once, and not exactly once, since a left-aligned line can be placed without
            // knowing its width.
            EXPECT_LE(canvas.measured.value(line), 1) << int(c.alignment) << ' ' << qPrintable(line);
        }
    }
}

TEST(LabelPrinter, aReturnAddressNearTheEdgeAsksAndStoppingAbandonsTheJob)
{
    TLabelSettings r = usaType(3); // 4 inches wide, return at 0.502, 6 points
    r.UseBarcode = 0;
    LabelSheetContent content;
    // 6 points: a character is 25 dots; 80 of them end 0.165 inch before the
    // label's edge, 78 end 0.248 before it.
    content.returnLines = {QString(80, u'x')};
    for (bool goOn : {true, false}) {
        RecordingCanvas canvas;
        // One round uses an exact width bound and the other one that is far too wide. The question
        // must be put once in both, whichever way the width was found.
        canvas.setWidthBoundSlack(goOn ? 0 : 100000);
        Answer answer(goOn);
        LabelJob job(canvas, answer, r, content, {});
        // The result is a number of pages, so 0 counts as abandoned.
        const EnvelopePrintResult result = PrintAddressList(job, {{"Ann Lee", "a very long line of this address"}},
                                                            LabelAlignment::Left)
                ? EnvelopePrintResult::Printed
                : EnvelopePrintResult::Abandoned;
        // The address has a long line of its own, yet the single question is about the return
        // address.
        ASSERT_EQ(answer.asked.size(), 1);
        EXPECT_TRUE(answer.asked[0].startsWith(QStringLiteral("Shipping label|return address|")));
        EXPECT_EQ(result, goOn ? EnvelopePrintResult::Printed : EnvelopePrintResult::Abandoned);
        // Stopping must abort the document that was begun, so that the sheet is not sent half
        // drawn.
        EXPECT_EQ(canvas.documentsAborted(), goOn ? 0 : 1);
    }
    // With room to spare, or switched off, nobody is asked.
    RecordingCanvas roomy;
    roomy.setWidthBoundSlack(100000); // a bound too wide is measured before anyone is asked
    // This answer would stop the job, so a needless question would also cost the print.
    Answer unasked(false);
    LabelSheetContent shorter = content;
    // 78 characters of 25 dots are 1950 dots, or 3.25 inches. From 0.502 they end at 3.752 on a
    // label 4 inches wide.
    shorter.returnLines = {QString(78, u'x')};
    LabelJob fits(roomy, unasked, r, shorter, {});
    PrintAddressList(fits, {{"Ann Lee"}}, LabelAlignment::Left);
    EXPECT_TRUE(unasked.asked.isEmpty());
    RecordingCanvas canvas;
    Answer never(false);
    LabelPrintOptions quiet;
    // With the warning off, the 80-character line is printed as it is and the document ends
    // normally, though the answer would have been to stop.
    quiet.warnForTextOverflow = false;
    LabelJob job(canvas, never, r, content, quiet);
    PrintAddressList(job, {{"Ann Lee"}}, LabelAlignment::Left);
    EXPECT_TRUE(never.asked.isEmpty());
    EXPECT_EQ(canvas.documentsEnded(), 1);
}

TEST(LabelPrinter, orientationPaperSizeAndOutlines)
{
    struct Case { int type; PageOrientation orientation; };
    for (const Case c : {Case{6, PageOrientation::Landscape}, Case{5, PageOrientation::Portrait},
                         Case{1, PageOrientation::Portrait}}) {
        RecordingCanvas canvas;
        // Different from the paper the job asks for, so a paper left switched after the last page
        // would be noticed.
        canvas.setPaperSize(5);
        Answer goOn(true);
        LabelPrintOptions options;
        options.labelType = c.type;
        options.paperSize = 9;
        LabelJob job(canvas, goOn, usaType(c.type), {}, options);
        SheetPlan plan{};
        plan[0] = {0, LabelAlignment::Left};
        job.PrintLabelPage(plan, numbered(1), true, true);
        EXPECT_EQ(canvas.callsOf(CanvasCall::BeginDoc).value(0).orientation, c.orientation) << c.type;
        EXPECT_EQ(canvas.paperSize(), 5) << "the paper is put back after the last page";
        EXPECT_TRUE(canvas.callsOf(CanvasCall::Rectangle).isEmpty());
    }
    // "STATS" in the window's address box outlines every printed label; the
    // test sheet outlines all of them.
    RecordingCanvas stats;
    Answer goOn(true);
    LabelSheetContent content;
    // The window's address box is separate from the addresses being printed; its first line acts
    // as the switch. Three outlines for three addresses show that the other 27 labels stay bare.
    content.firstDeliveryLine = QStringLiteral("STATS");
    LabelJob job(stats, goOn, usaType(1), content, {});
    PrintAddressList(job, numbered(3), LabelAlignment::Left);
    EXPECT_EQ(stats.callsOf(CanvasCall::Rectangle).size(), 3);
    RecordingCanvas test;
    EXPECT_EQ(PrintTestSheet(test, goOn, usaType(1), {}, {}, {"Sample"}), EnvelopePrintResult::Printed);
    EXPECT_EQ(test.callsOf(CanvasCall::Rectangle).size(), 30);
    // The last outline belongs to the third column and tenth row. Its right side is 0.16875 + 2 x
    // 2.77125 + 2.625 = 8.33625 inches, which is 5002 dots on paper and 4927 on the canvas; its
    // bottom is 10.5 inches, or 6225 dots on the canvas.
    EXPECT_EQ(test.callsOf(CanvasCall::Rectangle).value(29).rect.bottomRight(),
              QPoint(dots(0.16875 + 2 * (2.625 + 0.14625) + 2.625) - 75, dots(0.5 + 10 * 1.0) - 75));
}

TEST(LabelPrinter, theBarCodeLandsAtItsPaperPositionWhateverTheUnprintableMargin)
{
    TLabelSettings r = usaType(3);
    QList<QRect> firstBars;
    // The same label is drawn with three different printable corners, one of them with unequal
    // sides, so a mix-up of the two directions would show as well.
    for (const QPoint offset : {QPoint(75, 75), QPoint(0, 0), QPoint(150, 30)}) {
        RecordingCanvas canvas(kDpi, 6300, offset);
        Answer goOn(true);
        LabelJob job(canvas, goOn, r, {}, {});
        SheetPlan plan{};
        plan[2] = {0, LabelAlignment::Left};
        job.PrintLabelPage(plan, {{"Mary Smith", "Springfield, IL 62704"}}, true, true);
        const QList<CanvasCall> bars = canvas.callsOf(CanvasCall::FillRect);
        // Five ZIP digits and a check digit at five bars each make 30, and the frame bars at both
        // ends make 32. For 62704 the digits add up to 19, so the check digit is 1.
        ASSERT_EQ(bars.size(), 32) << "frame bars and 6 digits of 5 bars";
        // Adding the offset turns canvas positions back into paper positions, the only ones that
        // can be compared between the three canvases.
        firstBars << bars[0].rect.translated(offset);
    }
    EXPECT_EQ(firstBars[1], firstBars[0]);
    EXPECT_EQ(firstBars[2], firstBars[0]);
    const QPointF label3 = BuildLabelPositions(r)[2];
    // No offset is taken off here, because the bar was already moved to paper coordinates.
    EXPECT_EQ(firstBars[0].left(), dots(label3.x() + r.BarcodeLeft));
}

TEST(LabelPrinter, damagedRecordsNeverCrashNorDrawOffThePaper)
{
    using Spoil = void (*)(TLabelSettings &);
    // One spoiled field or pair of fields at a time: margins that are not finite, font sizes of
    // zero and below, too many labels, and impossible label sizes. The lambdas capture nothing, so
    // they fit the function pointer type.
    const Spoil spoils[] = {
        [](TLabelSettings &r) { r.AddressLeft = std::nanf(""); },
        [](TLabelSettings &r) { r.ReturnTop = INFINITY; },
        [](TLabelSettings &r) { r.BarcodeTop = -INFINITY; },
        [](TLabelSettings &r) { r.AddressFont.Size = -12; },
        [](TLabelSettings &r) { r.AddressFont.Size = 0; },
        [](TLabelSettings &r) { r.Columns = 100; r.Rows = 100; },
        [](TLabelSettings &r) { r.LabelHeight = std::nanf(""); },
        [](TLabelSettings &r) { r.LabelWidth = -2; },
    };
    for (const Spoil spoil : spoils) {
        TLabelSettings r = usaType(3);
        spoil(r);
        RecordingCanvas canvas;
        Answer goOn(true);
        LabelSheetContent content;
        content.returnLines = {QStringLiteral("Home")};
        LabelJob job(canvas, goOn, r, content, {});
        // The first address brings an empty middle line and one too long for its label, and the
        // second has a ZIP code, so spoiled values pass through line skipping, shrinking, centring
        // and the bar code alike.
        PrintAddressList(job, {{"Ann", "", QString(40, u'W')}, {"Springfield, IL 62704"}}, LabelAlignment::Centred);
        for (const CanvasCall &call : canvas.callsOf(CanvasCall::TextOut)) {
            // The limits are loose on purpose of the cases above: text may start up to one inch
            // above the canvas's corner, 14 inches below it, or 20 inches to its left.
            EXPECT_GE(call.point.y(), -kDpi) << qPrintable(call.text);
            EXPECT_LE(call.point.y(), 14 * kDpi) << qPrintable(call.text);
            EXPECT_GE(call.point.x(), -20 * kDpi) << qPrintable(call.text);
        }
        // Two addresses need two sheets at the very most, even when a record yields one label or
        // none, so more page changes would mean that the job kept going without placing anything.
        EXPECT_LE(canvas.callsOf(CanvasCall::NewPage).size(), 1);
    }
}

TEST(LabelPrinter, theSheetPrintsAfterThePrintDialogAndOnlyWithALabelFilledIn)
{
    test::ScriptedDialogs dialogs;
    Answer goOn(true);
    SheetPlan plan{};
    RecordingCanvas empty;
    LabelJob nothing(empty, goOn, usaType(1), {}, {});
    // With an empty plan the job is abandoned with a message, and the canvas is left without a
    // document.
    EXPECT_EQ(PrintSheet(nothing, empty, dialogs, false, plan, {}), EnvelopePrintResult::Abandoned);
    EXPECT_EQ(dialogs.messages(), QStringList{"select a label/Select a label to print"});

    // From here on one label is filled in, so the outcome depends on the print dialog's answer
    // alone.
    plan[12] = {0, LabelAlignment::Right};
    for (bool answer : {false, true}) {
        RecordingCanvas canvas;
        // Starts at 4 so that the reset to one copy can be seen. It is expected after a refused
        // dialog too, which shows that it happens before the answer.
        canvas.setCopies(4);
        dialogs.printAnswer = answer;
        LabelJob job(canvas, goOn, usaType(1), {}, {});
        EXPECT_EQ(PrintSheet(job, canvas, dialogs, true, plan, numbered(1)),
                  answer ? EnvelopePrintResult::Printed : EnvelopePrintResult::Abandoned);
        EXPECT_EQ(canvas.copies(), 1) << "the dialog is preset to one copy";
        EXPECT_EQ(canvas.documentsEnded(), answer ? 1 : 0);
    }
}

TEST(LabelPrinter, eachLabelsIntelligentMailBarcodeTakesTheNextSerial)
{
    TLabelSettings r = usaType(1);
    r.UseBarcode = 1;
    LabelPrintOptions options;
    options.barcode = BarcodeKind::IntelligentMail;
    options.imb = ImbSettings{QStringLiteral("00"), QStringLiteral("700"), QStringLiteral("567094"), 1};
    options.serial = 999999999; // the largest nine-digit serial: the next wraps round to 0
    options.humanReadableBarcode = true;
    const QList<QStringList> addresses = {{QStringLiteral("Ann"), QStringLiteral("Springfield, IL 62704")},
                                          {QStringLiteral("Bob"), QStringLiteral("Austin, TX 78701-1234")},
                                          {QStringLiteral("No zip at all")}};
    RecordingCanvas canvas;
    Answer goOn(true);
    LabelJob job(canvas, goOn, r, {}, options);
    // The last address has no ZIP code, so it gets no bar code and uses up no serial.
    PrintAddressList(job, addresses, LabelAlignment::Left);
    EXPECT_TRUE(job.usedSerials());
    // The counter itself is not wrapped: 999999999 + 2 = 1000000001. Wrapping belongs to the
    // printed digits, where 1000000000 appears as 000000000 in the second line below.
    EXPECT_EQ(job.nextSerial(), 1000000001u) << "two labels had a ZIP code";
    QStringList readable;
    for (const CanvasCall &c : canvas.callsOf(CanvasCall::TextOut)) {
        // The prefix picks the readable bar code lines out from among the address lines, which are
        // drawn as text too.
        if (c.text.startsWith(QStringLiteral("00 700 ")))
            readable << c.text;
    }
    EXPECT_EQ(readable, (QStringList{QStringLiteral("00 700 567094 999999999 62704"),
                                     QStringLiteral("00 700 567094 000000000 787011234")}));
    // An Intelligent Mail barcode has 65 bars, so two labels give 130 and the third adds none.
    EXPECT_EQ(canvas.callsOf(CanvasCall::FillRect).size(), 2 * 65);

    // POSTNET, the default, uses no serial numbers.
    RecordingCanvas postnet;
    LabelJob plain(postnet, goOn, r, {}, {});
    PrintAddressList(plain, addresses, LabelAlignment::Left);
    EXPECT_FALSE(plain.usedSerials());
}

TEST(LabelPrinter, theTestSheetKeepsThePlacedLabelsAndFillsTheRestWithTheBox)
{
    SheetPlan placed{};
    // One label, the second on the sheet, is taken by an address of its own; the other 29 are left
    // for the box.
    placed[1] = {0, LabelAlignment::Left};
    // Prints a complete test sheet with the given alignment and returns where the first box line
    // starts, so the two alignments can be compared. The checks inside run for both.
    const auto boxX = [&placed](LabelAlignment alignment) {
        RecordingCanvas canvas;
        Answer goOn(true);
        EXPECT_EQ(PrintTestSheet(canvas, goOn, usaType(1), {}, {}, {"Box Line"}, alignment, placed, {{"Placed Person"}}),
                  EnvelopePrintResult::Printed);
        const QStringList texts = canvas.texts();
        EXPECT_EQ(texts.count(QStringLiteral("Placed Person")), 1);
        EXPECT_EQ(texts.count(QStringLiteral("Box Line")), 29) << "every label not placed";
        EXPECT_EQ(canvas.callsOf(CanvasCall::Rectangle).size(), 30);
        for (const CanvasCall &call : canvas.callsOf(CanvasCall::TextOut)) {
            if (call.text == QLatin1String("Box Line"))
                return call.point.x();
        }
        // Reached only when no box line was drawn; -1 stands for a position that was not found.
        return -1;
    };
    // Placed labels carry their own alignment in the plan, so the box's alignment is judged from a
    // box line alone: centred text must start further right than left-aligned text.
    EXPECT_GT(boxX(LabelAlignment::Centred), boxX(LabelAlignment::Left)) << "the box's own alignment";
}
