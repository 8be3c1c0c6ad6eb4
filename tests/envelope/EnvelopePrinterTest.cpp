/*
 * Prints envelopes onto a canvas that records its drawing calls, then compares those calls with
 * positions worked out again from the record in inches. The fixture sets up an upright envelope on
 * feed 6; a test changes the record, the content or the options and calls print(). The canvas
 * keeps the calls of earlier jobs, so a test that prints again and looks at single calls clears
 * them first. The remaining tests call the origin, rotation and logo functions directly, without a
 * print job.
 */
#include "common/Units.h"
#include "envelope/EnvelopePrinter.h"
#include "envelope/EnvelopeTypes.h"
#include "printing/PrintHelpers.h"
#include "platform/RecordingCanvas.h"
#include "envelope/FeedPlacement.h"
#include "printsetup/FeedMethods.h"
#include "support/ScriptedDialogs.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace envelopia;
using namespace envelopia::test;

namespace {

constexpr int kDpi = 600;
// Canvas coordinates start at the printable area, so a position measured from the paper's edge has
// this offset taken off.
const QPoint kOffset(75, 60); // 0.125 x 0.1 inch unprintable margin

// Callers add up the inches first and convert once, since rounding each part by itself could put
// the sum a unit off.
int dev(double inches) { return InchesToDevice(inches, kDpi); }

// Answers each overflow question with a preset reply and notes what was asked. Both fields are
// public, so a test can change the answer or clear the list between two jobs.
class ScriptedWarning : public OverflowWarning {
public:
    explicit ScriptedWarning(bool answer = true) : answer(answer) {}
    bool continuePrinting(const QString &item, const QString &word, const QString &line) override
    {
        // The three parts are joined with slashes, giving for example envelope/address/ followed
        // by the line that is too long.
        asked << item + u'/' + word + u'/' + line;
        return answer;
    }
    bool answer;
    QStringList asked;
};

class EnvelopePrinting : public ::testing::Test {
protected:
    // The page is 6300 units wide, which is 10.5 inches at 600 units per inch.
    EnvelopePrinting() : canvas(kDpi, 6300, kOffset)
    {
        record = defaultSlotRecord(1, false); // 9.5 x 4.12, 12/14/12 bold
        record.UseLogo = 0;
        // Sets the record's page position for feed 6, which for a height of 4.12 gives a PageY of
        // 4.38. It has to agree with options.feedMethod below, so a test that switches the feed
        // changes both.
        ApplyFeedPlacement(record, 6);
        content.returnLines = {QStringLiteral("Sample Return Address"), QStringLiteral("500 Broadway")};
        content.deliveryLines = {QStringLiteral("Mary Smith"), QStringLiteral("1212 Elm St"),
                                 QStringLiteral("Springfield, IL 62704")};
        content.note = QStringLiteral("AIR MAIL");
        // A picture is there even though the logo is off, so a test only needs to set UseLogo.
        content.logo = QImage(20, 20, QImage::Format_RGB32);
        content.logo.fill(Qt::red);
        options.feedMethod = 6;
    }
    EnvelopePrintResult print() { return PrintEnvelope(canvas, dialogs, warning, record, content, options); }
    // Returns the first match, so after two jobs without clearing, it finds the call from the
    // earlier one. A text that was not drawn fails the test and gives an empty call.
    CanvasCall textCall(const QString &text) const
    {
        for (const CanvasCall &c : canvas.callsOf(CanvasCall::TextOut)) {
            if (c.text == text)
                return c;
        }
        ADD_FAILURE() << "not drawn: " << text.toStdString();
        return {};
    }
    // Line height of a font size on the recording canvas, in inches.
    static double lineHeight(int points)
    {
        // The division truncates: 12 points give 100 units and 14 points give 116. A tenth is
        // added between lines, making 110 and 127 units.
        const int height = points * kDpi / 72;
        return DeviceToInches(height + height / 10, kDpi);
    }
    // The envelope's top in canvas terms: 4.38 inches on the paper less the 0.1 inch offset is
    // 4.28.
    double originY() const { return record.PageY - DeviceToInches(kOffset.y(), kDpi); }

