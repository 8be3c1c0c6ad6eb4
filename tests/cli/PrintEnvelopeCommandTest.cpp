/*
 * Checks printing one envelope from the command line, from the arguments to the finished page. The
 * parser is called directly and gives either the settings for one run or an error text. The other
 * tests start the program with a temporary home, write its settings file there first, and then
 * look at the exit code, the messages, the words in the PDF and the files left behind. Exit code 2
 * stands for a request that can't be carried out as given, 1 for a failure or a result that is not
 * what the user set up.
 */
#include "cli/PrintEnvelopeCommand.h"
#include "support/PdfProbe.h"
#include "support/ProgramRun.h"
#include "support/TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace envelopia;
using envelopia::test::TempFolder;

TEST(PrintEnvelopeCommand, parsesArgumentsAndRejectsBadOnes)
{
    // A bare "--" ends the options, so "--odd line--" after it is taken as an address line and not
    // refused as an unknown option.
    const auto ok = parsePrintEnvelopeArguments(
        {"--slot", "3", "--copies", "2", "--pdf", "/tmp/a.pdf", "Mary Smith", "--", "--odd line--"});
    ASSERT_TRUE(std::holds_alternative<EnvelopeCommandLine>(ok));
    const EnvelopeCommandLine &r = std::get<EnvelopeCommandLine>(ok);
    EXPECT_EQ(r.slot, 3);
    EXPECT_EQ(r.copies, 2);
    EXPECT_EQ(r.pdfFile, QStringLiteral("/tmp/a.pdf"));
    EXPECT_EQ(r.addressLines, (QStringList{"Mary Smith", "--odd line--"}));

    // Slot 5 is past the last slot, and 0 and 1001 copies lie outside the range. A PDF and a
    // printer can't both be the target, --slot alone lacks its value, and the last two lists give
    // no address line.
    const QList<QStringList> bad = {
        {"--slot", "5", "x"}, {"--slot", "two", "x"}, {"--copies", "0", "x"}, {"--copies", "1001", "x"},
        {"--pdf", "a.pdf", "--printer", "p", "x"}, {"--colour", "x"}, {"--slot"}, {"--pdf", "a.pdf"}, {},
    };
    for (const QStringList &args : bad)
        EXPECT_TRUE(std::holds_alternative<QString>(parsePrintEnvelopeArguments(args))) << qPrintable(args.join(' '));

    // An address in any script is printed as given.
    const auto other = parsePrintEnvelopeArguments({"Zoë Ω", "東京 Ω"});
    ASSERT_TRUE(std::holds_alternative<EnvelopeCommandLine>(other));
    EXPECT_EQ(std::get<EnvelopeCommandLine>(other).addressLines, (QStringList{"Zoë Ω", "東京 Ω"}));
}

namespace {

// Puts --print-envelope before the test's arguments and keeps the child's settings inside the
// temporary home, so that it neither reads nor changes those of the person running the tests.
test::ProgramRun runProgram(const QString &home, const QStringList &arguments)
{
    QProcessEnvironment env = test::childProgramEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    return test::runProgram(QStringList{QStringLiteral("--print-envelope")} + arguments, env);
}

} // namespace

TEST(PrintEnvelopeCommand, printsCopiesIntoOnePdfWithTheStoredSettings)
{
    TempFolder home;
    home.write(QStringLiteral("Documents/Envelopia/envelopia.ini"),
               "[ENVELOPE FEED]\nEnvelopeFeed=6\n[WHICH ENVELOPE]\nWHICH ENVELOPE=2\n");
    const QString pdf = home.path(QStringLiteral("out.pdf"));
    const test::ProgramRun run = runProgram(home.path(), {"--copies", "3", "--pdf", pdf, "Mary Smith", "Springfield, IL 62704"});
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);

    const QList<test::PdfWord> words = test::pdfWords(pdf);
    int pages = 0;
    int names = 0;
    // Pages count from 0, so the highest page plus one is the number of pages. Counting the name
    // as well catches a copy that printed something but not the address, or an address printed
    // twice on one page.
    for (const test::PdfWord &w : words) {
        pages = qMax(pages, w.page + 1);
        names += w.text == QLatin1String("Mary");
    }
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(names, 3);

    // Another slot for one print leaves the user's chosen slot as it was.
    const test::ProgramRun other = runProgram(home.path(), {"--slot", "1", "--pdf", pdf, "Mary Smith"});
    ASSERT_EQ(other.exitCode, 0) << qPrintable(other.err);
    EXPECT_TRUE(home.read(QStringLiteral("Documents/Envelopia/envelopia.ini")).contains("WHICH ENVELOPE=2"));
}

