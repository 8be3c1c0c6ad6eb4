// "--import" and "--export": addresses in and out without a window.
#include "addressbook/AddressBookFile.h"
#include "cli/ExchangeCommands.h"
#include "support/AddressFixtures.h"
#include "support/ProgramRun.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <unistd.h>
#include <gtest/gtest.h>

using namespace envelopia;
using envelopia::test::TempFolder;

namespace {

// Runs the program as a child whose home is the test's temporary folder. XDG_CONFIG_HOME is
// removed because, where it is set, it takes precedence over HOME for settings and could lead the
// child to the tester's own files.
test::ProgramRun runEnvelopia(const QString &home, const QStringList &arguments)
{
    QProcessEnvironment env = test::childProgramEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    return test::runProgram(arguments, env);
}

// Reads a book back in the test process, so the child's work is judged by what is on disk. A file
// that can't be opened and one that can't be read as a book both give an empty list, so callers
// check the size before they index, or use value(0).
QList<AddressRecord> bookEntries(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return readAddressRecords(file.readAll()).value_or(QList<AddressRecord>{});
}

} // namespace

TEST(ExchangeCommands, argumentsAndMapsAreCheckedBeforeAnyWork)
{
    // Semicolons part the address lines and spaces part the columns joined on one line. Columns
    // count from 1 in the text and from 0 in the mapping, so "4 5 6" becomes {3, 4, 5}. The
    // trailing semicolons stand for lines that take no column.
    const auto map = parseImportMap(QStringLiteral("1 2;3;4 5 6;;"));
    ASSERT_TRUE(std::holds_alternative<ImportMapping>(map));
    const ImportMapping &m = std::get<ImportMapping>(map);
    EXPECT_EQ(m.lines[0], (QList<int>{0, 1}));
    EXPECT_EQ(m.lines[2], (QList<int>{3, 4, 5}));
    EXPECT_TRUE(m.lines[3].isEmpty());
    // The refused maps are a first line without a column, a column below 1, words in place of
    // numbers, six columns on one line, and six lines where the accepted map has five.
    for (const char *bad : {";2", "0", "a b", "1 2 3 4 5 6", "1;2;3;4;5;6"})
        EXPECT_TRUE(std::holds_alternative<QString>(parseImportMap(QString::fromLatin1(bad)))) << bad;

    // Each list breaks one rule: no book, no input, an option without its value, an unknown
    // separator, an unknown option, two inputs, breaks that fall from 10 to 5, a break that is not
    // a number, and fixed columns together with a separator.
    const QList<QStringList> badImports = {{"in.csv"}, {"--book", "b.add"}, {"in.csv", "--book"},
                                           {"in.csv", "--book", "b.add", "--separator", "|"},
                                           {"in.csv", "--book", "b.add", "--colour"}, {"a", "b", "--book", "c"},
                                           {"in.txt", "--book", "b.add", "--columns", "10,5"},
                                           {"in.txt", "--book", "b.add", "--columns", "ten"},
                                           {"in.txt", "--book", "b.add", "--columns", "10,20", "--separator", ","}};
    for (const QStringList &args : badImports)
        EXPECT_TRUE(std::holds_alternative<QString>(parseImportArguments(args))) << qPrintable(args.join(' '));
    // An export needs a book, a target and exactly one format. The lists leave out each in turn,
    // then give two formats, an unknown one, and comma text together with vCard.
    const QList<QStringList> badExports = {{"b.add", "--csv"}, {"--to", "x.txt", "--csv"}, {"b.add", "--to", "x"},
                                           {"b.add", "--to", "x", "--csv", "--tab"}, {"b.add", "--to", "x", "--vcf"}, {"b.add", "--to", "x", "--csv", "--vcard"}};
    for (const QStringList &args : badExports)
        EXPECT_TRUE(std::holds_alternative<QString>(parseExportArguments(args))) << qPrintable(args.join(' '));
}