    RecordingCanvas canvas;
    ScriptedDialogs dialogs;
    ScriptedWarning warning;
    TEnvelopeSettings record;
    EnvelopeContent content;
    EnvelopePrintOptions options;
};

} // namespace

TEST(EnvelopeOrigin, byShiftAndPagePosition)
{
    TEnvelopeSettings r;
    r.EnvLength = 9.5f;
    r.PageY = 4.38f;
    // The printable width plus the left offset is 6375 units, or 10.625 inches, so a 9.5-inch
    // envelope starts at 1.125.
    const double farSide = DeviceToInches(6300 + 75, kDpi) - 9.5;
    struct Case { int shift; float pageX; double x; };
    // With shift 0 the page position decides: 0.005 still counts as the near end, 0.5 as the far
    // one. Shift 1 takes the far side whatever PageX is, shift 2 goes back to the paper's edge at
    // -0.125, and 44 acts like 0.
    const Case cases[] = {
        {0, 0.005f, 0.0}, {0, 0.5f, farSide}, {0, 0.0f, 0.0}, {1, 0.0f, farSide}, {1, 1.5f, farSide},
        {2, 0.5f, -DeviceToInches(75, kDpi)}, {44, 0.005f, 0.0}, {44, 0.5f, farSide},
    };
    for (const Case &c : cases) {
        r.PageX = c.pageX;
        const EnvelopeOrigin o = envelopeOrigin(r, c.shift, 6300, QPoint(75, 60), kDpi);
        EXPECT_NEAR(o.x, c.x, 1e-6) << "shift " << c.shift << " PageX " << c.pageX;
        // The height on the page doesn't depend on the shift or on PageX.
        EXPECT_NEAR(o.y, 4.38 - 0.1, 1e-6);
    }
}

TEST(EnvelopeOrigin, turnedWhenExactlyOneFlipHolds)
{
    // Feed 7 and the rotate setting each turn the envelope by half a turn, so together they cancel
    // out.
    EXPECT_FALSE(envelopeTurned(6, false));
    EXPECT_TRUE(envelopeTurned(7, false));
    EXPECT_TRUE(envelopeTurned(6, true));
    EXPECT_FALSE(envelopeTurned(7, true));
}

TEST_F(EnvelopePrinting, drawsEveryItemWhereTheRecordSays)
{
    ASSERT_EQ(print(), EnvelopePrintResult::Printed);
    EXPECT_EQ(canvas.documentsEnded(), 1);
    EXPECT_EQ(canvas.title(), QStringLiteral("Envelopia"));
    EXPECT_EQ(canvas.orientation(), PageOrientation::Portrait) << "restored after the job";
    // The order counts too: return address, delivery address, note, and last the digits printed
    // with the bar code.
    EXPECT_EQ(canvas.texts(), (QStringList{"Sample Return Address", "500 Broadway", "Mary Smith", "1212 Elm St",
                                           "Springfield, IL 62704", "AIR MAIL", "62704"}));

    const double y0 = originY();
    // There is no offset in x, because at the near end the envelope starts at the printable edge.
    // The point is 180 across and 4.58 inches, or 2748 units, down.
    EXPECT_EQ(textCall(QStringLiteral("Sample Return Address")).point, QPoint(dev(0.3), dev(y0 + 0.3)));
    EXPECT_EQ(textCall(QStringLiteral("500 Broadway")).point, QPoint(dev(0.3), dev(y0 + 0.3 + lineHeight(12))));
    EXPECT_EQ(textCall(QStringLiteral("Mary Smith")).point, QPoint(dev(record.AddressLeft), dev(y0 + record.AddressTop)));
    // The third line is two line heights below the first, 254 units at 14 points.
    EXPECT_EQ(textCall(QStringLiteral("Springfield, IL 62704")).point,
              QPoint(dev(record.AddressLeft), dev(y0 + record.AddressTop + 2 * lineHeight(14))));
    EXPECT_EQ(textCall(QStringLiteral("AIR MAIL")).point, QPoint(dev(0.3), dev(y0 + record.NoteTop)));
    EXPECT_EQ(textCall(QStringLiteral("Mary Smith")).font.pointSize, 14);
    EXPECT_EQ(textCall(QStringLiteral("AIR MAIL")).font.escapement, 0);

    // 32 bars for five digits, the first one's left at the bar-code position.
    const QList<CanvasCall> bars = canvas.callsOf(CanvasCall::FillRect);
    // Five digits and a check digit take five bars each, and a frame bar at either end makes 32.
    ASSERT_EQ(bars.size(), 32);
    // The offset is added before the conversion and taken off after it, so the rounding happens on
    // the paper position. With a left of 5.25 inches the first bar starts at 3150.
    EXPECT_EQ(bars[0].rect.left(), dev(record.BarcodeLeft + DeviceToInches(75, kDpi)) - 75);
    // The bottom of a QRect is its last row inside, hence the 1. The first bar is a tall one,
    // 0.125 inch high.
    EXPECT_EQ(bars[0].rect.bottom() + 1, dev(y0 + record.BarcodeTop + DeviceToInches(60, kDpi) + 0.125) - 60);
}