TEST(PrintEnvelopeCommand, aDamagedEnvelopeDataFileIsNamedKeptAndNotASuccess)
{
    TempFolder home;
    home.write(QStringLiteral("Documents/Envelopia/envelopia.ini"), "[ENVELOPE FEED]\nEnvelopeFeed=6\n");
    const QByteArray damaged(3000, 'x');
    const QString data = home.write(QStringLiteral("Documents/Envelopia/ENVUS.DAT"), damaged);
    const QString pdf = home.path(QStringLiteral("out.pdf"));
    const test::ProgramRun run = runProgram(home.path(), {"--slot", "1", "--pdf", pdf, "Mary Smith"});
    // The PDF is made from the default layout, yet the run does not report success: a script must
    // be able to tell that the user's own layout was not used.
    EXPECT_EQ(run.exitCode, 1) << "printed, but not with the user's layout";
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(run.err.contains(QStringLiteral("Error reading envelope data File ") + data)) << qPrintable(run.err);
    EXPECT_TRUE(run.err.contains(QStringLiteral("default layout"))) << qPrintable(run.err);
    // The unreadable file is kept byte for byte under the .bad name, so nothing of the user's
    // layouts is lost when defaults take its place.
    EXPECT_EQ(home.read(QStringLiteral("Documents/Envelopia/ENVUS.DAT.bad")), damaged);
}

TEST(PrintEnvelopeCommand, reportsWhatCannotBeDone)
{
    TempFolder home;
    home.write(QStringLiteral("Documents/Envelopia/envelopia.ini"), "[WHICH ENVELOPE]\nWHICH ENVELOPE=9\n");
    // No --slot is given and the stored choice is 9, so there is no usable slot. The message has
    // to name the option that supplies one.
    test::ProgramRun run = runProgram(home.path(), {"--pdf", home.path(QStringLiteral("a.pdf")), "x"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("--slot"))) << qPrintable(run.err);

    run = runProgram(home.path(), {"--printer", "no such printer here", "--slot", "1", "x"});
    EXPECT_EQ(run.exitCode, 1);
    // Which of the two messages comes depends on whether the machine has printers at all, so
    // either will do.
    EXPECT_TRUE(run.err.contains(QStringLiteral("no such printer here")) || run.err.contains(QStringLiteral("no printer")))
        << qPrintable(run.err);

    run = runProgram(home.path(), {"--slot", "1", "--pdf", home.path(QStringLiteral("no/folder/a.pdf")), "x"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("no/folder/a.pdf"))) << qPrintable(run.err);

    run = runProgram(home.path(), {"--slot", "9", "x"});
    EXPECT_EQ(run.exitCode, 2);

    // The printer's own envelope settings need a printer and a stored file.
    home.write(QStringLiteral("Documents/Envelopia/envelopia.ini"), "[ENVELOPE FEED]\nEnvelopeFeed=11\n");
    // With this feed setting a PDF can't be made, which gives 2. With a printer named the request
    // itself is sound, but nothing has been stored for it, which gives 1.
    run = runProgram(home.path(), {"--slot", "1", "--pdf", home.path(QStringLiteral("b.pdf")), "x"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("printer's own envelope settings"))) << qPrintable(run.err);
    // This part needs a print system that has a printer called EnvelopePDF, so it runs only where
    // the environment provides one.
    if (!qEnvironmentVariableIsEmpty("ENVELOPIA_TEST_CUPS_DIR")) {
        run = runProgram(home.path(), {"--slot", "1", "--printer", "EnvelopePDF", "x"});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(QStringLiteral("no printer envelope settings are stored"))) << qPrintable(run.err);
    }
}

TEST(PrintEnvelopeCommand, barcodeOptionsAreCheckedAndGiveOneRunItsFields)
{
    const auto ok = parsePrintEnvelopeArguments({"--barcode", "IMB", "--imb-barcode-id", "01", "--imb-service-type",
                                                 "234", "--imb-mailer-id", "901234567", "--imb-serial", "42", "x"});
    ASSERT_TRUE(std::holds_alternative<EnvelopeCommandLine>(ok));
    const BarcodeOptions &b = std::get<EnvelopeCommandLine>(ok).barcode;
    EXPECT_EQ(b.kind, BarcodeKind::IntelligentMail);
    EXPECT_EQ(b.barcodeId, QStringLiteral("01"));
    EXPECT_EQ(b.serviceType, QStringLiteral("234"));
    EXPECT_EQ(b.mailerId, QStringLiteral("901234567"));
    EXPECT_EQ(b.serial, 42u);
    // A serial given on the command line belongs to this run alone, so the stored counter must not
    // be advanced.
    EXPECT_FALSE(b.keepsSerial());

    // The messages are compared in full. "05" fails on its second digit, and "123456789" has nine
    // digits but does not begin with 9. "-1" must be taken as the value of --imb-serial, not as
    // another option.
    const struct {
        QStringList args;
        const char *error;
    } bad[] = {
        {{"--barcode", "qr", "x"}, "--barcode takes postnet or imb, not \"qr\""},
        {{"--imb-barcode-id", "05", "x"}, "--imb-barcode-id takes two digits, the second 0 to 4, not \"05\""},
        {{"--imb-service-type", "70", "x"}, "--imb-service-type takes three digits, not \"70\""},
        {{"--imb-mailer-id", "12345", "x"}, "--imb-mailer-id takes six digits, or nine beginning with 9, not \"12345\""},
        {{"--imb-mailer-id", "123456789", "x"}, "--imb-mailer-id takes six digits, or nine beginning with 9, not \"123456789\""},
        {{"--imb-serial", "-1", "x"}, "--imb-serial takes a number of up to nine digits, not \"-1\""},
        {{"--imb-serial", "1234567890", "x"}, "--imb-serial takes a number of up to nine digits, not \"1234567890\""},
    };
    for (const auto &c : bad) {
        const auto parsed = parsePrintEnvelopeArguments(c.args);
        ASSERT_TRUE(std::holds_alternative<QString>(parsed)) << qPrintable(c.args.join(' '));
        EXPECT_EQ(std::get<QString>(parsed), QString::fromUtf8(c.error));
    }
}