TEST(ExchangeCommands, columnsGiveTheBreaksOfAFixedWidthFile)
{
    TempFolder home;
    // A mainframe list: name in 1-20, street in 21-40, city in 41-.
    const QString list = home.write(QStringLiteral("list.txt"),
                                    "SMITH, MARY         1212 ELM ST         SPRINGFIELD IL 62704\r\n"
                                    "BROWN, BOB          9 PARK AVE          AUSTIN TX 78701\r\n");
    const QString book = home.path(QStringLiteral("LIST.ADD"));
    // The breaks count characters from the start of the line: 20 ends the name, 40 the street, and
    // 70 lies past the end of both lines, which must do no harm. The map then gives the first
    // three columns one address line each.
    const test::ProgramRun run =
        runEnvelopia(home.path(), {"--import", list, "--book", book, "--columns", "20,40,70", "--map", "1;2;3;;"});
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
    const QList<AddressRecord> entries = bookEntries(book);
    ASSERT_EQ(entries.size(), 2);
    // The padding up to each break is gone, and the comma in the name has not split it: with
    // --columns only the positions part the fields.
    EXPECT_EQ(entries[0].addressText(), (QStringList{"SMITH, MARY", "1212 ELM ST", "SPRINGFIELD IL 62704"}));
    EXPECT_EQ(entries[1].addressText(), (QStringList{"BROWN, BOB", "9 PARK AVE", "AUSTIN TX 78701"}));
}

TEST(ExchangeCommands, aCsvFileBecomesABookAndTheBookComesBackOut)
{
    TempFolder home;
    // The quoted fields hold a comma and doubled quotes, which stand for one quote each. The
    // second person's name is UTF-8 outside ASCII, and the last record has an empty name.
    const QString csv = home.write(QStringLiteral("people.csv"),
                                   "Name,Street,City\r\n\"Brown, Bob\",9 Park Ave,\"Austin, TX 78701\"\r\n"
                                   "Zo\xC3\xAB \xC3\x85ngstr\xC3\xB6m,1 Elm,\"Say \"\"hi\"\"\"\r\n,no name,x\r\n");
    const QString book = home.path(QStringLiteral("PEOPLE.ADD"));
    const test::ProgramRun run = runEnvelopia(home.path(), {"--import", csv, "--book", book, "--skip-header"});
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
    // Standard output holds the result line and nothing else. The report on records left out goes
    // to standard error, so a script can read the one without the other.
    EXPECT_EQ(run.out.trimmed(), QStringLiteral("2 records Saved to: ") + book) << "the entries made";
    // The line number is that of the file, with the skipped header counted: header 1, Brown 2, Zoë
    // 3, the record without a name 4.
    EXPECT_TRUE(run.err.contains(QStringLiteral("1 record without a first address line not imported (the first on line 4)")))
        << qPrintable(run.err);
    const QList<AddressRecord> entries = bookEntries(book);
    ASSERT_EQ(entries.size(), 2) << "the line without a name is reported, not imported";
    EXPECT_EQ(entries[0].fields[0], QStringLiteral("Brown, Bob"));
    EXPECT_EQ(entries[1].fields[0], QStringLiteral("Zoë Ångström"));
    EXPECT_EQ(entries[1].fields[2], QStringLiteral("Say \"hi\""));

    // Never over an existing book without --append.
    const test::ProgramRun again = runEnvelopia(home.path(), {"--import", csv, "--book", book});
    // Exit code 1 means that the work could not be done, while arguments that do not parse give 2.
    // The message names the option that would allow the import.
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("--append")));

    // The book out as comma text, and that text in again: the same fields.
    const QString out = home.path(QStringLiteral("people-out.csv"));
    const test::ProgramRun exported = runEnvelopia(home.path(), {"--export", book, "--to", out, "--csv", "--utf8"});
    ASSERT_EQ(exported.exitCode, 0) << qPrintable(exported.err);
    EXPECT_EQ(exported.out.trimmed(), QStringLiteral("2 Lines saved to ") + out);
    const QString copy = home.path(QStringLiteral("COPY.ADD"));
    // The exported text begins with a heading line, so --skip-header is needed to get two entries
    // rather than three. The map puts each of the first five columns on its own address line.
    const test::ProgramRun back = runEnvelopia(
        home.path(), {"--import", out, "--book", copy, "--skip-header", "--map", "1;2;3;4;5"});
    ASSERT_EQ(back.exitCode, 0) << qPrintable(back.err);
    const QList<AddressRecord> copied = bookEntries(copy);
    ASSERT_EQ(copied.size(), 2);
    // Only the five address lines were mapped on the way back in, so only they are compared.
    for (int i = 0; i < 2; ++i) {
        for (int f = 0; f < 5; ++f)
            EXPECT_EQ(copied[i].fields[std::size_t(f)], entries[i].fields[std::size_t(f)]) << i << " " << f;
    }

    // Appending: a .BAK copy first, the counts, the new entries at the end.
    const QString more = home.write(QStringLiteral("more.txt"), "Ann Lee\t7 Oak Rd\r\nJo Park\t3 Pine\r\n");
    // The separator is given as the word "tab", which avoids passing a tab character on the
    // command line.
    const test::ProgramRun appended =
        runEnvelopia(home.path(), {"--import", more, "--book", book, "--append", "--separator", "tab"});
    ASSERT_EQ(appended.exitCode, 0) << qPrintable(appended.err);
    EXPECT_EQ(appended.out.trimmed(), QStringLiteral("2 records appended to: ") + book);
    EXPECT_EQ(bookEntries(book).size(), 4);
    // Two entries here and four in the book show that the copy was taken before the append; a copy
    // taken afterwards would hold four as well.
    EXPECT_EQ(bookEntries(home.path(QStringLiteral("PEOPLE.BAK"))).size(), 2);
}

