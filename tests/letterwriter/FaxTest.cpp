/*
 * Checks faxing a letter: choosing the fax printer, remembering it in the settings, and printing
 * through it while the letter's own printer stays as it was. Answers are queued in dialogs before
 * the step that asks for them, and the printers opened are read back from printersUsed. The last
 * test puts real printing in place of the fixture's and counts the pages of the PDF that a CUPS
 * queue writes.
 */
#include "letterwriter/MemoFixture.h"
#include "letterwriter/MemoSettings.h"
#include "letterwriter/ui/FaxPrinterForm.h"
#include "support/PdfProbe.h"
#include "support/PrivateCups.h"
#include "support/WhenModal.h"

#include <QPrinterInfo>
#include <QTextCursor>

#include <QAction>
#include <QListWidget>

namespace envelopia::test {
namespace {

using Fax = MemoFixture;

TEST_F(Fax, TheChooserListsThePrintersAndAsksBeforeTakingOne)
{
    FaxPrinterForm chooser(QStringLiteral("Old Fax"), installedPrinters, dialogs, help);
    EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Printer Drivers"));
    ASSERT_EQ(chooser.printerList().count(), 2);
    // Answers are taken in order: the first choose() gets No, the second gets Yes.
    dialogs.answerWith({DialogAnswer::No, DialogAnswer::Yes});
    chooser.choose(QStringLiteral("Fax Modem"));
    EXPECT_EQ(chooser.result(), 0) << "No keeps the chooser open";
    chooser.choose(QStringLiteral("Fax Modem"));
    EXPECT_EQ(chooser.result(), QDialog::Accepted);
    EXPECT_EQ(chooser.chosen(), QStringLiteral("Fax Modem"));
    EXPECT_EQ(dialogs.requests[0].text, QStringLiteral("Send faxes to:  Fax Modem?"));
}

TEST_F(Fax, WithoutADriverTheChooserComesFirstAndItsChoiceIsStoredAndUsed)
{
    form().editor().setPlainText(QStringLiteral("Fax me"));
    // The handler is set up before trigger(), because the modal chooser holds trigger() up until
    // it is closed.
    whenModal<FaxPrinterForm>([&](FaxPrinterForm *chooser) {
        dialogs.answerWith({DialogAnswer::Yes});
        chooser->choose(QStringLiteral("Fax Modem"));
    });
    form().action(QStringLiteral("Print to &Fax"))->trigger();
    EXPECT_EQ(MemoSettings::load(form().settingsPath()).faxDriver, QStringLiteral("Fax Modem"));
    EXPECT_EQ(printersUsed, QStringList{QStringLiteral("Fax Modem")});
    EXPECT_TRUE(QFileInfo::exists(printed));
    EXPECT_TRUE(form().printerName().isEmpty()) << "the letter's printer is back";
}

TEST_F(Fax, ClosingTheChooserWithoutAChoiceSaysSoAndPrintsNothing)
{
    whenModal<FaxPrinterForm>([](FaxPrinterForm *chooser) { chooser->reject(); });
    form().action(QStringLiteral("Print to &Fax"))->trigger();
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("/no fax driver selected"));
    EXPECT_TRUE(printersUsed.isEmpty());
}

TEST_F(Fax, ARemovedFaxPrinterFallsBackToTheDefaultAndThePreviousPrinterComesBack)
{
    data.write(QStringLiteral("PenwrightMemo.Ini"), "[FAX DRIVER]\r\nFax Driver Name=Gone Fax\r\n");
    form().editor().setPlainText(QStringLiteral("Fax me"));
    form().action(QStringLiteral("Print to &Fax"))->trigger();
    // One empty name means that one printer was opened, the default; an empty list would mean that
    // nothing was printed.
    EXPECT_EQ(printersUsed, QStringList{QString()}) << "the system's default printer";
    EXPECT_TRUE(form().printerName().isEmpty());
    EXPECT_EQ(MemoSettings::load(form().settingsPath()).faxDriver, QStringLiteral("Gone Fax")) << "kept as chosen";
}

} // namespace
} // namespace envelopia::test

namespace envelopia::test {
namespace {

// The fax driver is a queue of the tests' own CUPS server: the letter goes
// through it as one job with all its pages.
TEST_F(Fax, ALetterFaxedThroughARealQueueKeepsItsPages)
{
    if (privateCupsDir().isEmpty())
        GTEST_SKIP() << "no private CUPS server: run the tests through test.sh as root";
    // A PDF left by an earlier run would satisfy the existence check below.
    QFile::remove(privateCupsDir() + QStringLiteral("/out/envelope.pdf"));
    data.write(QStringLiteral("PenwrightMemo.Ini"), "[FAX DRIVER]\r\nFax Driver Name=EnvelopePDF\r\n");
    MemoContext real = context();
    // The way to open a printer and the list of names are replaced; the rest of the context stays
    // the fixture's.
    real.openPrinter = [](const QString &printer) -> std::unique_ptr<PrintCanvas> {
        return std::make_unique<PrinterPrintCanvas>(printer);
    };
    real.printerNames = [] { return QPrinterInfo::availablePrinterNames(); };
    MemoForm letter(std::move(real));
    // The form lives on the stack, so Qt must not delete it when it closes.
    letter.setAttribute(Qt::WA_DeleteOnClose, false);
    QTextCursor cursor(letter.editor().document());
    for (int i = 1; i <= 110; ++i)
        cursor.insertText(QStringLiteral("Faxed paragraph %1\n").arg(i));
    letter.printToFax();
    // The queue goes on working after the job is handed over, so its file has to be waited for.
    const QString output = waitForQueueOutput(QStringLiteral("envelope.pdf"));
    ASSERT_TRUE(QFile::exists(output)) << "the queue wrote no file";
    int pages = 0;
    // Pages count from zero, so the highest one plus one is the page count: words on pages 0, 1
    // and 2 give 3.
    for (const PdfWord &w : pdfWords(output))
        pages = qMax(pages, w.page + 1);
    EXPECT_EQ(pages, 3);
}

} // namespace
} // namespace envelopia::test