TEST_F(EnvelopePrinting, turnedEnvelopeDrawsTheImageOfEachPlacement)
{
    options.feedMethod = 7;
    // The placement belongs to the feed and has to be worked out again when the feed changes.
    ApplyFeedPlacement(record, 7);
    ASSERT_EQ(print(), EnvelopePrintResult::Printed);
    const double y0 = originY();
    const CanvasCall first = textCall(QStringLiteral("Sample Return Address"));
    // Escapement counts tenths of a degree, so 1800 is half a turn.
    EXPECT_EQ(first.font.escapement, 1800);
    // Text is drawn from its own top-left corner, which after the turn is the bottom-right: 0.3,
    // 0.3 becomes 9.2, 3.82 inside the envelope.
    EXPECT_EQ(first.point, QPoint(dev(9.5 - 0.3), dev(y0 + 4.12 - 0.3)));
    const CanvasCall name = textCall(QStringLiteral("Mary Smith"));
    EXPECT_EQ(name.point, QPoint(dev(9.5 - record.AddressLeft), dev(y0 + 4.12 - record.AddressTop)));
    EXPECT_EQ(textCall(QStringLiteral("62704")).font.escapement, 1800) << "the bar-code digits are upside down too";

    // Feed 7 with the rotate setting on prints upright, like feed 6.
    canvas.calls.clear();
    options.rotate180 = true;
    ASSERT_EQ(print(), EnvelopePrintResult::Printed);
    EXPECT_EQ(textCall(QStringLiteral("Sample Return Address")).font.escapement, 0);
}

TEST_F(EnvelopePrinting, turnedBarcodeUsesTheWidthAllowanceOfItsCode)
{
    options.rotate180 = true;
    struct Case { const char *zipLine; double allowance; int bars; };
    // Five digits give 32 bars. A nine-digit ZIP gives 62, eleven digits and a check digit at five
    // bars each plus two frame bars, and it makes no difference whether the hyphen is typed.
    const Case cases[] = {{"Springfield, IL 62704", 1.5, 32}, {"Springfield, IL 62704-1234", 2.4, 62},
                          {"Springfield, IL 627041234", 2.4, 62}};
    for (const Case &c : cases) {
        canvas.calls.clear();
        content.deliveryLines[2] = QString::fromLatin1(c.zipLine);
        ASSERT_EQ(print(), EnvelopePrintResult::Printed);
        const QList<CanvasCall> bars = canvas.callsOf(CanvasCall::FillRect);
        ASSERT_EQ(bars.size(), c.bars) << c.zipLine;
        // Looks for the outermost edges over all the bars, so the check doesn't depend on the
        // order in which a turned code is drawn.
        int left = bars[0].rect.left();
        int bottom = 0;
        for (const CanvasCall &bar : bars) {
            left = qMin(left, bar.rect.left());
            bottom = qMax(bottom, bar.rect.bottom() + 1);
        }
        // The code's left edge is the mirrored position less the allowed width. With a left of
        // 5.25, five digits start at 2.75 inches and the long codes at 1.85. One unit of rounding
        // is accepted.
        EXPECT_NEAR(left, dev(9.5 - record.BarcodeLeft - c.allowance), 1) << c.zipLine;
        EXPECT_NEAR(bottom, dev(originY() + 4.12 - record.BarcodeTop), 1) << c.zipLine;
    }
}