TEST(ExchangeCommands, otherScriptsAreKeptAndFilesThatAreNotThereAreSaid)
{
    TempFolder home;
    // The literal is broken before the "d" because a hex escape takes in as many hex digits as
    // follow it, and "d" is one.
    const QString polish = home.write(QStringLiteral("pl.csv"), "\xC5\x81\xC3\xB3""d\xC5\xBA,ul. Piotrkowska\r\n");
    const QString book = home.path(QStringLiteral("PL.ADD"));
    const test::ProgramRun run = runEnvelopia(home.path(), {"--import", polish, "--book", book});
    EXPECT_EQ(run.exitCode, 0) << qPrintable(run.err);
    // value(0) gives an empty record when the book has no entries, so a failed import shows as a
    // wrong name and does not stop the test program.
    EXPECT_EQ(bookEntries(book).value(0).fields[0], QStringLiteral("Łódź")) << "kept, never refused";
    EXPECT_TRUE(run.err.contains(QStringLiteral("saved in the Unicode form"))) << qPrintable(run.err);
    // Exported as Windows-1252 (the default), the book could not keep "Ł":
    // the file is written in UTF-8 instead, and the user is told.
    const QString out = home.path(QStringLiteral("pl-out.csv"));
    const test::ProgramRun exported = runEnvelopia(home.path(), {"--export", book, "--to", out, "--csv"});
    ASSERT_EQ(exported.exitCode, 0) << qPrintable(exported.err);
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The name is looked for with its quotes: the comma export puts them round this field although
    // it holds no comma.
    EXPECT_TRUE(QString::fromUtf8(written.readAll()).contains(QStringLiteral("\"Łódź\"")));
    EXPECT_TRUE(exported.err.contains(QStringLiteral("written in UTF-8 instead"))) << qPrintable(exported.err);
    // The book has to go before the failing imports below. With it in place they could fail merely
    // because it exists, and the later check that no book was made would mean nothing.
    QFile::remove(book);

    EXPECT_EQ(runEnvelopia(home.path(), {"--import", home.path(QStringLiteral("gone.csv")), "--book", book}).exitCode, 1);
    EXPECT_EQ(runEnvelopia(home.path(), {"--import", home.path(), "--book", book}).exitCode, 1) << "a folder";
    // Reading /dev/zero never reaches an end, so the refusal has to come from the kind of file and
    // before its content is read.
    const test::ProgramRun device = runEnvelopia(home.path(), {"--import", "/dev/zero", "--book", book});
    EXPECT_EQ(device.exitCode, 1);
    EXPECT_TRUE(device.err.contains(QStringLiteral("not a regular file"))) << qPrintable(device.err);
    EXPECT_FALSE(QFile::exists(book));
    EXPECT_EQ(runEnvelopia(home.path(), {"--export", home.path(QStringLiteral("gone.add")), "--to", "x", "--csv"}).exitCode, 1);
    // The missing --book is an error in the arguments, so the exit code is 2 and not the 1 of the
    // runs above.
    EXPECT_EQ(runEnvelopia(home.path(), {"--import", "x.csv"}).exitCode, 2);
}

