// Label sheets written to real PDF files and read back with poppler: the
// words land where the position formula puts them, on the right number of
// pages and paper, and a label's bar code reads back as its ZIP code.
#include "labels/LabelPrinter.h"
#include "platform/PostnetBarcode.h"
#include "platform/QtPrintCanvas.h"
#include "support/OverflowAnswers.h"
#include "support/PdfProbe.h"
#include "support/Screenshots.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace envelopia;
using namespace envelopia::test;

namespace {

// Points to an inch, for turning the record's inches into the units of PDF word boxes.
constexpr double kPoint = 72.0;
constexpr double kMargin = 0.25; // the printable area's offset, inches

// print() also fills record, and the tests work out the expected positions from it, so they must
// print first and call BuildLabelPositions afterwards.
class LabelPdf : public ::testing::Test {
protected:
    QString print(int type, const QList<QStringList> &addresses, int paperSize = 1)
    {
        const QString pdf = dir.path(QStringLiteral("labels.pdf"));
        // If printing failed, a PDF left by the previous call would be read in its place.
        QFile::remove(pdf);
        record = defaultLabelRecords(false)[std::size_t(type)];
        record.UseLogo = 0;
        LabelPrintOptions options;
        options.labelType = type;
        options.paperSize = paperSize;
        // Without the readable digits, the area searched for bars holds no extra text from the bar
        // code itself.
        options.humanReadableBarcode = false;
        PdfPrintCanvas canvas(pdf, 600, QPageLayout::Inch, QMarginsF(kMargin, kMargin, kMargin, kMargin));
        LabelJob job(canvas, warning, record, {}, options);
        PrintAddressList(job, addresses, LabelAlignment::Left);
        // The document has to be finished before the path is handed out, as the callers open the
        // PDF at once.
        EXPECT_TRUE(canvas.finish());
        return pdf;
    }
    // The names have no space in them, so each comes back from the PDF as a single word that can
    // be found by its text.
    QList<QStringList> names(int count) const
    {
        QList<QStringList> out;
        for (int i = 0; i < count; ++i)
            out << QStringList{QStringLiteral("Label%1").arg(i + 1), QStringLiteral("Springfield, IL 62704")};
        return out;
    }

    TempFolder dir;
    GoOn warning;
    TLabelSettings record;
};

} // namespace

TEST_F(LabelPdf, everyLabelLandsWhereTheSheetPutsItOnAsManyPagesAsItTakes)
{
    struct Case { int type; int addresses; int pages; const char *size; };
    // Type 1 holds 30 labels, so 31 addresses spill onto a second page. Type 6 is printed across
    // the sheet, hence 792 x 612 instead of 612 x 792.
    for (const Case c : {Case{1, 31, 2, "612 x 792"}, Case{6, 6, 1, "792 x 612"}, Case{5, 7, 2, "612 x 792"}}) {
        const QString pdf = print(c.type, names(c.addresses));
        EXPECT_TRUE(pdfPageSize(pdf).startsWith(QLatin1String(c.size))) << c.type << ": " << qPrintable(pdfPageSize(pdf));
        const QList<PdfWord> words = pdfWords(pdf);
        const QList<QPointF> positions = BuildLabelPositions(record);
        int lastPage = 0;
        for (int i = 0; i < c.addresses; ++i) {
            const QString name = QStringLiteral("Label%1").arg(i + 1);
            // The whole word is compared, so looking for Label1 does not stop at Label10.
            const auto w = std::find_if(words.begin(), words.end(), [&](const PdfWord &w) { return w.text == name; });
            ASSERT_NE(w, words.end()) << qPrintable(name);
            // The remainder gives the place on the sheet and the quotient the page. With 30
            // labels, i = 30 is place 0 on page 1, counted from 0.
            const QPointF at = positions[i % positions.size()];
            // The position is measured from the paper's corner, so the margin does not appear
            // here. The 0.72 points allowed are a hundredth of an inch, with half a point more for
            // the shape of the letter.
            EXPECT_NEAR(w->box.left(), (at.x() + record.AddressLeft) * kPoint, 0.72 + 0.5) << c.type << " " << qPrintable(name);
            EXPECT_NEAR(w->box.top(), (at.y() + record.AddressTop) * kPoint, 1.5) << c.type << " " << qPrintable(name);
            EXPECT_EQ(w->page, i / positions.size()) << qPrintable(name);
            lastPage = qMax(lastPage, w->page);
        }
        EXPECT_EQ(lastPage + 1, c.pages) << c.type;
    }
}