TEST(PrintEnvelopeCommand, theIntelligentMailSerialAdvancesPerPieceUnlessGivenForTheRun)
{
    TempFolder home;
    const QString ini = QStringLiteral("Documents/Envelopia/envelopia.ini");
    // The counter starts at 41. Two copies take 41 and 42, one for each piece, and 43 is stored
    // for the next run.
    home.write(ini, "[ENVELOPE FEED]\nEnvelopeFeed=6\n[WHICH ENVELOPE]\nWHICH ENVELOPE=1\n"
                    "[BAR CODE]\nBar Code=Intelligent Mail\nMailer ID=567094\nNext Serial Number=41\n");
    const QString pdf = home.path(QStringLiteral("out.pdf"));
    const QStringList address = {"Mary Smith", "1212 Elm St", "Springfield, IL 62704"};
    test::ProgramRun run = runProgram(home.path(), QStringList{"--copies", "2", "--pdf", pdf} + address);
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
    EXPECT_TRUE(home.read(ini).contains("Next Serial Number=43")) << home.read(ini).constData();
    // The digits under the bars carry the serial of each piece.
    QStringList serials;
    for (const test::PdfWord &w : test::pdfWords(pdf)) {
        // The serial is printed as a word of its own, filled up with zeros to nine digits: 41
        // becomes "000000041". Seven leading zeros pick out serials below 100 and pass over the
        // other digits and the ZIP code.
        if (w.text.startsWith(QStringLiteral("0000000")))
            serials << w.text;
    }
    EXPECT_EQ(serials, (QStringList{"000000041", "000000042"}));

    // This run prints with serial 7, and the stored counter stays at 43.
    run = runProgram(home.path(), QStringList{"--imb-serial", "7", "--pdf", pdf} + address);
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
    EXPECT_TRUE(home.read(ini).contains("Next Serial Number=43"));

    // POSTNET for one run leaves the serial alone and prints its own bars.
    run = runProgram(home.path(), QStringList{"--barcode", "postnet", "--pdf", pdf} + address);
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
    EXPECT_TRUE(home.read(ini).contains("Next Serial Number=43"));
}

TEST(PrintEnvelopeCommand, withoutAMailerIdTheIntelligentMailChoiceSaysWhatItNeeds)
{
    TempFolder home;
    home.write(QStringLiteral("Documents/Envelopia/envelopia.ini"),
               "[ENVELOPE FEED]\nEnvelopeFeed=6\n[WHICH ENVELOPE]\nWHICH ENVELOPE=1\n");
    const QString pdf = home.path(QStringLiteral("out.pdf"));
    const test::ProgramRun run =
        runProgram(home.path(), {"--barcode", "imb", "--pdf", pdf, "Mary Smith", "Springfield, IL 62704"});
    // The missing mailer ID comes from neither the options nor the settings file. That costs only
    // the bar code: the envelope still prints, the run counts as a success, and the reason goes to
    // standard error.
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
    EXPECT_TRUE(run.err.contains(QStringLiteral("needs the mailer ID"))) << qPrintable(run.err);
    EXPECT_TRUE(run.err.contains(QStringLiteral("print without a bar code"))) << qPrintable(run.err);
    // The envelope printed, without the digits that go under the bars.
    const QList<test::PdfWord> words = test::pdfWords(pdf);
    // Both checks are needed, since a PDF without any words would pass the second one alone.
    EXPECT_TRUE(std::any_of(words.begin(), words.end(), [](const test::PdfWord &w) { return w.text == u"Mary"; }));
    EXPECT_FALSE(std::any_of(words.begin(), words.end(), [](const test::PdfWord &w) { return w.text == u"700"; }));
}
