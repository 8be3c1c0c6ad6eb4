// "--import" and "--export": addresses in and out without a window.
#include "addressbook/AddressBookFile.h"
#include "cli/ExchangeCommands.h"
#include "support/AddressFixtures.h"
#include "support/ProgramRun.h"
#include "support/TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace envelopia;
using envelopia::test::TempFolder;

namespace {

test::ProgramRun runEnvelopia(const QString &home, const QStringList &arguments)
{
    QProcessEnvironment env = test::childProgramEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    return test::runProgram(arguments, env);
}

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
    const auto map = parseImportMap(QStringLiteral("1 2;3;4 5 6;;"));
    ASSERT_TRUE(std::holds_alternative<ImportMapping>(map));
    const ImportMapping &m = std::get<ImportMapping>(map);
    EXPECT_EQ(m.lines[0], (QList<int>{0, 1}));
    EXPECT_EQ(m.lines[2], (QList<int>{3, 4, 5}));
    EXPECT_TRUE(m.lines[3].isEmpty());
    for (const char *bad : {";2", "0", "a b", "1 2 3 4 5 6", "1;2;3;4;5;6"})
        EXPECT_TRUE(std::holds_alternative<QString>(parseImportMap(QString::fromLatin1(bad)))) << bad;

    const QList<QStringList> badImports = {{"in.csv"}, {"--book", "b.add"}, {"in.csv", "--book"},
                                           {"in.csv", "--book", "b.add", "--separator", "|"},
                                           {"in.csv", "--book", "b.add", "--colour"}, {"a", "b", "--book", "c"}};
    for (const QStringList &args : badImports)
        EXPECT_TRUE(std::holds_alternative<QString>(parseImportArguments(args))) << qPrintable(args.join(' '));
    const QList<QStringList> badExports = {{"b.add", "--csv"}, {"--to", "x.txt", "--csv"}, {"b.add", "--to", "x"},
                                           {"b.add", "--to", "x", "--csv", "--tab"}, {"b.add", "--to", "x", "--vcf"}, {"b.add", "--to", "x", "--csv", "--vcard"}};
    for (const QStringList &args : badExports)
        EXPECT_TRUE(std::holds_alternative<QString>(parseExportArguments(args))) << qPrintable(args.join(' '));
}

TEST(ExchangeCommands, aCsvFileBecomesABookAndTheBookComesBackOut)
{
    TempFolder home;
    const QString csv = home.write(QStringLiteral("people.csv"),
                                   "Name,Street,City\r\n\"Brown, Bob\",9 Park Ave,\"Austin, TX 78701\"\r\n"
                                   "Zo\xC3\xAB \xC3\x85ngstr\xC3\xB6m,1 Elm,\"Say \"\"hi\"\"\"\r\n,no name,x\r\n");
    const QString book = home.path(QStringLiteral("PEOPLE.ADD"));
    const test::ProgramRun run = runEnvelopia(home.path(), {"--import", csv, "--book", book, "--skip-header"});
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
    EXPECT_EQ(run.out.trimmed(), QStringLiteral("3 records Saved to: ") + book);
    const QList<AddressRecord> entries = bookEntries(book);
    ASSERT_EQ(entries.size(), 2) << "the line without a name is counted, not imported";
    EXPECT_EQ(entries[0].fields[0], QStringLiteral("Brown, Bob"));
    EXPECT_EQ(entries[1].fields[0], QStringLiteral("Zoë Ångström"));
    EXPECT_EQ(entries[1].fields[2], QStringLiteral("Say \"hi\""));

    // Never over an existing book without --append.
    const test::ProgramRun again = runEnvelopia(home.path(), {"--import", csv, "--book", book});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("--append")));

    // The book out as comma text, and that text in again: the same fields.
    const QString out = home.path(QStringLiteral("people-out.csv"));
    const test::ProgramRun exported = runEnvelopia(home.path(), {"--export", book, "--to", out, "--csv", "--utf8"});
    ASSERT_EQ(exported.exitCode, 0) << qPrintable(exported.err);
    EXPECT_EQ(exported.out.trimmed(), QStringLiteral("2 Lines saved to ") + out);
    const QString copy = home.path(QStringLiteral("COPY.ADD"));
    const test::ProgramRun back = runEnvelopia(
        home.path(), {"--import", out, "--book", copy, "--skip-header", "--map", "1;2;3;4;5"});
    ASSERT_EQ(back.exitCode, 0) << qPrintable(back.err);
    const QList<AddressRecord> copied = bookEntries(copy);
    ASSERT_EQ(copied.size(), 2);
    for (int i = 0; i < 2; ++i) {
        for (int f = 0; f < 5; ++f)
            EXPECT_EQ(copied[i].fields[std::size_t(f)], entries[i].fields[std::size_t(f)]) << i << " " << f;
    }

    // Appending: a .BAK copy first, the counts, the new entries at the end.
    const QString more = home.write(QStringLiteral("more.txt"), "Ann Lee\t7 Oak Rd\r\nJo Park\t3 Pine\r\n");
    const test::ProgramRun appended =
        runEnvelopia(home.path(), {"--import", more, "--book", book, "--append", "--separator", "tab"});
    ASSERT_EQ(appended.exitCode, 0) << qPrintable(appended.err);
    EXPECT_EQ(appended.out.trimmed(), QStringLiteral("2 records appended to: ") + book);
    EXPECT_EQ(bookEntries(book).size(), 4);
    EXPECT_EQ(bookEntries(home.path(QStringLiteral("PEOPLE.BAK"))).size(), 2);
}

