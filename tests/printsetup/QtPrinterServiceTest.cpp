// The printer service and the settings store on the real queues of the
// tests' own CUPS server (tests/cups).
#include "envelope/EnvelopePrinter.h"
#include "envelope/EnvelopeTypes.h"
#include "platform/QtPrintCanvas.h"
#include "printsetup/QtPrinterService.h"
#include "envelope/FeedPlacement.h"
#include "printsetup/FeedMethods.h"
#include "printsetup/StorePrn.h"
#include "printsetup/ui/PrtAreaForm.h"
#include "support/PdfProbe.h"
#include "support/PrivateCups.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

using namespace envelopia;
using namespace envelopia::test;

namespace {

// Skipping in SetUp keeps the test body from running, so the tests below can rely on the queues
// being there and on `cups` being a non-empty folder path.
class CupsQueues : public ::testing::Test {
protected:
    void SetUp() override
    {
        cups = qEnvironmentVariable("ENVELOPIA_TEST_CUPS_DIR");
        if (cups.isEmpty())
            GTEST_SKIP() << "no private CUPS server: run the tests through test.sh as root";
    }
    // Waits for the file a queue writes.
    QString output(const QString &name) const { return waitForQueueOutput(name); }
    QString cups;
};

// Answers yes to the overflow question, so a text that does not fit cannot stop the print job
// under test.
class GoOn : public OverflowWarning {
public:
    bool continuePrinting(const QString &, const QString &, const QString &) override { return true; }
};

} // namespace

TEST_F(CupsQueues, listsThePrintersAndThePaperSourcesOfTheCurrentOne)
{
    QPrinter printer(QPrinter::HighResolution);
    QtPrinterService service(printer);
    EXPECT_TRUE(service.installedPrinters().contains(QStringLiteral("EnvelopePDF")));
    EXPECT_TRUE(service.installedPrinters().contains(QStringLiteral("PlainPDF")));
    // An unknown name must be refused by the return value; the real queue is chosen only after
    // that.
    EXPECT_FALSE(service.makeCurrent(QStringLiteral("No Such Printer")));
    ASSERT_TRUE(service.makeCurrent(QStringLiteral("EnvelopePDF")));
    EXPECT_EQ(service.currentPrinter(), QStringLiteral("EnvelopePDF"));
    EXPECT_TRUE(service.identity().port.startsWith(QStringLiteral("file://"))) << qPrintable(service.identity().port);

    QStringList names;
    for (const PaperSource &source : service.paperSources())
        names << source.name;
    // The joined names are printed on failure, which shows what the queue offered instead of three
    // sources.
    EXPECT_EQ(names.size(), 3) << qPrintable(names.join(QStringLiteral(", ")));
    EXPECT_TRUE(names.join(u' ').contains(QStringLiteral("envelope"), Qt::CaseInsensitive))
        << qPrintable(names.join(QStringLiteral(", ")));
}

TEST_F(CupsQueues, storedEnvelopeSettingsComeBackAndShapeThePrintedPage)
{
    TempFolder dir;
    PrinterPrintCanvas canvas(QStringLiteral("EnvelopePDF"));
    // The service and the canvas work on the same QPrinter. That is why settings restored through
    // the service show up in the canvas's page layout and in the printed file.
    QtPrinterService service(canvas.printer());
    ASSERT_TRUE(service.makeCurrent(QStringLiteral("EnvelopePDF")));
    canvas.printer().setPageSize(QPageSize(QPageSize::Comm10E));
    canvas.printer().setPageOrientation(QPageLayout::Landscape);
    const QList<PaperSource> sources = service.paperSources();
    ASSERT_FALSE(sources.isEmpty());
    // The key of the last listed source is what the restored service has to report further down.
    service.setPaperSource(sources.last().key);
    TStorePrn store(service);
    const QString settings = dir.path(QStringLiteral("PrnDrv1.dat"));
    store.store(settings);

    // Another printer and paper are current when the envelope is printed.
    ASSERT_TRUE(service.makeCurrent(QStringLiteral("PlainPDF")));
    // A different queue and A4 paper make sure that the printer and page size checked after the
    // restore come from the stored file and are not left over from the set-up above.
    canvas.printer().setPageSize(QPageSize(QPageSize::A4));
    ASSERT_EQ(store.restore(settings), TStorePrn::Restored::Done);
    EXPECT_EQ(service.currentPrinter(), QStringLiteral("EnvelopePDF"));
    EXPECT_EQ(canvas.printer().pageLayout().pageSize().id(), QPageSize::Comm10E);
    EXPECT_EQ(service.paperSource(), sources.last().key);

    TEnvelopeSettings record = defaultSlotRecord(1, false);
    record.UseLogo = 0;
    // The same feed method goes into the record here and into the print options below, so the
    // placement and the job agree on taking the paper from the printer's settings.
    ApplyFeedPlacement(record, kPrinterSettingsFeed);
    EnvelopeContent content;
    content.deliveryLines = {QStringLiteral("Deliveryname"), QStringLiteral("Springfield, IL 62704")};
    EnvelopePrintOptions options;
    options.feedMethod = kPrinterSettingsFeed;
    ScriptedDialogs dialogs;
    GoOn warning;
    // A file left by an earlier run would satisfy the existence check below, so it has to go
    // before the job is sent.
    QFile::remove(cups + QStringLiteral("/out/envelope.pdf"));
    ASSERT_EQ(PrintEnvelope(canvas, dialogs, warning, record, content, options), EnvelopePrintResult::Printed);
    const QString pdf = output(QStringLiteral("envelope.pdf"));
    ASSERT_TRUE(QFile::exists(pdf));
    // The page is a No. 10 envelope (4.125 x 9.5 inches) as the printer takes
    // it, and the landscape envelope is printed across it: the address runs
    // along the long side.
    EXPECT_TRUE(pdfPageSize(pdf).startsWith(QStringLiteral("297 x 684"))) << qPrintable(pdfPageSize(pdf));
    PdfWord name;
    // If no word matches, `name` keeps its empty text and the assertion after the loop stops the
    // test before the box is judged.
    for (const PdfWord &w : pdfWords(pdf)) {
        if (w.text == QLatin1String("Deliveryname"))
            name = w;
    }
    ASSERT_FALSE(name.text.isEmpty());
    // On the upright 297 x 684 page, a word along the long side has a box taller than wide. Twelve
    // letters set the usual way would give a box much wider than tall, so the factor of 2 tells
    // the two directions clearly apart.
    EXPECT_GT(name.box.height(), 2 * name.box.width());
}