TEST(ExchangeCommands, vCardsComeInWithTheirOwnMappingAndGoOutAsVersion3)
{
    TempFolder home;
    // The first card has a name, an address in parts and a telephone number. The second has only a
    // telephone number, so it has nothing for the first address line and must be left out with a
    // report.
    const QString cards = home.write(QStringLiteral("friends.vcf"),
                                     "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Lee\r\nADR:;;7 Oak Rd;Portland;ME;04101;\r\n"
                                     "TEL:555-0103\r\nEND:VCARD\r\nBEGIN:VCARD\r\nVERSION:3.0\r\nTEL:1\r\nEND:VCARD\r\n");
    const QString book = home.path(QStringLiteral("FRIENDS.ADD"));
    const test::ProgramRun run = runEnvelopia(home.path(), {"--import", cards, "--book", book});
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
    EXPECT_EQ(run.out.trimmed(), QStringLiteral("1 records Saved to: ") + book) << "a card without a name is reported";
    EXPECT_TRUE(run.err.contains(QStringLiteral("1 record without a first address line"))) << qPrintable(run.err);
    const QList<AddressRecord> entries = bookEntries(book);
    ASSERT_EQ(entries.size(), 1);
    // City, region and postal code are separate parts of the card's address and are joined into
    // one line. The telephone number goes to field 5, the first after the five address lines.
    EXPECT_EQ(entries[0].fields[2], QStringLiteral("Portland, ME 04101"));
    EXPECT_EQ(entries[0].fields[5], QStringLiteral("555-0103"));

    const QString out = home.path(QStringLiteral("out.vcf"));
    const test::ProgramRun exported = runEnvelopia(home.path(), {"--export", book, "--to", out, "--vcard"});
    ASSERT_EQ(exported.exitCode, 0) << qPrintable(exported.err);
    // Only the start of the file is compared: the version and the name are fixed here, the order
    // of the properties after them is not.
    EXPECT_TRUE(home.read(QStringLiteral("out.vcf")).startsWith("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Lee\r\n"));
}

TEST(ExchangeCommands, anExportNeverWritesOverTheBookItReadsOrAnyOtherBook)
{
    TempFolder home;
    const QString book = home.path(QStringLiteral("CLUB.ADD"));
    // The book is written by the library in the test process, so the stored bytes are known before
    // the program has run once.
    writeAddressFile(book, {test::entry({"Mary Smith"})}, AddressCaptions::defaults().list());
    const QByteArray stored = home.read(QStringLiteral("CLUB.ADD"));
    const QString other = home.path(QStringLiteral("OTHER.ADD"));
    // This is a separate file with the same content. It is not the book being read, and it has to
    // be refused all the same.
    QFile::copy(book, other);
    QFile::link(book, home.path(QStringLiteral("club-link.csv")));
    // A hard link is a second name for the same file and has no target to resolve. Comparing
    // paths, even with symbolic links followed, can't tell that it is the book; its name does not
    // end in .ADD either.
    ASSERT_EQ(::link(QFile::encodeName(book).constData(), QFile::encodeName(home.path(QStringLiteral("hard.csv"))).constData()), 0);
    // The folder must exist, since the system resolves "sub/../CLUB.ADD" by going through it.
    QDir().mkpath(home.path(QStringLiteral("sub")));
    const QStringList targets = {book, home.path(QStringLiteral("sub/../CLUB.ADD")), home.path(QStringLiteral("club-link.csv")),
                                 home.path(QStringLiteral("hard.csv")), other};
    for (const QString &target : targets) {
        const test::ProgramRun run = runEnvelopia(home.path(), {"--export", book, "--to", target, "--csv"});
        EXPECT_EQ(run.exitCode, 1) << qPrintable(target);
        EXPECT_TRUE(run.err.contains(QStringLiteral("address book"))) << qPrintable(run.err);
    }
    // The bytes are compared after all the runs. A program that opened the target for writing and
    // only then refused would already have emptied it.
    EXPECT_EQ(home.read(QStringLiteral("CLUB.ADD")), stored);
    EXPECT_EQ(home.read(QStringLiteral("OTHER.ADD")), stored);
}

