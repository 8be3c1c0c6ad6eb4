// Whole envelopes printed to PDF and read back with poppler: the items land
// where the record puts them, upright and turned, and the bar code reads
// back as the postal pattern of its ZIP code.
#include "envelope/EnvelopePrinter.h"
#include "envelope/EnvelopeTypes.h"
#include "platform/IntelligentMailBarcode.h"
#include "platform/PostnetBarcode.h"
#include "common/AddressText.h"
#include "platform/QtPrintCanvas.h"
#include "envelope/FeedPlacement.h"
#include "printsetup/FeedMethods.h"
#include "support/PdfProbe.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace envelopia;
using namespace envelopia::test;

namespace {

// Items are placed from the printable area's edge, so this margin comes back in when a position is
// measured from the paper's edge.
constexpr double kMargin = 0.25; // the PDF's unprintable margin, inches
constexpr double kPoint = 72.0;

// Lets each job run to its end, since an overflow question answered with no would abandon it.
class AlwaysContinue : public OverflowWarning {
public:
    bool continuePrinting(const QString &, const QString &, const QString &) override { return true; }
};

// Prints one envelope for each call of print() and finds its texts again in the PDF. A test must
// call print() before envelopeCorner(), because the corner is worked out from the placement that
// the last print used.
class EnvelopePdf : public ::testing::Test {
protected:
    EnvelopePdf()
    {
        record = defaultSlotRecord(1, false);
        // With a logo the return address could be shifted to the right of it, and would no longer
        // be at ReturnLeft.
        record.UseLogo = 0;
        content.returnLines = {QStringLiteral("Returnline")};
        // The text looked up on the page is one word without spaces, since the PDF is searched
        // word by word.
        content.deliveryLines = {QStringLiteral("Deliveryname"), QStringLiteral("1212 Elm St"),
                                 QStringLiteral("Springfield, IL 62704")};
        content.note = QStringLiteral("AIRMAIL");
    }
    QString print(int feed, bool rotate)
    {
        const QString pdf = dir.path(QStringLiteral("envelope.pdf"));
        // Some tests print several times to the same path. Removing the old file keeps a failed
        // job from passing with the previous page.
        QFile::remove(pdf);
        options.feedMethod = feed;
        options.rotate180 = rotate;
        options.humanReadableBarcode = false;
        // Feed placement changes the record it is given. Working on a copy keeps the fixture's
        // record the same from one feed to the next.
        TEnvelopeSettings working = record;
        ApplyFeedPlacement(working, feed);
        // Kept for envelopeCorner(), which needs the page position that this feed gave.
        placed = working;
        PdfPrintCanvas canvas(pdf, 600, QPageLayout::Inch, QMarginsF(kMargin, kMargin, kMargin, kMargin));
        EXPECT_EQ(PrintEnvelope(canvas, dialogs, warning, working, content, options), EnvelopePrintResult::Printed);
        // The file may be read only after finish(), so it is called before the path is handed
        // back.
        EXPECT_TRUE(canvas.finish());
        return pdf;
    }
    PdfWord word(const QList<PdfWord> &words, const QString &text) const
    {
        for (const PdfWord &w : words) {
            if (w.text == text)
                return w;
        }
        // Marks the test as failed but lets it go on with an empty word, so one missing text
        // doesn't hide the results of the others.
        ADD_FAILURE() << "not in the PDF: " << text.toStdString();
        return {};
    }
    // The text items and their positions inside the envelope, inches.
    struct Item { const char *text; double x, y; };
    // Positions are measured from the envelope's own corner and come from the untouched record.
    // The caller adds the corner or mirrors them.
    QList<Item> items() const
    {
        return {{"Returnline", record.ReturnLeft, record.ReturnTop},
                {"Deliveryname", record.AddressLeft, record.AddressTop},
                {"AIRMAIL", record.NoteLeft, record.NoteTop}};
    }
    // The envelope's top-left corner on the paper, inches (shift 0).
    QPointF envelopeCorner() const
    {
        // A PageX of practically zero means the near end, where the envelope starts at the margin.
        // Otherwise it ends at the far edge of the 11-inch side: a 9.5-inch envelope starts at 1.5
        // inches.
        const double x = placed.PageX < 0.01f ? kMargin : 11.0 - placed.EnvLength;
        return {x, placed.PageY};
    }

