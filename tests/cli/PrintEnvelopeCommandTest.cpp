#include "cli/PrintEnvelopeCommand.h"
#include "support/PdfProbe.h"
#include "support/ProgramRun.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace envelopia;
using envelopia::test::TempFolder;

TEST(PrintEnvelopeCommand, parsesArgumentsAndRejectsBadOnes)
{
    const auto ok = parsePrintEnvelopeArguments(
        {"--slot", "3", "--copies", "2", "--pdf", "/tmp/a.pdf", "Mary Smith", "--", "--odd line--"});
    ASSERT_TRUE(std::holds_alternative<EnvelopeCommandLine>(ok));
    const EnvelopeCommandLine &r = std::get<EnvelopeCommandLine>(ok);
    EXPECT_EQ(r.slot, 3);
    EXPECT_EQ(r.copies, 2);
    EXPECT_EQ(r.pdfFile, QStringLiteral("/tmp/a.pdf"));
    EXPECT_EQ(r.addressLines, (QStringList{"Mary Smith", "--odd line--"}));

    const QList<QStringList> bad = {
        {"--slot", "5", "x"}, {"--slot", "two", "x"}, {"--copies", "0", "x"}, {"--copies", "1001", "x"},
        {"--pdf", "a.pdf", "--printer", "p", "x"}, {"--colour", "x"}, {"--slot"}, {"--pdf", "a.pdf"}, {},
    };
    for (const QStringList &args : bad)
        EXPECT_TRUE(std::holds_alternative<QString>(parsePrintEnvelopeArguments(args))) << qPrintable(args.join(' '));

    // What the envelope files cannot keep is named, not printed as something else.
    const auto outside = parsePrintEnvelopeArguments({"Zoë Ω", "東京 Ω"});
    ASSERT_TRUE(std::holds_alternative<QString>(outside));
    EXPECT_TRUE(std::get<QString>(outside).endsWith(QStringLiteral(": Ω 東 京"))) << qPrintable(std::get<QString>(outside));
}

namespace {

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

TEST(PrintEnvelopeCommand, reportsWhatCannotBeDone)
{
    TempFolder home;
    home.write(QStringLiteral("Documents/Envelopia/envelopia.ini"), "[WHICH ENVELOPE]\nWHICH ENVELOPE=9\n");
    test::ProgramRun run = runProgram(home.path(), {"--pdf", home.path(QStringLiteral("a.pdf")), "x"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("--slot"))) << qPrintable(run.err);

    run = runProgram(home.path(), {"--printer", "no such printer here", "--slot", "1", "x"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("no such printer here")) || run.err.contains(QStringLiteral("no printer")))
        << qPrintable(run.err);

    run = runProgram(home.path(), {"--slot", "1", "--pdf", home.path(QStringLiteral("no/folder/a.pdf")), "x"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("no/folder/a.pdf"))) << qPrintable(run.err);

    run = runProgram(home.path(), {"--slot", "9", "x"});
    EXPECT_EQ(run.exitCode, 2);

    // The printer's own envelope settings need a printer and a stored file.
    home.write(QStringLiteral("Documents/Envelopia/envelopia.ini"), "[ENVELOPE FEED]\nEnvelopeFeed=11\n");
    run = runProgram(home.path(), {"--slot", "1", "--pdf", home.path(QStringLiteral("b.pdf")), "x"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("printer's own envelope settings"))) << qPrintable(run.err);
    if (!qEnvironmentVariableIsEmpty("ENVELOPIA_TEST_CUPS_DIR")) {
        run = runProgram(home.path(), {"--slot", "1", "--printer", "EnvelopePDF", "x"});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(QStringLiteral("no printer envelope settings are stored"))) << qPrintable(run.err);
    }
}
