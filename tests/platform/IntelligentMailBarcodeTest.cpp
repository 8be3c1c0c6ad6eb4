/*
 * Tests the barcode from its fields to the printed bars. imbBars() turns the fields into 65
 * letters, one of F, A, D or T for each bar, and is compared with known codes, checked for codes
 * that coincide and given fields it must refuse. printImb() then draws onto a recording canvas,
 * and the rectangles found there are read back into the same letters. A second, turned drawing is
 * compared with the upright one bar by bar.
 */
#include "platform/IntelligentMailBarcode.h"
#include "platform/RecordingCanvas.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace envelopia {
namespace {

// Routing comes first here because it changes most often, but the braces fill ImbFields in another
// order, with routing last. A bare fields("01234") keeps the other four at their defaults.
ImbFields fields(const char *routing, const char *id = "01", const char *service = "234",
                 const char *mailer = "567094", const char *serial = "987654321")
{
    return {QString::fromLatin1(id), QString::fromLatin1(service), QString::fromLatin1(mailer),
            QString::fromLatin1(serial), QString::fromLatin1(routing)};
}

TEST(IntelligentMailBarcode, ThePublishedTestVectors)
{
    const struct {
        ImbFields fields;
        const char *bars;
    } vectors[] = {
        {fields(""), "ATTFATTDTTADTAATTDTDTATTDAFDDFADFDFTFFFFFTATFAAAATDFFTDAADFTFDTDT"},
        {fields("01234"), "DTTAFADDTTFTDTFTFDTDDADADAFADFATDDFTAAAFDTTADFAAATDFDTDFADDDTDFFT"},
        {fields("012345678"), "ADFTTAFDTTTTFATTADTAAATFTFTATDAAAFDDADATATDTDTTDFDTDATADADTDFFTFA"},
        {fields("01234567891"), "AADTFFDFTDADTAADAATFDTDDAAADDTDTTDAFADADDDTFFFDDTTTADFAAADFTDAADA"},
        {fields("96713024817", "23", "270", "592831", "482031240"),
         "DDADATADTAATDTTTDFDTTFTFFADTFTDFTATAAFTTFATDAATATDATATFADAADDTFDT"},
    };
    for (const auto &v : vectors) {
        SCOPED_TRACE(qPrintable(v.fields.humanReadable()));
        EXPECT_EQ(imbBars(v.fields), QString::fromLatin1(v.bars));
    }
}

TEST(IntelligentMailBarcode, RoutingLengthsAndIdentifiersEachMakeTheirOwnCode)
{
    // Every routing-code length and every allowed second identifier digit
    // gives 65 bars of the four states, and no two of these codes agree.
    QStringList seen;
    // Four lengths times seven identifiers make 28 codes, each compared with those before it. The
    // identifiers 10 and 94 show that the first digit may go above 4, unlike the second.
    for (const char *routing : {"", "62704", "627041234", "62704123456"}) {
        for (const char *id : {"00", "01", "02", "03", "04", "10", "94"}) {
            SCOPED_TRACE(std::string(routing) + "/" + id);
            const QString bars = imbBars(fields(routing, id));
            ASSERT_EQ(bars.size(), 65);
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^[FADT]{65}$")).match(bars).hasMatch());
            EXPECT_FALSE(seen.contains(bars));
            seen << bars;
        }
    }
    // A nine-digit mailer ID takes a six-digit serial number.
    EXPECT_EQ(imbBars(fields("62704", "00", "700", "901234567", "000001")).size(), 65);
}

TEST(IntelligentMailBarcode, FieldsThatMakeNoCodeAreNamed)
{
    // Mailer ID and serial number share 15 digits, 6 + 9 or 9 + 6. So 987654321 is right after
    // 567094 but too long after 901234567, and the message names the length that this mailer ID
    // asks for.
    const struct {
        ImbFields fields;
        const char *problem;
    } cases[] = {
        {fields("", "05"), "The barcode identifier must be two digits, the second 0 to 4."},
        {fields("", "1"), "The barcode identifier must be two digits, the second 0 to 4."},
        {fields("", "01", "23"), "The service type must be three digits."},
        {fields("", "01", "234", "56709"), "The mailer ID must be six digits, or nine when it begins with 9."},
        {fields("", "01", "234", "567094567"), "The mailer ID must be six digits, or nine when it begins with 9."},
        {fields("", "01", "234", "901234567", "987654321"), "The serial number must be 6 digits with this mailer ID."},
        {fields("", "01", "234", "567094", "98765432x"), "The serial number must be 9 digits with this mailer ID."},
        {fields("1234"), "The ZIP code must have 5, 9 or 11 digits."},
        {fields("62704-1234"), "The ZIP code must have 5, 9 or 11 digits."},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.fields.problem(), QString::fromLatin1(c.problem));
        EXPECT_THROW(imbBars(c.fields), BarcodeError);
    }
}

