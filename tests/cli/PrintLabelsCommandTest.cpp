/*
 * Checks the label command at two levels: the argument parser is called directly, and the whole
 * program is run as a child process whose HOME is a temporary folder. The parser hands back either
 * a filled-in command line or a message saying what is wrong. The child runs write an address
 * book, start the program, then judge it by its exit code, its standard error and the words found
 * in the PDF. Exit code 0 means printed, 1 means the job could not be done and 2 means the options
 * were bad.
 */
#include "addressbook/AddressBookFile.h"
#include "cli/PrintLabelsCommand.h"
#include "labels/LabelData.h"
#include "support/AddressFixtures.h"
#include "support/PdfProbe.h"
#include "support/ProgramRun.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace envelopia;
using envelopia::test::TempFolder;

namespace {

// Puts --print-labels in front of the arguments and runs the program with HOME set to the given
// folder. Files a test puts under that folder, such as Documents/Envelopia/LABUS.DAT, are
// therefore the ones the child finds.
test::ProgramRun runLabels(const QString &home, const QStringList &arguments)
{
    QProcessEnvironment env = test::childProgramEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    // By the XDG convention this variable wins over HOME, so a value inherited from the tester's
    // session could lead the child to settings outside the temporary folder.
    env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    return test::runProgram(QStringList{QStringLiteral("--print-labels")} + arguments, env);
}

} // namespace

TEST(PrintLabelsCommand, parsesArgumentsAndRejectsBadOnes)
{
    // The type is counted from 1 on the command line but stored as an index from 0, so 6 becomes
    // 5. The start label keeps its counting from 1, so 4 stays 4.
    const auto ok = parsePrintLabelsArguments({"--type", "6", "--book", "/b/CLUB.ADD", "--start", "4", "--pdf", "a.pdf"});
    ASSERT_TRUE(std::holds_alternative<LabelsCommandLine>(ok));
    const LabelsCommandLine &r = std::get<LabelsCommandLine>(ok);
    EXPECT_EQ(r.type, 5) << "type 6 of 1 to 8 is the sixth record";
    EXPECT_EQ(r.book, QStringLiteral("/b/CLUB.ADD"));
    EXPECT_EQ(r.start, 4);
    EXPECT_EQ(r.pdfFile, QStringLiteral("a.pdf"));
    // With no arguments the type is index 1, the same record that --type 2 selects.
    EXPECT_EQ(std::get<LabelsCommandLine>(parsePrintLabelsArguments({})).type, 1);

    // The types end at 8 and the start label at 80, so 9 and 81 are the first values past each
    // end. The other rows give two destinations at once, an unknown option, an option without its
    // value, and a word that belongs to no option.
    const QList<QStringList> bad = {{"--type", "9"}, {"--type", "0"}, {"--type", "-1"}, {"--start", "0"}, {"--start", "81"},
                                    {"--pdf", "a", "--printer", "p"}, {"--colour", "red"}, {"--book"}, {"stray"}};
    for (const QStringList &args : bad)
        EXPECT_TRUE(std::holds_alternative<QString>(parsePrintLabelsArguments(args))) << qPrintable(args.join(' '));
}

TEST(PrintLabelsCommand, printsEveryAddressOfTheBookOnSheetsWithoutAWindow)
{
    TempFolder home;
    QList<AddressRecord> entries;
    for (int i = 0; i < 61; ++i)
        entries << test::entry({"Member", "1 Main St", "Springfield, IL 62704"});
    QDir().mkpath(home.path(QStringLiteral("books")));
    const QString book = home.path(QStringLiteral("books/CLUB.ADD"));
    // The book is written with the program's own writer, so the child reads a file in the real
    // format.
    writeAddressFile(book, entries, AddressCaptions::defaults().list());
    const QString pdf = home.path(QStringLiteral("labels.pdf"));

    // Type 1 holds 30 a sheet: starting at label 30, 61 addresses take 1 + 30 + 30.
    const test::ProgramRun run = runLabels(home.path(), {"--book", book, "--start", "30", "--pdf", pdf});
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
    int pages = 0;
    int labels = 0;
    // Pages are counted from 0, so the highest page number plus one is the count. Each address
    // holds the word "Member" once, so counting that word counts the labels; the comparison adds 1
    // when true and 0 when false.
    for (const test::PdfWord &w : test::pdfWords(pdf)) {
        pages = qMax(pages, w.page + 1);
        labels += w.text == QLatin1String("Member");
    }
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(labels, 61);
    EXPECT_FALSE(run.err.contains(QStringLiteral("sheet 1 of"))) << "no progress when standard error is no terminal";
}