    TempFolder dir;
    ScriptedDialogs dialogs;
    AlwaysContinue warning;
    TEnvelopeSettings record;
    TEnvelopeSettings placed;
    EnvelopeContent content;
    EnvelopePrintOptions options;
};

// Points of a paper position in inches.
QPointF points(double x, double y) { return {x * kPoint, y * kPoint}; }


} // namespace

TEST_F(EnvelopePdf, uprightItemsLandAtTheirPositions)
{
    // Printing comes first because the next line reads the placement it leaves behind.
    const QList<PdfWord> words = pdfWords(print(6, false));
    const QPointF corner = envelopeCorner();
    for (const Item &item : items()) {
        const PdfWord w = word(words, QString::fromLatin1(item.text));
        const QPointF want = points(corner.x() + item.x, corner.y() + item.y);
        // One point is 1/72 inch. The vertical check is half a point looser.
        EXPECT_NEAR(w.box.left(), want.x(), 1.0) << item.text;
        EXPECT_NEAR(w.box.top(), want.y(), 1.5) << item.text;
    }
}

TEST_F(EnvelopePdf, turnedItemsLandAtTheImageOfTheirPositions)
{
    // Feed 7 turns the envelope by itself, without the rotate setting.
    const QList<PdfWord> words = pdfWords(print(7, false));
    const QPointF corner = envelopeCorner();
    for (const Item &item : items()) {
        const PdfWord w = word(words, QString::fromLatin1(item.text));
        // Upside down, the text's top-left corner is the box's bottom-right.
        const QPointF want =
            points(corner.x() + record.EnvLength - item.x, corner.y() + record.EnvHeight - item.y);
        EXPECT_NEAR(w.box.right(), want.x(), 1.0) << item.text;
        EXPECT_NEAR(w.box.bottom(), want.y(), 1.5) << item.text;
    }
}

TEST_F(EnvelopePdf, farEndFeedPutsTheEnvelopeAgainstThePageEnd)
{
    const QList<PdfWord> words = pdfWords(print(1, false));
    const PdfWord w = word(words, QStringLiteral("Deliveryname"));
    // The two margins cancel, leaving 11 minus the envelope's length plus the item's left. With
    // 9.5 and 4.37 that is 5.87 inches, or about 423 points.
    EXPECT_NEAR(w.box.left(), (11.0 - kMargin - record.EnvLength + kMargin + record.AddressLeft) * kPoint, 1.0);
    EXPECT_NEAR(w.box.top(), record.AddressTop * kPoint, 1.5) << "feed 1 puts the envelope at the top";
}

TEST_F(EnvelopePdf, barcodeReadsBackAsItsZipCode)
{
    struct Case { const char *zipLine; const char *digits; };
    // A five-digit ZIP is encoded as it stands. The nine-digit one is expected with two more
    // digits, so its bar code holds eleven.
    const Case cases[] = {{"Springfield, IL 62704", "62704"},
                          {"Springfield, IL 62704-1234", "627041234" "12"},
                          {"Austin, TX 78701", "78701"}};
    for (bool rotate : {false, true}) {
        for (const Case &c : cases) {
            // Only the city line changes; the street line stays the same for all the cases.
            content.deliveryLines[2] = QString::fromLatin1(c.zipLine);
            const QString pdf = print(6, rotate);
            constexpr int kDpi = 300;
            const QImage page = pdfPage(pdf, kDpi);
            ASSERT_FALSE(page.isNull());
            const QPointF corner = envelopeCorner();
            // The strip is wide enough for the longest code. Turned, the code ends at EnvLength -
            // BarcodeLeft and reaches back up to 2.4 inches, so the strip starts 2.6 inches before
            // that end. With 9.5 and 5.25 that is 1.65 inches from the corner.
            const double left = rotate ? corner.x() + record.EnvLength - record.BarcodeLeft - 2.6
                                       : corner.x() + record.BarcodeLeft - 0.1;
            // Turned, the bars stand on the mirrored BarcodeTop and rise from it, so the strip
            // starts 0.2 inch above that line and ends 0.05 inch below.
            const double top = rotate ? corner.y() + record.EnvHeight - record.BarcodeTop - 0.2
                                      : corner.y() + record.BarcodeTop - 0.05;
            const QRect region(int(left * kDpi), int(top * kDpi), int(3.3 * kDpi), int(0.25 * kDpi));
            // Half a turn leaves tall bars tall and short bars short. Only their order changes, so
            // reversing the list is enough.
            QList<bool> bars = readBars(page, region);
            if (rotate)
                std::reverse(bars.begin(), bars.end());
            EXPECT_EQ(bars, postnetBars(QString::fromLatin1(c.digits))) << c.zipLine << (rotate ? " turned" : "");
        }
    }
}