TEST_F(EnvelopePrinting, returnAddressMovesRightOfTheLogo)
{
    record.UseLogo = 1;
    ASSERT_EQ(print(), EnvelopePrintResult::Printed);
    // The return address moves by the logo's left and width and a gap of 0.1 inch, so it starts at
    // 1.45 inches, or 870 units.
    EXPECT_EQ(textCall(QStringLiteral("Sample Return Address")).point.x(), dev(0.3 + 0.3 + 0.75 + 0.1));
    const QList<CanvasCall> pictures = canvas.callsOf(CanvasCall::StretchDraw);
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_EQ(pictures[0].rect, QRect(dev(0.3), dev(originY() + 0.3), dev(0.75), dev(0.75)));

    canvas.calls.clear();
    // With the option off the logo is still printed, but the address goes back to its own left
    // position.
    options.shiftReturnForLogo = false;
    ASSERT_EQ(print(), EnvelopePrintResult::Printed);
    EXPECT_EQ(textCall(QStringLiteral("Sample Return Address")).point.x(), dev(0.3));

    // Turned, the logo is drawn one pixel smaller, turned, at the image of its box.
    canvas.calls.clear();
    options.rotate180 = true;
    ASSERT_EQ(print(), EnvelopePrintResult::Printed);
    const CanvasCall turned = canvas.callsOf(CanvasCall::StretchDraw).value(0);
    EXPECT_EQ(turned.pictureSize, QSize(19, 19));
    // The logo's far corner, 0.3 + 0.75 = 1.05 inches along both axes, becomes the top-left corner
    // once the envelope is turned.
    EXPECT_EQ(turned.rect.topLeft(), QPoint(dev(9.5 - 1.05), dev(originY() + 4.12 - 1.05)));
}

TEST_F(EnvelopePrinting, centredLinesStartOnTheirWidestLine)
{
    content.centred = true;
    ASSERT_EQ(print(), EnvelopePrintResult::Printed);
    // 14 points: 116 units high, 58 wide a character.
    const double widest = DeviceToInches(21 * 58, kDpi);
    const double name = DeviceToInches(10 * 58, kDpi);
    EXPECT_EQ(textCall(QStringLiteral("Mary Smith")).point.x(), dev(record.AddressLeft + (widest - name) * 0.5));
    // The widest line defines the block and therefore stays at the record's left position.
    EXPECT_EQ(textCall(QStringLiteral("Springfield, IL 62704")).point.x(), dev(record.AddressLeft));
}

TEST_F(EnvelopePrinting, overflowWarningDecidesWhetherTheJobGoesOut)
{
    record.AddressFont.Size = 12; // 100 units high: a character is 1/12 inch
    record.AddressLeft = 4.37f;
    // At 50 units a character the first line is 4800 units long. Starting at 4.37 inches it runs
    // past the 11-inch limit, while the city line fits and raises no question.
    content.deliveryLines = {QString(96, u'W'), QStringLiteral("Springfield, IL 62704")}; // 8 inches

    warning.answer = false;
    // The question comes after the job has begun, so a no has to abort an open document. The
    // orientation must be put back on this path as well.
    EXPECT_EQ(print(), EnvelopePrintResult::Abandoned);
    EXPECT_EQ(canvas.documentsAborted(), 1);
    EXPECT_EQ(canvas.documentsEnded(), 0);
    EXPECT_EQ(warning.asked, QStringList{QStringLiteral("envelope/address/") + QString(96, u'W')});
    EXPECT_EQ(canvas.orientation(), PageOrientation::Portrait);

    warning.answer = true;
    EXPECT_EQ(print(), EnvelopePrintResult::Printed);
    EXPECT_EQ(canvas.documentsEnded(), 1);

    // With the warning off the long line is printed without a question, so neither answer matters.
    options.warnForTextOverflow = false;
    warning.asked.clear();
    EXPECT_EQ(print(), EnvelopePrintResult::Printed);
    EXPECT_TRUE(warning.asked.isEmpty());
}

