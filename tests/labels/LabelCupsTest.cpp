// A label job of two sheets through a real CUPS queue of the tests' own
// server: one job, two pages, on the paper the labels asked for.
#include "labels/LabelPrinter.h"
#include "platform/QtPrintCanvas.h"
#include "support/OverflowAnswers.h"
#include "support/PdfProbe.h"
#include "support/PrivateCups.h"

#include <gtest/gtest.h>

using namespace envelopia;
using namespace envelopia::test;

TEST(LabelCups, twoSheetsComeOutAsOneJobOfTwoA4Pages)
{
    if (privateCupsDir().isEmpty())
        GTEST_SKIP() << "no private CUPS server: run the tests through test.sh as root";
    // An output file from an earlier run would satisfy the wait below before this job had printed.
    QFile::remove(privateCupsDir() + QStringLiteral("/out/envelope.pdf"));
    TLabelSettings record = defaultLabelRecords(true)[1]; // 3 x 7 on A4
    record.UseLogo = 0;
    LabelPrintOptions options;
    options.labelType = 1;
    options.paperSize = 9;
    QList<QStringList> addresses;
    // A sheet holds 3 x 7 = 21 labels, so 22 addresses are the smallest number that needs a second
    // one.
    for (int i = 0; i < 22; ++i)
        addresses << QStringList{QStringLiteral("Queued%1").arg(i + 1), QStringLiteral("Springfield, IL 62704")};
    PrinterPrintCanvas canvas(QStringLiteral("EnvelopePDF"));
    GoOn warning;
    // Read before the job starts, since the job may switch the canvas to another paper while it
    // prints.
    const int before = canvas.paperSize();
    LabelJob job(canvas, warning, record, {}, options);
    ASSERT_EQ(PrintAddressList(job, addresses, LabelAlignment::Left), 2);
    EXPECT_EQ(canvas.paperSize(), before) << "the printer's paper is put back after the job";

    const QString output = waitForQueueOutput(QStringLiteral("envelope.pdf"));
    ASSERT_TRUE(QFile::exists(output)) << "the queue wrote no file";
    int pages = 0;
    bool last = false;
    for (const PdfWord &w : pdfWords(output)) {
        // Page numbers of words count from 0, so the highest one plus 1 is the number of pages
        // that carry text.
        pages = qMax(pages, w.page + 1);
        last = last || (w.text == QLatin1String("Queued22") && w.page == 1);
    }
    EXPECT_EQ(pages, 2);
    EXPECT_TRUE(last) << "the 22nd address opens the second page";
    // A4 is 210 x 297 mm, which at 72 points to the inch rounds to 595 x 842. Only the start is
    // compared, so text after the numbers does no harm.
    EXPECT_TRUE(pdfPageSize(output).startsWith(QStringLiteral("595 x 842"))) << qPrintable(pdfPageSize(output));
}