TEST(ExchangeCommands, aBookGoesOutAndComesBackWithEveryFieldAndNoOptions)
{
    // Quotes, commas, semicolons, a tab, a line break and the characters
    // of Windows-1252 beyond ASCII, in all ten fields.
    const QStringList fields = {"Anne \"Nan\" O\u2019Brien", "Smith, Jones; Partners", "Stra\u00dfe 1 \u2018A\u2019",
                                "10115 Berlin", "Germany \u20ac", "+49 30 1234", "+49 30 1235", "nan@example.org",
                                "Mobile\t0170", "Ring twice\nthen wait"};
    TempFolder home;
    const QString book = home.path(QStringLiteral("CLUB.ADD"));
    AddressRecord record;
    for (int f = 0; f < 10; ++f)
        record.fields[std::size_t(f)] = fields[f];
    writeAddressFile(book, {record, test::entry({"Bob Brown"})}, AddressCaptions::defaults().list());
    struct Case { const char *type; const char *file; QStringList back; const char *reported; };
    // Tab text has no way to keep a tab or a line break inside a field, so each becomes a space:
    // fields 8 and 9 are expected as "Mobile 0170" and "Ring twice then wait". These are the two
    // fields the message counts.
    QStringList blanks = fields;
    blanks[8] = QStringLiteral("Mobile 0170");
    blanks[9] = QStringLiteral("Ring twice then wait");
    // Comma text and vCard must return the ten fields unchanged. Tab text is tried under two file
    // names, because the import is given no separator and must find it for either ending.
    const Case cases[] = {
        {"--csv", "club.csv", fields, nullptr},
        {"--tab", "club.tsv", blanks, "2 fields held a tab or line break"},
        {"--tab", "club.txt", blanks, "2 fields held a tab or line break"},
        {"--vcard", "club.vcf", fields, nullptr},
    };
    for (const Case &c : cases) {
        const QString out = home.path(QString::fromLatin1(c.file));
        const test::ProgramRun exported = runEnvelopia(home.path(), {"--export", book, "--to", out, c.type});
        ASSERT_EQ(exported.exitCode, 0) << qPrintable(exported.err);
        // A null text means that the case expects no particular message; it does not check that
        // standard error is empty.
        if (c.reported) {
            EXPECT_TRUE(exported.err.contains(QLatin1String(c.reported))) << qPrintable(exported.err);
        }
        const QString copy = home.path(QStringLiteral("BACK.ADD"));
        // The cases share one target book, and an import without --append refuses a book that
        // exists, so the book of the previous case has to go first.
        QFile::remove(copy);
        const test::ProgramRun back = runEnvelopia(home.path(), {"--import", out, "--book", copy});
        ASSERT_EQ(back.exitCode, 0) << c.file << ": " << qPrintable(back.err);
        // The count also covers the heading line of the exported text: no --skip-header is given,
        // so a heading taken for a person would make three records.
        EXPECT_EQ(back.out.trimmed(), QStringLiteral("2 records Saved to: ") + copy) << c.file;
        const QList<AddressRecord> entries = bookEntries(copy);
        ASSERT_EQ(entries.size(), 2) << c.file;
        EXPECT_EQ(QStringList(entries[0].fields.begin(), entries[0].fields.end()), c.back) << c.file;
        EXPECT_EQ(entries[1].fields[0], QStringLiteral("Bob Brown")) << c.file;
    }
}