TEST_F(EnvelopePrinting, overflowNeedsTheLineToRunPastElevenInches)
{
    record.AddressFont.Size = 12;
    record.AddressLeft = 2.6f;
    // Reaching the limit is still allowed; the 0.4 is a reserve added to the line's end.
    content.deliveryLines = {QString(96, u'W')}; // 8.0 + 2.6 + 0.4 reaches 11.0 exactly
    ASSERT_EQ(print(), EnvelopePrintResult::Printed);
    EXPECT_TRUE(warning.asked.isEmpty());

    // One more character brings the sum to about 11.08 inches, just enough for a question.
    content.deliveryLines = {QString(97, u'W')};
    ASSERT_EQ(print(), EnvelopePrintResult::Printed);
    EXPECT_EQ(warning.asked.size(), 1);
}

TEST_F(EnvelopePrinting, statsPrintsTheMeasurementPage)
{
    // The keyword in the first delivery line is matched in spite of its mixed case. The second
    // line is far too long on purpose: a normal job would ask about it, the measurement page must
    // not.
    content.deliveryLines = {QStringLiteral("sTaTs"), QString(200, u'W')};
    // The slot number appears in the page's heading as Envelope # 2.
    options.slot = 2;
    ASSERT_EQ(print(), EnvelopePrintResult::Printed);
    // Lengths are printed in inches with two decimals. The list is compared whole, so the address
    // lines themselves must not appear.
    EXPECT_EQ(canvas.texts(),
              (QStringList{"Return Address:  towards Printer --->", "From Left of envelope: 0.30",
                           "From Top of envelope : 0.30", "Envelope # 2  Feed # 6", "From Left of envelope: 4.37",
                           "From top of envelope: 1.90", "(Envelope Left from Left of page: 0.00)",
                           "(Envelope Top from Top of page: 4.38)", "Note Left: 0.30 Note Top: 3.30",
                           "Barcode Left: 5.25Barcode Top: 3.64"}));
    const QList<CanvasCall> outline = canvas.callsOf(CanvasCall::Rectangle);
    ASSERT_EQ(outline.size(), 1);
    // The outline shows the envelope's own edge, so it starts at the envelope's origin.
    EXPECT_EQ(outline[0].rect.topLeft(), QPoint(0, dev(originY())));
    EXPECT_TRUE(canvas.callsOf(CanvasCall::FillRect).isEmpty()) << "no bar code";
    EXPECT_TRUE(warning.asked.isEmpty()) << "no overflow warning";
    // The bar-code figures stand one 12-point line below the place where the bars would start.
    EXPECT_EQ(textCall(QStringLiteral("Barcode Left: 5.25Barcode Top: 3.64")).point.y(),
              dev(originY() + record.BarcodeTop + lineHeight(12)));
}

TEST_F(EnvelopePrinting, emptyNoteAndOffItemsDrawNothingButTheNoteFontIsSet)
{
    content.note.clear();
    record.UseReturn = 0;
    record.UseBarcode = 0;
    ASSERT_EQ(print(), EnvelopePrintResult::Printed);
    EXPECT_EQ(canvas.texts(), (QStringList{"Mary Smith", "1212 Elm St", "Springfield, IL 62704"}));
    // With no note text and no bar code to follow, the note's font is the last one set and is
    // still on the canvas after the job.
    EXPECT_EQ(canvas.font().pointSize, record.NoteFont.Size);
    EXPECT_TRUE(canvas.callsOf(CanvasCall::FillRect).isEmpty());
}

TEST_F(EnvelopePrinting, aBusyPrinterPrintsNothing)
{
    canvas.setPrinting(true);
    // The busy check comes before the first drawing call: the user gets one message and the canvas
    // is left untouched.
    EXPECT_EQ(print(), EnvelopePrintResult::PrinterBusy);
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests[0].heading, QStringLiteral("Printer busy"));
    EXPECT_EQ(dialogs.requests[0].text, QStringLiteral("Printer is Busy"));
    EXPECT_TRUE(canvas.calls.isEmpty());
}