TEST_F(LabelPdf, aLabelsBarCodeReadsBackAsItsZipCode)
{
    const QString pdf = print(3, {{"Mary Smith", "1212 Elm St", "Springfield, IL 62704-1234"}, {"Bob Brown", "Austin, TX 78701"}});
    constexpr int kDpi = 300;
    const QImage page = pdfPage(pdf, kDpi);
    ASSERT_FALSE(page.isNull());
    const QList<QPointF> positions = BuildLabelPositions(record);
    struct Case { int label; const char *digits; };
    // The first code is the ZIP+4, 62704 and 1234, followed by 12, the last two digits of house
    // number 1212. The second address has no street line and a plain ZIP, so five digits remain.
    for (const Case c : {Case{0, "62704123412"}, Case{1, "78701"}}) {
        const QPointF at = positions[c.label];
        // The area starts slightly left of and above the bar code, so rounding cannot cut off the
        // first bar. At 300 dots per inch it is 900 pixels wide and about 51 high.
        const QRect region(int((at.x() + record.BarcodeLeft - 0.05) * kDpi), int((at.y() + record.BarcodeTop - 0.02) * kDpi),
                           int(3.0 * kDpi), int(0.17 * kDpi));
        EXPECT_EQ(readBars(page, region), postnetBars(QString::fromLatin1(c.digits))) << c.digits;
    }
}

TEST_F(LabelPdf, theTestSheetOutlinesEveryLabelWhereTheSheetHasIt)
{
    for (const int type : {1, 6}) {
        const QString pdf = dir.path(QStringLiteral("test.pdf"));
        QFile::remove(pdf);
        record = defaultLabelRecords(false)[std::size_t(type)];
        record.UseLogo = 0;
        LabelPrintOptions options;
        options.labelType = type;
        {
            PdfPrintCanvas canvas(pdf, 600, QPageLayout::Inch, QMarginsF(kMargin, kMargin, kMargin, kMargin));
            ASSERT_EQ(PrintTestSheet(canvas, warning, record, {}, options, {"Sample"}), EnvelopePrintResult::Printed);
            ASSERT_TRUE(canvas.finish());
        }
        constexpr int kDpi = 100;
        const QImage page = pdfPage(pdf, kDpi);
        ASSERT_FALSE(page.isNull());
        keepScreenshot(page, type == 1 ? "labels-test-sheet-type1.png" : "labels-test-sheet-type6.png");
        // Each outline passes through the middle of its label's left and top
        // edges; the middle of the gap left of the first column stays white.
        auto dark = [&](double x, double y) {
            // The nine pixels around the point are searched, because a thin outline may land one
            // pixel, here a hundredth of an inch, beside the computed place.
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    if (qGray(page.pixel(int(x * kDpi) + dx, int(y * kDpi) + dy)) < 160)
                        return true;
            return false;
        };
        for (const QPointF at : BuildLabelPositions(record)) {
            EXPECT_TRUE(dark(at.x(), at.y() + record.LabelHeight / 2)) << type << " left edge at " << at.x() << "," << at.y();
            // The top edge is probed a third of the way along the label.
            EXPECT_TRUE(dark(at.x() + record.LabelWidth / 3, at.y())) << type << " top edge at " << at.x() << "," << at.y();
        }
        // This probe lies halfway between the paper's edge and the first column. For type 1 that
        // is about 0.084 inch, pixel 8, while the outline is near pixel 17, so the search square
        // cannot touch it.
        EXPECT_FALSE(dark(record.SheetLeft / 2, record.SheetTop + record.LabelHeight / 2)) << type;
    }
}