TEST_F(EnvelopePdf, intelligentMailBarcodeReadsBackBarByBarUprightAndTurned)
{
    content.deliveryLines[2] = QStringLiteral("Springfield, IL 62704-1234");
    options.barcode = BarcodeKind::IntelligentMail;
    options.imb = ImbSettings{QStringLiteral("00"), QStringLiteral("700"), QStringLiteral("567094"), 1};
    options.serial = 987654321;
    // Built from the same settings, serial number and delivery lines that the print job gets, so
    // the expected bars follow any change made to them above.
    const QString expected =
        imbBars(imbFieldsFor(options.imb, options.serial, BarcodeDigits(content.deliveryLines, true)));
    // A pixel is 0.0025 inch, fine enough for the narrowest height range below, 0.039 to 0.057
    // inch, to span about seven pixels.
    constexpr int kDpi = 400;
    for (bool rotate : {false, true}) {
        SCOPED_TRACE(rotate ? "turned" : "upright");
        const QImage page = pdfPage(print(6, rotate), kDpi);
        ASSERT_FALSE(page.isNull());
        const QPointF corner = envelopeCorner();
        // The strip leaves 0.1 inch free at the sides and 0.03 inch above and below. The size adds
        // twice these amounts, so the whole code fits either way up.
        const double left = rotate ? corner.x() + record.EnvLength - record.BarcodeLeft - kImbWidth - 0.1
                                   : corner.x() + record.BarcodeLeft - 0.1;
        const double top = rotate ? corner.y() + record.EnvHeight - record.BarcodeTop - kImbFullHeight - 0.03
                                  : corner.y() + record.BarcodeTop - 0.03;
        const QRect region(int(left * kDpi), int(top * kDpi), int((kImbWidth + 0.2) * kDpi),
                           int((kImbFullHeight + 0.06) * kDpi));
        const FourStateBars bars = readFourStateBars(page, region);
        QString states = bars.states;
        if (rotate) {
            // Read from the other side: the order reverses, ascenders become descenders.
            std::reverse(states.begin(), states.end());
            // Full bars and trackers look the same upside down and keep their letter. Both swaps
            // are made in one expression, so an A that became D isn't turned back.
            for (QChar &c : states)
                c = c == u'A' ? u'D' : c == u'D' ? u'A' : c;
        }
        EXPECT_EQ(states, expected);
        // Has to hold before the pitch is worked out, which takes the first and last centres and
        // divides by the 64 gaps between 65 bars.
        ASSERT_EQ(bars.centres.size(), 65);
        // The postal standard's limits: 20 to 24 bars per inch, full bars 0.125
        // to 0.165 inch, trackers 0.039 to 0.057 inch, ascenders and
        // descenders 0.091 to 0.126 inch.
        const double pitch = (bars.centres.last() - bars.centres.first()) / 64 / kDpi;
        EXPECT_GE(pitch, 1.0 / 24);
        EXPECT_LE(pitch, 1.0 / 20);
        // Uses the states as read from the page, not the mirrored ones, because they share their
        // index with tops and bottoms.
        for (qsizetype i = 0; i < bars.states.size(); ++i) {
            // Both rows belong to the bar, hence the 1: rows 100 to 149 are 50 pixels, or 0.125
            // inch.
            const double height = double(bars.bottoms[i] - bars.tops[i] + 1) / kDpi;
            const QChar state = bars.states[i];
            const auto [low, high] = state == u'F' ? std::pair{0.125, 0.165}
                                   : state == u'T' ? std::pair{0.039, 0.057}
                                                   : std::pair{0.091, 0.126};
            EXPECT_GE(height, low) << i << " " << char(state.unicode());
            EXPECT_LE(height, high) << i << " " << char(state.unicode());
        }
    }
}