TEST(ExchangeCommands, separatorsEncodingsAndKnownHeadersAreFoundWithoutOptions)
{
    TempFolder home;
    // The encoder is made without the flag that writes a byte order mark, so the import has to
    // recognise UTF-16 from the text's own bytes.
    QStringEncoder utf16(QStringConverter::Utf16LE);
    struct Case { const char *name; QByteArray bytes; QStringList options; QStringList first; QString said; int exit; };
    // In semi.csv the semicolon must win although a field holds a comma. In late.csv the first
    // byte beyond ASCII comes after 70000 letters, so a look at the start alone can't settle the
    // encoding; E9 before a plain letter is not UTF-8 and is read as é. In forced.csv the option
    // overrules valid UTF-8, and the bytes C3 A9 become two characters. The explicit length of
    // binary.csv keeps its zero bytes, and the opening quote in long.csv is never closed.
    const Case cases[] = {
        {"semi.csv", "Name;Street;City\r\nMary Smith;1 Elm St;Springfield, IL\r\n", {"--skip-header"},
         {"Mary Smith", "1 Elm St", "Springfield, IL"}, {}, 0},
        {"one.csv", "Mary Smith , 1 Elm St , Springfield\r\n", {}, {"Mary Smith", "1 Elm St", "Springfield"}, {}, 0},
        {"one.txt", "Mary Smith;1 Elm St;Springfield", {}, {"Mary Smith", "1 Elm St", "Springfield"}, {}, 0},
        {"wide.txt", QByteArray(utf16(QStringLiteral("Zo\u00eb Str\u00f6m,1 Elm\r\n"))), {},
         {"Zoë Ström", "1 Elm"}, {}, 0},
        {"late.csv", QByteArray(70000, 'a') + ",x\r\nRen\xE9" "e,1 Elm\r\n", {"--skip-header"}, {"Renée", "1 Elm"}, {}, 0},
        {"forced.csv", "Ren\xC3\xA9" "e,1 Elm\r\n", {"--encoding", "windows-1252"}, {"RenÃ©e", "1 Elm"}, {}, 0},
        {"misc.csv", "Ann Lee,7 Oak Rd,555-0103,ann@example.org\r\n", {"--map", "1;2", "--misc", "3;;4;;"},
         {"Ann Lee", "7 Oak Rd", "", "", "", "555-0103", "", "ann@example.org", "", ""}, {}, 0},
        {"header.csv", "Name,Street\r\n", {"--skip-header"}, {}, "gave no entry", 1},
        {"binary.csv", QByteArray("Mary,1\0\0\0\r\n", 11), {}, {}, "not a text file", 1},
        {"long.csv", "\"" + QByteArray(2 * 1024 * 1024, 'x'), {}, {}, "longer than 1 MB", 1},
    };
    for (const Case &c : cases) {
        const QString file = home.write(QString::fromLatin1(c.name), c.bytes);
        const QString book = home.path(QStringLiteral("T.ADD"));
        // The cases share one book name, so a book left by the case before would make this import
        // fail, or look like one made by a case that should fail.
        QFile::remove(book);
        const test::ProgramRun run = runEnvelopia(home.path(), QStringList{"--import", file, "--book", book} + c.options);
        EXPECT_EQ(run.exitCode, c.exit) << c.name << ": " << qPrintable(run.err);
        if (!c.said.isEmpty()) {
            EXPECT_TRUE(run.err.contains(c.said)) << c.name << ": " << qPrintable(run.err);
        }
        // A refused import must leave no book behind, not even an empty one, and there are then no
        // entries to compare.
        if (c.exit != 0) {
            EXPECT_FALSE(QFile::exists(book)) << c.name;
            continue;
        }
        const QList<AddressRecord> entries = bookEntries(book);
        ASSERT_FALSE(entries.isEmpty()) << c.name;
        // Only as many fields are compared as the case lists. The --misc case lists all ten, which
        // shows columns 3 and 4 in fields 5 and 7 and the rest empty.
        EXPECT_EQ(QStringList(entries[0].fields.begin(), entries[0].fields.begin() + c.first.size()), c.first) << c.name;
    }

    // A web-mail export: the header says what it is, and it is mapped.
    QFile fixture(QStringLiteral(ENVELOPIA_TEST_SOURCE_DIR "exchange/fixtures/webmail-contacts.csv"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    // The import reads a copy in the temporary folder, so the run stays away from the source tree.
    const QString contacts = home.write(QStringLiteral("contacts.csv"), fixture.readAll());
    const QString book = home.path(QStringLiteral("CONTACTS.ADD"));
    const test::ProgramRun run = runEnvelopia(home.path(), {"--import", contacts, "--book", book});
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
    // The kind of export is told from the header and reported on standard error. No --map or
    // --skip-header is given, yet the count is three and the street stands in the second field.
    EXPECT_TRUE(run.err.contains(QStringLiteral("web-mail contacts export"))) << qPrintable(run.err);
    EXPECT_EQ(run.out.trimmed(), QStringLiteral("3 records Saved to: ") + book);
    EXPECT_EQ(bookEntries(book).value(0).fields[1], QStringLiteral("Hauptstraße 5"));

    const test::ProgramRun help = runEnvelopia(home.path(), {"--help"});
    for (const char *option : {"--vcard", "--misc", "--encoding", "--map", "--separator", "--columns", "--skip-header",
                               "--append", "--barcode", "--imb-barcode-id", "--imb-service-type", "--imb-mailer-id",
                               "--imb-serial"})
        EXPECT_TRUE(help.out.contains(QLatin1String(option))) << option;
    EXPECT_TRUE(help.out.contains("types 1 to 8")) << "the label types as the manual numbers them";
    // The length is counted in bytes, so a character outside ASCII in the help text would count as
    // more than one column.
    for (const QByteArray &line : help.out.split('\n'))
        EXPECT_LE(line.size(), 80) << line.constData();
}