TEST(PrintLabelsCommand, reportsWhatCannotBeDone)
{
    TempFolder home;
    // The name ends like an address book's but the content is plain text, so the refusal has to
    // come from reading the file and not from its name.
    const QString notABook = home.write(QStringLiteral("DIARY.ADD"), "Dear diary\n");
    // The last field is a fragment that standard error must contain, so that the message names the
    // file, option or printer at fault. A bad option value gives exit code 2; a missing book, an
    // unknown printer or a folder that does not exist gives 1.
    struct Case { QStringList arguments; int exitCode; const char *said; };
    const Case cases[] = {
        {{"--book", home.path(QStringLiteral("GONE.ADD")), "--pdf", home.path(QStringLiteral("a.pdf"))}, 1, "GONE.ADD"},
        {{"--book", notABook, "--pdf", home.path(QStringLiteral("a.pdf"))}, 1, "not an Envelopia address book"},
        {{"--type", "12"}, 2, "--type"},
        {{"--printer", "no such printer here"}, 1, "no such printer here"},
        {{"--pdf", home.path(QStringLiteral("no/folder/a.pdf"))}, 1, "no/folder/a.pdf"},
    };
    for (const Case &c : cases) {
        const test::ProgramRun run = runLabels(home.path(), c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << qPrintable(c.arguments.join(' ')) << "\n" << qPrintable(run.err);
        EXPECT_TRUE(run.err.contains(QLatin1String(c.said))) << qPrintable(run.err);
    }
    // Two of the cases name this same PDF, so one check after the loop covers both: a refused book
    // leaves no output file behind.
    EXPECT_FALSE(QFile::exists(home.path(QStringLiteral("a.pdf"))));

    // Any other option is refused without a window.
    QProcessEnvironment env = test::childProgramEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    // The program is started directly here because runLabels would put --print-labels in front of
    // the option.
    EXPECT_EQ(test::runProgram({QStringLiteral("--frobnicate")}, env).exitCode, 2);
}

TEST(PrintLabelsCommand, takesTheBarcodeOptionsForOneRun)
{
    const auto ok = parsePrintLabelsArguments({"--type", "2", "--barcode", "imb", "--imb-mailer-id", "567094",
                                               "--imb-serial", "5"});
    ASSERT_TRUE(std::holds_alternative<LabelsCommandLine>(ok));
    const LabelsCommandLine &r = std::get<LabelsCommandLine>(ok);
    EXPECT_EQ(r.type, 1);
    EXPECT_EQ(r.barcode.kind, BarcodeKind::IntelligentMail);
    EXPECT_EQ(r.barcode.mailerId, QStringLiteral("567094"));
    EXPECT_EQ(r.barcode.serial, 5u);
    const auto bad = parsePrintLabelsArguments({"--barcode", "planet"});
    ASSERT_TRUE(std::holds_alternative<QString>(bad));
    // The message is compared as a whole, so its wording, the two accepted values and the quoted
    // bad value are all fixed by this test.
    EXPECT_EQ(std::get<QString>(bad), QStringLiteral("--barcode takes postnet or imb, not \"planet\""));
    EXPECT_TRUE(printLabelsUsage().contains(QStringLiteral("--imb-mailer-id")));
}

TEST(PrintLabelsCommand, neverPrintsOffThePaperNorOverAFileThatIsNoFile)
{
    TempFolder home;
    const QString book = home.path(QStringLiteral("CLUB.ADD"));
    writeAddressFile(book, {test::entry({"Member", "1 Main St", "Springfield, IL 62704"})},
                     AddressCaptions::defaults().list());
    const QString pdf = home.path(QStringLiteral("labels.pdf"));

    // Sheets that do not fit their paper, stored by an older version or by
    // hand: each is refused before a page is drawn, naming type and label.
    struct Sheet { const char *what; qint16 columns, rows; float width, left; const char *said; };
    // 8 columns by 12 rows make 96 labels, over the limit of 80. The width 1e30 is positive, so it
    // passes the size check and is caught by the paper check at label 1. In the last row label 3
    // ends at 1.0 + 3 × 2.625 = 8.875 inches or further, past the 8.5 inches of Letter paper,
    // while label 2 still fits.
    const Sheet sheets[] = {
        {"96 labels", 8, 12, 0.5f, 0.1f, "label type 1 has 96 labels; a sheet holds 1 to 80"},
        {"negative width", 3, 10, -2.625f, 0.1f, "label type 1 has a label size that is not a positive number"},
        {"huge", 3, 10, 1e30f, 0.1f, "label type 1: label 1 does not fit on Letter paper"},
        {"pushed off", 3, 10, 2.625f, 1.0f, "label type 1: label 3 does not fit on Letter paper"},
    };
    for (const Sheet &s : sheets) {
        // Each round starts from fresh default records, so one row's changes do not leak into the
        // next. Record 1 is altered because it is the one a run without --type uses.
        LabelRecords records = defaultLabelRecords(false);
        records[1].Columns = s.columns;
        records[1].Rows = s.rows;
        records[1].LabelWidth = s.width;
        records[1].SheetLeft = s.left;
        home.write(QStringLiteral("Documents/Envelopia/LABUS.DAT"), labelDataBytes(records));
        const test::ProgramRun run = runLabels(home.path(), {"--book", book, "--pdf", pdf});
        EXPECT_EQ(run.exitCode, 1) << s.what << "\n" << qPrintable(run.err);
        EXPECT_TRUE(run.err.contains(QLatin1String(s.said))) << s.what << "\n" << qPrintable(run.err);
        // All rows share one PDF path, so this must hold in every round; a file left by one row
        // would also fail the rows after it.
        EXPECT_FALSE(QFile::exists(pdf)) << s.what;
    }
    // The defaults have to be back before the runs below. With the last bad record still stored,
    // they would be refused for their sheet and not for the options and targets under test.
    home.write(QStringLiteral("Documents/Envelopia/LABUS.DAT"), labelDataBytes(defaultLabelRecords(false)));

    // A start beyond the sheet, and empty values, are bad options.
    const test::ProgramRun beyond = runLabels(home.path(), {"--book", book, "--start", "31", "--pdf", pdf});
    EXPECT_EQ(beyond.exitCode, 2) << qPrintable(beyond.err);
    EXPECT_TRUE(beyond.err.contains(QLatin1String("--start 31 is beyond the 30 labels of label type 1")));
    for (const char *option : {"--pdf", "--printer", "--book"}) {
        EXPECT_TRUE(std::holds_alternative<QString>(parsePrintLabelsArguments({QString::fromLatin1(option), ""})))
            << option;
    }
    // The same empty value goes through the whole program here, to show that the parser's refusal
    // becomes exit code 2.
    EXPECT_EQ(runLabels(home.path(), {"--book", book, "--pdf", ""}).exitCode, 2);

    // A folder, a pipe or a device is never replaced by the PDF.
    QDir().mkpath(home.path(QStringLiteral("folder.pdf")));
    const QByteArray fifo = QFile::encodeName(home.path(QStringLiteral("pipe.pdf")));
    // Opening a pipe for writing normally waits until something reads from it. Nothing reads from
    // this one, so a program that simply opened its target would hang here.
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    for (const QString &target : {home.path(QStringLiteral("folder.pdf")), home.path(QStringLiteral("pipe.pdf")),
                                  QStringLiteral("/dev/null")}) {
        const test::ProgramRun run = runLabels(home.path(), {"--book", book, "--pdf", target});
        EXPECT_EQ(run.exitCode, 1) << qPrintable(target) << "\n" << qPrintable(run.err);
        EXPECT_TRUE(run.err.contains(QLatin1String("not a file a PDF can be written to"))) << qPrintable(run.err);
    }
    // The targets are looked at again after the runs, since a refusal message alone would not show
    // that they were left in place. For /dev/null this matters when the tests run as root, who
    // could replace it.
    EXPECT_TRUE(QFileInfo(home.path(QStringLiteral("folder.pdf"))).isDir());
    struct stat info {};
    ASSERT_EQ(::stat(fifo.constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the pipe is still a pipe";
    struct stat null {};
    ASSERT_EQ(::stat("/dev/null", &null), 0);
    EXPECT_TRUE(S_ISCHR(null.st_mode));
}

TEST(PrintLabelsCommand, addressesInFourScriptsImportedFromACsvPrintOnTheSheetAsWritten)
{
    TempFolder home;
    // The commas separate the CSV fields, so each string is one record of three fields, which
    // become the three lines of an address.
    const QStringList addresses = {
        QStringLiteral("Łukasz Żółkiewski,ul. Piotrkowska 12,90-001 Łódź"),
        QStringLiteral("Antonín Dvořák,Žitná 14,110 00 Praha 1"),
        QStringLiteral("Γιώργος Παπαδόπουλος,Οδός Αθηνάς 5,105 51 Αθήνα"),
        QStringLiteral("Иван Иванов,ул. Тверская 7,125009 Москва"),
    };
    const QString csv = home.write(QStringLiteral("friends.csv"), addresses.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
    const QString book = home.path(QStringLiteral("FRIENDS.ADD"));
    // The import is started without runLabels, so it needs the same settings built here: both runs
    // must share one HOME.
    const QProcessEnvironment env = [&] {
        QProcessEnvironment e = test::childProgramEnvironment();
        e.insert(QStringLiteral("HOME"), home.path());
        e.remove(QStringLiteral("XDG_CONFIG_HOME"));
        return e;
    }();
    const test::ProgramRun imported =
        test::runProgram({"--import", csv, "--book", book, "--map", "1;2;3;;", "--encoding", "utf-8"}, env);
    ASSERT_EQ(imported.exitCode, 0) << qPrintable(imported.err);

    const QString pdf = home.path(QStringLiteral("labels.pdf"));
    const test::ProgramRun run = runLabels(home.path(), {"--book", book, "--pdf", pdf});
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
    QStringList printed;
    for (const test::PdfWord &w : test::pdfWords(pdf))
        printed << w.text;
    const QString text = printed.join(u' ');
    // The words of the PDF are joined with single spaces, so the commas become spaces before the
    // search: "Antonín Dvořák,Žitná 14,110 00 Praha 1" is looked for as "Antonín Dvořák Žitná 14
    // 110 00 Praha 1". A lost letter or lines out of order would break the match.
    for (const QString &address : addresses)
        EXPECT_TRUE(text.contains(QString(address).replace(u',', u' '))) << qPrintable(address) << "\n" << qPrintable(text);
}

// Capitalised long names on a narrow sheet: the command refuses and names
// them; asked to cut them, it prints every word inside its own label.
TEST(PrintLabelsCommand, aLineTooWideForItsLabelIsRefusedOrCutAtTheEdge)
{
    TempFolder home;
    // Two addresses have a line too wide for the label and the third fits, which is where the
    // count of 2 in the message below comes from.
    const QList<AddressRecord> entries = {
        test::entry({"DR MAXIMILIAN ALEXANDER FITZGERALD-WORTH", "1400 PENNSYLVANIA AVENUE NORTHWEST APT 12",
                     "WASHINGTON DC 20004"}),
        test::entry({"PROFESSOR ANNEMARIE KATHARINA VONHOLSTEIN", "27 OLD GLOUCESTER STREET", "LONDON WC1N 3AX"}),
        test::entry({"Ann Lee", "5 Oak Road"}),
    };
    const QString book = home.path(QStringLiteral("WIDE.ADD"));
    writeAddressFile(book, entries, AddressCaptions::defaults().list());
    const QString pdf = home.path(QStringLiteral("labels.pdf"));

    const test::ProgramRun refused = runLabels(home.path(), {"--sheet", "L7651", "--book", book, "--pdf", pdf});
    EXPECT_EQ(refused.exitCode, 1) << qPrintable(refused.err);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("2 addresses have a line wider than the label")))
        << qPrintable(refused.err);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("\"DR MAXIMILIAN ALEXANDER FITZGERALD-WORTH\"")));
    EXPECT_TRUE(refused.err.contains(QStringLiteral("PROFESSOR ANNEMARIE")));
    EXPECT_TRUE(refused.err.contains(QStringLiteral("--clip")));
    EXPECT_FALSE(QFileInfo::exists(pdf)) << "nothing printed";

    // Only --clip differs from the refused run, so the changed outcome is due to that option
    // alone.
    const test::ProgramRun cut = runLabels(home.path(), {"--sheet", "L7651", "--book", book, "--pdf", pdf, "--clip"});
    ASSERT_EQ(cut.exitCode, 0) << qPrintable(cut.err);
    // Avery L7651: 5 columns of 38.1 mm labels from 4.75 mm, 40.64 mm apart.
    constexpr double kPointsPerMm = 72.0 / 25.4;
    const QList<test::PdfWord> words = test::pdfWords(pdf);
    // Without this check an empty PDF would pass, because the loop below would have nothing to
    // test.
    ASSERT_FALSE(words.isEmpty());
    for (const test::PdfWord &w : words) {
        // The column is worked out from the word's left edge. A word starting at 50 mm gives (50 -
        // 4.75) / 40.64 = 1.11, so column 1, whose label runs from 45.39 to 83.49 mm. The half
        // point allowed below is about 0.18 mm, far less than the 2.54 mm gap between labels, so a
        // word reaching the next label still fails.
        const int column = int((w.box.left() / kPointsPerMm - 4.75) / 40.64);
        const double labelLeft = (4.75 + 40.64 * column) * kPointsPerMm;
        const double labelRight = labelLeft + 38.1 * kPointsPerMm;
        EXPECT_GE(w.box.left(), labelLeft - 0.5) << qPrintable(w.text);
        EXPECT_LE(w.box.right(), labelRight + 0.5) << qPrintable(w.text) << " ends past its label";
    }
    const bool annWhole = std::any_of(words.begin(), words.end(), [](const test::PdfWord &w) { return w.text == "Ann"; });
    EXPECT_TRUE(annWhole) << "a short address prints as it is";
}
