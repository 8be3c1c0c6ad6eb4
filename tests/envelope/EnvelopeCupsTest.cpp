// An envelope printed through a real CUPS queue (the tests' own server, see
// tests/cups): the queue's driver gives the printable area, and the PDF the
// queue writes shows the address where the record puts it on the paper.
#include "envelope/EnvelopePrinter.h"
#include "envelope/EnvelopeTypes.h"
#include "platform/QtPrintCanvas.h"
#include "envelope/FeedPlacement.h"
#include "printsetup/FeedMethods.h"
#include "support/OverflowAnswers.h"
#include "support/PdfProbe.h"
#include "support/PrivateCups.h"
#include "support/ScriptedDialogs.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

using namespace envelopia;
using namespace envelopia::test;

TEST(EnvelopeCups, printsThroughACupsQueueAtTheDriversPrintableArea)
{
    const QString cups = qEnvironmentVariable("ENVELOPIA_TEST_CUPS_DIR");
    if (cups.isEmpty())
        GTEST_SKIP() << "no private CUPS server: run the tests through test.sh as root";
    const QString output = cups + QStringLiteral("/out/envelope.pdf");
    QFile::remove(output);

    TEnvelopeSettings record = defaultSlotRecord(1, false);
    record.UseLogo = 0;
    ApplyFeedPlacement(record, 9); // portrait, page position 0, 0
    EnvelopeContent content;
    content.deliveryLines = {QStringLiteral("Deliveryname"), QStringLiteral("Springfield, IL 62704")};
    EnvelopePrintOptions options;
    options.feedMethod = 9;
    ScriptedDialogs dialogs;
    GoOn warning;
    PrinterPrintCanvas canvas(QStringLiteral("EnvelopePDF"));
    ASSERT_EQ(canvas.printerName(), QStringLiteral("EnvelopePDF"));
    // The queue's driver leaves a quarter inch unprintable on each side.
    EXPECT_EQ(canvas.printingOffset(), QPoint(canvas.logPixelsX() / 4, canvas.logPixelsY() / 4));
    ASSERT_EQ(PrintEnvelope(canvas, dialogs, warning, record, content, options), EnvelopePrintResult::Printed);

    waitForQueueOutput(QStringLiteral("envelope.pdf"));
    ASSERT_TRUE(QFile::exists(output)) << "the queue wrote no file";
    PdfWord name;
    for (const PdfWord &w : pdfWords(output)) {
        if (w.text == QLatin1String("Deliveryname"))
            name = w;
    }
    ASSERT_FALSE(name.text.isEmpty());
    // Feed 9 puts the envelope against the printable area's left edge and
    // the paper's top edge.
    EXPECT_NEAR(name.box.left(), (0.25 + record.AddressLeft) * 72.0, 1.5);
    EXPECT_NEAR(name.box.top(), record.AddressTop * 72.0, 2.0);
}