TEST_F(EnvelopePrinting, failuresDropTheJobAndRestoreTheOrientation)
{
    record.UseLogo = 1;
    // A null picture with the logo switched on makes the job fail after it has begun, so the open
    // document has to be aborted before the error reaches the caller.
    content.logo = QImage();
    EXPECT_THROW(print(), PrintError);
    EXPECT_EQ(canvas.documentsAborted(), 1);
    EXPECT_EQ(canvas.documentsEnded(), 0);
    EXPECT_FALSE(canvas.printing());
    EXPECT_EQ(canvas.orientation(), PageOrientation::Portrait);

    // This failure comes earlier, when the document is being started. The orientation has already
    // been dealt with by then and must still end up as portrait.
    canvas.failNextBegin();
    record.UseLogo = 0;
    EXPECT_THROW(print(), PrintError);
    EXPECT_EQ(canvas.orientation(), PageOrientation::Portrait);
}

TEST_F(EnvelopePrinting, absurdInputPrintsWithoutCrashing)
{
    // Huge values and a NaN have no sensible device coordinate, and the 500 extra lines run far
    // off the page. The test asks only that the job gets to its end, not where anything lands.
    record.AddressLeft = 1e30f;
    record.NoteTop = -1e30f;
    record.BarcodeLeft = std::numeric_limits<float>::quiet_NaN();
    for (int i = 0; i < 500; ++i)
        content.deliveryLines << QString(300, u'x');
    options.warnForTextOverflow = false;
    EXPECT_EQ(print(), EnvelopePrintResult::Printed);
}

TEST(RotateBitmap, halfATurnMirrorsThroughTheCentre)
{
    // Each source pixel has its own colour, so a pixel taken from the wrong place can't pass
    // unnoticed.
    QImage source(7, 5, QImage::Format_RGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            source.setPixel(x, y, qRgb(x * 30, y * 40, 7));
    int rows = 0;
    const QImage turned = RotateBitmap(source, QSize(6, 4), 180, [&] { ++rows; });
    ASSERT_EQ(turned.size(), QSize(6, 4));
    // The callback runs three times for a result four rows high.
    EXPECT_EQ(rows, 3);
    // Destination centre (3, 2), source centre (3, 2): D(x, y) = S(6 - x, 4 - y).
    for (int y = 1; y < 4; ++y)
        for (int x = 1; x < 6; ++x)
            EXPECT_EQ(turned.pixel(x, y), source.pixel(6 - x, 4 - y)) << x << "," << y;
}

TEST(RotateBitmap, emptyPicturesGiveABlankResult)
{
    // No source still gives a picture of the size asked for, filled with white, so the caller has
    // something to draw.
    EXPECT_EQ(RotateBitmap(QImage(), QSize(3, 3), 180).pixel(1, 1), qRgb(255, 255, 255));
    // Without a size there is nothing to fill, and the result is a null image.
    EXPECT_TRUE(RotateBitmap(QImage(4, 4, QImage::Format_RGB32), QSize(), 180).isNull());
}

TEST(LogoPicture, theBuiltInDoveStandsInForAMissingFileAndGarbageIsRefused)
{
    // No path and a path to a file that doesn't exist both end in a usable picture. Only a file
    // that exists but can't be read as one is an error.
    EXPECT_FALSE(loadLogoPicture(QString()).isNull());
    EXPECT_FALSE(loadLogoPicture(QStringLiteral("/no/such/logo.bmp")).isNull());
    QTemporaryDir dir;
    const QString garbage = dir.filePath(QStringLiteral("logo.bmp"));
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("this is not a picture");
    // Closing flushes the text to disk, so the loader finds the garbage and not an empty file.
    file.close();
    // Written out as try and catch because the message is checked as well: it has to name the
    // file.
    try {
        loadLogoPicture(garbage);
        FAIL() << "a file that is no picture is refused";
    } catch (const PrintError &error) {
        EXPECT_TRUE(error.message().contains(garbage)) << qPrintable(error.message());
    }
}