TEST(ExchangeCommands, whatABookCannotHoldAndFilesThatAreNotThereAreSaid)
{
    TempFolder home;
    const QString polish = home.write(QStringLiteral("pl.csv"), "\xC5\x81\xC3\xB3""d\xC5\xBA,ul. Piotrkowska\r\n");
    const QString book = home.path(QStringLiteral("PL.ADD"));
    const test::ProgramRun run = runEnvelopia(home.path(), {"--import", polish, "--book", book});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("2 characters"))) << qPrintable(run.err);
    EXPECT_TRUE(run.err.contains(QStringLiteral("\"Ł\""))) << qPrintable(run.err);
    EXPECT_FALSE(QFile::exists(book)) << "nothing is written";

    EXPECT_EQ(runEnvelopia(home.path(), {"--import", home.path(QStringLiteral("gone.csv")), "--book", book}).exitCode, 1);
    EXPECT_EQ(runEnvelopia(home.path(), {"--import", home.path(), "--book", book}).exitCode, 1) << "a folder";
    EXPECT_EQ(runEnvelopia(home.path(), {"--export", home.path(QStringLiteral("gone.add")), "--to", "x", "--csv"}).exitCode, 1);
    EXPECT_EQ(runEnvelopia(home.path(), {"--import", "x.csv"}).exitCode, 2);
}

TEST(ExchangeCommands, vCardsComeInWithTheirOwnMappingAndGoOutAsVersion3)
{
    TempFolder home;
    const QString cards = home.write(QStringLiteral("friends.vcf"),
                                     "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Lee\r\nADR:;;7 Oak Rd;Portland;ME;04101;\r\n"
                                     "TEL:555-0103\r\nEND:VCARD\r\nBEGIN:VCARD\r\nVERSION:3.0\r\nTEL:1\r\nEND:VCARD\r\n");
    const QString book = home.path(QStringLiteral("FRIENDS.ADD"));
    const test::ProgramRun run = runEnvelopia(home.path(), {"--import", cards, "--book", book});
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
    EXPECT_EQ(run.out.trimmed(), QStringLiteral("2 records Saved to: ") + book) << "a card without a name is counted";
    const QList<AddressRecord> entries = bookEntries(book);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].fields[2], QStringLiteral("Portland, ME 04101"));
    EXPECT_EQ(entries[0].fields[5], QStringLiteral("555-0103"));

    const QString out = home.path(QStringLiteral("out.vcf"));
    const test::ProgramRun exported = runEnvelopia(home.path(), {"--export", book, "--to", out, "--vcard"});
    ASSERT_EQ(exported.exitCode, 0) << qPrintable(exported.err);
    EXPECT_TRUE(home.read(QStringLiteral("out.vcf")).startsWith("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Lee\r\n"));
}