TEST(IntelligentMailBarcode, PrintedBarsHaveTheStatesHeightsAndPitch)
{
    RecordingCanvas canvas(600, 4800, QPoint(0, 0));
    const ImbFields f = fields("01234567891");
    printImb(canvas, f, 1.0, 2.0, false, true);
    const QList<CanvasCall> bars = canvas.callsOf(CanvasCall::FillRect);
    ASSERT_EQ(bars.size(), 65);
    const QString expected = imbBars(f);
    // The top is 2.0 inches at 600 dpi. A bar without extenders is 87 - 2 * 29 = 29 dots high, and
    // one with a single extender 87 - 29 = 58.
    const int top = 1200, full = 87, extender = 29; // 0.145 and 0.0485 inch at 600 dpi
    for (int i = 0; i < 65; ++i) {
        SCOPED_TRACE(i);
        const QRect r = bars[i].rect;
        // There are 22 bars to the inch, 27.27 dots apart. Each place is rounded from the start of
        // the code, so the error does not add up: bar 64 stands at 600 + 1745 = 2345, where steps
        // of 27 would end at 2328.
        EXPECT_EQ(r.left(), 600 + qRound(i * 600.0 / 22));
        EXPECT_EQ(r.width(), 12);
        const bool reachesTop = r.top() == top;
        // QRect's bottom is the last row inside, so a full bar from 1200 ends at 1286, not 1287.
        const bool reachesBottom = r.bottom() == top + full - 1;
        // The two ends alone tell the state: both reached is F, only the top A, only the bottom D,
        // neither T.
        const QChar state = reachesTop ? (reachesBottom ? u'F' : u'A') : (reachesBottom ? u'D' : u'T');
        EXPECT_EQ(state, expected[i]);
        EXPECT_NEAR(r.height(), state == u'F' ? full : state == u'T' ? full - 2 * extender : full - extender, 1);
    }
    ASSERT_EQ(canvas.callsOf(CanvasCall::TextOut).size(), 1);
    EXPECT_EQ(canvas.callsOf(CanvasCall::TextOut)[0].text, QStringLiteral("01 234 567094 987654321 01234567891"));

    // Turned: the same code read from the other side, ascenders and
    // descenders exchanged, in the same box.
    RecordingCanvas turned(600, 4800, QPoint(0, 0));
    // The turned code is given a point one full bar height lower, 87 dots, so that it fills the
    // same rows, 1200 to 1286, as the upright one.
    printImb(turned, f, 1.0, 2.0 + 0.145, true, false);
    const QList<CanvasCall> turnedBars = turned.callsOf(CanvasCall::FillRect);
    ASSERT_EQ(turnedBars.size(), 65);
    for (int i = 0; i < 65; ++i) {
        // The i-th bar drawn is the upright i-th bar turned into place 64 - i.
        const QRect upright = bars[i].rect;
        const QRect r = turnedBars[i].rect;
        // The first bar drawn lands where the last upright one stands, at 2345.
        EXPECT_EQ(r.left(), bars[64 - i].rect.left()) << i;
        EXPECT_EQ(r.height(), upright.height()) << i;
        // The gap above a turned bar equals the gap below the upright one. An ascender from 1200
        // to 1257 leaves 29 dots below it, so turned it starts at 1229 and has become a descender.
        EXPECT_EQ(r.top() - top, top + full - 1 - upright.bottom()) << i;
    }
}

} // namespace
} // namespace envelopia
