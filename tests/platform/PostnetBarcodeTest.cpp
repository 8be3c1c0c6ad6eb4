/*
 * Checks PostNet encoding first as plain values, then as drawing. postnetCheckDigit and
 * postnetBars turn digits into a check digit and a list of full and short bars; TSSBarcode keeps
 * the data and draws it through a canvas. RecordingCanvas keeps the calls made on it, so the
 * drawing tests measure rectangles and text. Dividing by the canvas resolution turns its units
 * into inches.
 */
#include "platform/PostnetBarcode.h"
#include "platform/RecordingCanvas.h"

#include <gtest/gtest.h>

#include "support/QtValuePrinting.h"

using namespace envelopia;

namespace {
// Spells full bars as | and short ones as a dot, so that a failure shows the code as it would
// look.
QString pattern(const QList<bool> &bars)
{
    QString out;
    for (bool full : bars)
        out += full ? u'|' : u'.';
    return out;
}
} // namespace

TEST(PostnetBarcode, encodesDigitsWithCheckDigitAndFrameBars)
{
    EXPECT_EQ(postnetCheckDigit(QStringLiteral("62704")), 1);  // 6+2+7+0+4 = 19
    EXPECT_EQ(postnetCheckDigit(QStringLiteral("00000")), 0);
    // frame, 1 = ...||, 2 = ..|.|, check 7 (1+2 = 3) = |...|, frame
    EXPECT_EQ(pattern(postnetBars(QStringLiteral("12"))), QStringLiteral("|...||..|.||...||"));
    // Eleven digits and the check digit give 12 groups of five, and the two frame bars make 12 * 5
    // + 2 = 62.
    const QList<bool> bars = postnetBars(QStringLiteral("62704123412"));
    EXPECT_EQ(bars.size(), 62);
    // Bar 0 is the frame, so digit n takes bars 1 + 5n to 5 + 5n, and two of those five are full.
    for (qsizetype digit = 0; digit < 12; ++digit)
        EXPECT_EQ(std::count(bars.begin() + 1 + digit * 5, bars.begin() + 6 + digit * 5, true), 2) << digit;
    EXPECT_TRUE(postnetBars(QString()).isEmpty());
}

TEST(PostnetBarcode, acceptsOnlyDigitsAndHyphens)
{
    TSSBarcode code;
    code.setData(QStringLiteral("62704-1234"));
    EXPECT_EQ(code.digits(), QStringLiteral("627041234"));
    for (const char *bad : {"6270A", "62704 1234", "+1"}) {
        try {
            code.setData(QString::fromLatin1(bad));
            FAIL() << bad;
        } catch (const BarcodeError &e) {
            EXPECT_STREQ(e.what(), "PostNet barcodes must be numeric");
        }
    }
    EXPECT_EQ(code.data(), QStringLiteral("62704-1234")) << "refused data keeps the previous code";
}

TEST(PostnetBarcode, drawsBarsWithinThePostalTolerances)
{
    RecordingCanvas canvas(1200, 12000, QPoint(120, 60));
    TSSBarcode code;
    code.setHumanReadable(false);
    code.printAt(canvas, 1.0, 1.0);
    EXPECT_TRUE(canvas.calls.isEmpty()) << "no data, no bars";

    code.setData(QStringLiteral("62704"));
    code.printAt(canvas, 1.0, 1.0);
    const QList<CanvasCall> bars = canvas.callsOf(CanvasCall::FillRect);
    // Five digits and the check digit are 30 bars, plus the two frame bars.
    ASSERT_EQ(bars.size(), 32);
    EXPECT_EQ(bars[0].rect.left(), 1200 - 120) << "the printing offset is taken off";
    EXPECT_EQ(bars[0].rect.top(), 1200 - 60);
    for (const CanvasCall &bar : bars) {
        EXPECT_NEAR(bar.rect.width() / 1200.0, 0.020, 0.005);
        const double height = bar.rect.height() / 1200.0;
        EXPECT_TRUE(std::abs(height - 0.125) <= 0.010 || std::abs(height - 0.050) <= 0.010) << height;
        EXPECT_EQ(bar.rect.bottom(), bars[0].rect.bottom()) << "bars stand on one line";
    }
    // 32 bars have 31 gaps between their left edges; the inverse of the pitch in inches is bars
    // per inch.
    const double pitch = (bars[31].rect.left() - bars[0].rect.left()) / 31.0 / 1200.0;
    EXPECT_GE(1.0 / pitch, 20.0);
    EXPECT_LE(1.0 / pitch, 24.0);
    // 31 steps of 1/22 inch and the width of the last bar, about 1.429 inches.
    EXPECT_NEAR(code.codeWidth(), 31 / 22.0 + 0.02, 1e-9);
}

TEST(PostnetBarcode, humanReadableDigitsUnderTheBarsInCourierNew)
{
    RecordingCanvas canvas(600, 6000, QPoint(0, 0));
    TSSBarcode code;
    code.setData(QStringLiteral("62704"));
    code.printAt(canvas, 1.0, 1.0);
    const QList<CanvasCall> texts = canvas.callsOf(CanvasCall::TextOut);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0].text, QStringLiteral("62704"));
    EXPECT_EQ(texts[0].font.name, QStringLiteral("Courier New"));
    // The bars start at one inch, 600 units down, and a full bar is 0.125 inch or 75 units high.
    EXPECT_GT(texts[0].point.y(), 600 + 75) << "below the bars";
    EXPECT_EQ(canvas.font().name, QStringLiteral("ARIAL")) << "the caller's font comes back";
}