TEST_F(CupsQueues, theUnprintableMarginsAreTheQueuesImageableArea)
{
    // The queue's page description: Letter with 18 points (0.25 inch) all
    // round that the printer cannot reach.
    QPrinter printer(QPrinter::HighResolution);
    QtPrinterService service(printer);
    ASSERT_TRUE(service.makeCurrent(QStringLiteral("EnvelopePDF")));
    printer.setPageSize(QPageSize(QPageSize::Letter));
    const PrintingOffset offset = service.printingOffset();
    // Stops the test before the divisions below when the printer reports no resolution.
    ASSERT_GT(offset.pixelsPerInch, 0);
    // The offset is in pixels, so it is divided by the resolution to compare with 18 / 72 = 0.25
    // inch. The tolerance of 0.01 inch is 3 pixels at 300 pixels per inch.
    EXPECT_NEAR(double(offset.x) / offset.pixelsPerInch, 0.25, 0.01);
    EXPECT_NEAR(double(offset.y) / offset.pixelsPerInch, 0.25, 0.01);
    RecordingHelp help;
    TPrtAreaForm form(service, false, help, [] {});
    form.CalculateClick();
    EXPECT_EQ(form.printerText(), QStringLiteral(" EnvelopePDF"));
    // This is stricter than the tolerance above: with three decimals, only values from about
    // 0.2495 to 0.2505 inch read as 0.250.
    EXPECT_EQ(form.topText(), QStringLiteral("0.250 inches"));
    EXPECT_EQ(form.leftText(), QStringLiteral("0.250 inches"));
}

TEST(PrinterCanvas, aJobThatCannotStartLeavesThePrinterReadyForTheNext)
{
    // A machine without printers: the print system is pointed at nothing
    // before this test process first asks it (each test runs alone).
    const QByteArray server = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", "/nonexistent/envelopia-no-cups.sock");
    // Puts the variable back however the test ends, including the skip and a failed assertion,
    // which both return early. A null value means it was not set before, so it is removed again
    // instead of being set to an empty text.
    struct Restore {
        QByteArray value;
        ~Restore() { value.isNull() ? qunsetenv("CUPS_SERVER") : qputenv("CUPS_SERVER", value); }
    } restore{server};
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "the print system answered already in this process";
    TempFolder dir;
    PrinterPrintCanvas canvas(QStringLiteral("no printer of this name"));
    EXPECT_TRUE(canvas.startProblem().startsWith(QStringLiteral("There is no printer named")));
    // beginDoc and textOut stand outside the try block: they must not throw even though the
    // printer does not exist. The problem is raised as a PrintError by endDoc, with the text
    // startProblem already gave.
    canvas.beginDoc();
    canvas.textOut({100, 100}, QStringLiteral("First"));
    try {
        canvas.endDoc();
        ADD_FAILURE() << "a job on no printer cannot start";
    } catch (const PrintError &error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("There is no printer named"))) << qPrintable(error.message());
    }
    // The failed job is closed with abortDoc before the same canvas is used again; the second
    // beginDoc below depends on the canvas being ready by then.
    canvas.abortDoc();

    // What the print dialog does for "Print to File (PDF)": the printer
    // takes the file name, and the next job is written there.
    const QString pdf = dir.path(QStringLiteral("second.pdf"));
    canvas.printer().setOutputFormat(QPrinter::PdfFormat);
    canvas.printer().setOutputFileName(pdf);
    ASSERT_EQ(canvas.printer().outputFileName(), pdf);
    // The canvas was made with a name no printer has, yet with a PDF file as its output there must
    // be nothing left that prevents a start.
    EXPECT_TRUE(canvas.startProblem().isEmpty());
    canvas.beginDoc();
    canvas.textOut({100, 100}, QStringLiteral("Second"));
    canvas.endDoc();
    const QList<PdfWord> words = pdfWords(pdf);
    // Taking the first word of an empty list is not allowed, so this has to be an assertion that
    // ends the test.
    ASSERT_FALSE(words.isEmpty());
    // Both jobs draw at the same point; the file must open with the second job's text, not with
    // that of the failed one.
    EXPECT_EQ(words.first().text, QStringLiteral("Second"));
}
