/*
 * Checks how address books are laid out in bytes, read, merged and saved, and how their entries
 * are sorted. Books are built as raw bytes or saved from a TSortList, then read back through
 * ReadFile or AppendFile, so that writer and reader are tested against fixed offsets as well as
 * against each other. The list carries the file name, the sort key and the last issued entry key,
 * so a test sets fileName before it reads or saves and the sort key before it sorts. Sorting
 * follows the process-wide default locale, which the locale tests change and put back.
 */
#include "addressbook/AddressBookFile.h"
#include "addressbook/LastWordKey.h"
#include "addressbook/SortList.h"
#include "addressbook/TextCollation.h"
#include "common/FileError.h"
#include "support/AddressFixtures.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace envelopia;
using namespace envelopia::test;

namespace {

class AddressBook : public ::testing::Test {
protected:
    AddressBook() : list(dir.path(QStringLiteral("RETURN.RTN"))) {}
    QString writeBook(const QString &name, const QList<AddressRecord> &entries,
                      const QStringList &captions = {"P", "F", "E", "O", "C"})
    {
        return dir.write(name, addressFileBytes(entries, captions, QStringLiteral("10:00:00")));
    }
    QStringList lines1() const
    {
        QStringList out;
        for (qsizetype i = 0; i < list.count(); ++i)
            out << list.record(i).fields[0];
        return out;
    }
    QStringList keys() const
    {
        QStringList out;
        for (qsizetype i = 0; i < list.count(); ++i)
            out << list.text(i);
        return out;
    }

    // Must stay declared before the list: members are built in this order, and the list's
    // constructor argument is a path inside this folder.
    TempFolder dir;
    TSortList list;
    AddressCaptions captions = AddressCaptions::defaults();
};

} // namespace

// Header and record are both ten strings of 41 bytes, a length byte and up to 40 characters, so
// one entry gives 410 + 410 = 820 bytes. In the header the signature is string 0, the time string
// 1 and the captions strings 5 to 9, hence offsets 5 * 41 = 205 and 6 * 41 = 246.
TEST_F(AddressBook, recordLayoutAndHeader)
{
    const QByteArray bytes = addressFileBytes({entry({"Mary Smith", "", "Springfield"})}, {"Phone:", "Fax:"}, "9:41");
    ASSERT_EQ(bytes.size(), 820);
    // The literal is split after the length byte because a hex escape takes every hex digit that
    // follows: written together, the E of the name would become part of the number. 0x0E is 14,
    // the length of the signature.
    EXPECT_EQ(bytes.left(15), QByteArray("\x0E" "Envelopia 1.02"));
    EXPECT_EQ(bytes.mid(15, 26), QByteArray(26, '\0'));
    EXPECT_EQ(bytes.mid(41, 5), QByteArray("\x04" "9:41"));
    EXPECT_EQ(bytes.mid(205, 7), QByteArray("\x06" "Phone:"));
    EXPECT_EQ(bytes.mid(246, 5), QByteArray("\x04" "Fax:"));
    EXPECT_EQ(bytes.mid(287, 41 * 3), QByteArray(123, '\0'));
    EXPECT_EQ(bytes.mid(410, 11), QByteArray("\x0A" "Mary Smith"));
    EXPECT_EQ(bytes.at(410 + 41), '\0') << "Line 2 empty";
    EXPECT_EQ(bytes.mid(410 + 82, 12), QByteArray("\x0B" "Springfield"));
}

TEST_F(AddressBook, emptyBookIsItsHeaderAndLeavesKeyMinusOne)
{
    list.fileName = dir.path(QStringLiteral("EMPTY.ADD"));
    // A value that differs from the expected -1, so the check below proves that ReadFile sets the
    // key even when there are no entries.
    list.lastEntryKey = 7;
    ASSERT_TRUE(SaveFile(list, captions));
    EXPECT_EQ(dir.read(QStringLiteral("EMPTY.ADD")).size(), 410);
    ASSERT_TRUE(ReadFile(list, captions));
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.lastEntryKey, -1);
}

TEST_F(AddressBook, readsWholeRecordsAndIgnoresAPartialOne)
{
    QByteArray bytes = addressFileBytes({entry({"B"}), entry({"A"})}, {}, "t");
    // 100 bytes are less than a record of 410, so this tail must neither become an entry nor make
    // the book unreadable.
    bytes.append(QByteArray(100, 'x'));
    list.fileName = dir.write(QStringLiteral("TWO.ADD"), bytes);
    list.setSortKey(1);
    ASSERT_TRUE(ReadFile(list, captions));
    EXPECT_EQ(lines1(), (QStringList{"A", "B"})) << "sorted once after reading";
    // Keys are given in file order before the sort and then move with their entries: B was read
    // first and has 0, A has 1.
    EXPECT_EQ(keys(), (QStringList{"1", "0"}));
    EXPECT_EQ(list.lastEntryKey, 1);
}

TEST_F(AddressBook, longFieldsAreCutAndLengthBytesClamped)
{
    AddressRecord r;
    r.fields[0] = QString(55, u'a');
    QByteArray bytes;
    r.write(bytes, 0);
    EXPECT_EQ(AddressRecord::read(bytes).fields[0], QString(40, u'a'));
    bytes[41] = char(90); // Line 2 claims 90 characters
    EXPECT_EQ(AddressRecord::read(bytes).fields[1].size(), 40);
}

TEST_F(AddressBook, addressTextSkipsEmptyLines)
{
    // The sixth field is filled but left out, as it is not one of the address lines.
    EXPECT_EQ(entry({"Mary", "", "1 Elm", "", "Town", "555-1234"}).addressText(), (QStringList{"Mary", "1 Elm", "Town"}));
}

TEST_F(AddressBook, captionsComeOnlyFromASignedBookAndNeverFromTheReturnFile)
{
    const QString signedBook = writeBook(QStringLiteral("A.ADD"), {entry({"x"})}, {"Cell:", "Fax:", "Mail:", "Pager:", "Notes"});
    list.fileName = signedBook;
    ASSERT_TRUE(ReadFile(list, captions));
    EXPECT_EQ(captions.texts[0], QStringLiteral("Cell:"));

    QByteArray other = dir.read(QStringLiteral("A.ADD"));
    // Starts at 1 to keep the length byte, and the new text has the same 14 characters, so nothing
    // behind it moves. Only the version differs: ReadFile refuses the book while the shorter probe
    // still accepts it.
    other.replace(1, 14, "Envelopia 2.00");
    list.fileName = dir.write(QStringLiteral("B.ADD"), other);
    EXPECT_FALSE(ReadFile(list, captions));
    EXPECT_EQ(list.count(), 0) << "a rejected book leaves an empty list";
    EXPECT_EQ(captions.texts[0], QStringLiteral("Cell:")) << "and the captions as they were";
    EXPECT_TRUE(fileHasAddressBookSignature(list.fileName)) << "the probe compares only ten bytes";
    EXPECT_FALSE(fileHasAddressBookSignature(dir.write(QStringLiteral("short.add"), "\x0E" "Envel")));
    EXPECT_FALSE(fileHasAddressBookSignature(dir.path(QStringLiteral("missing.add"))));

    TSortList returns(dir.path(QStringLiteral("RETURN.RTN")));
    returns.fileName = dir.path(QStringLiteral("RETURN.RTN"));
    returns.append(entry({"Home"}));
    ASSERT_TRUE(SaveFile(returns, captions));
    EXPECT_EQ(dir.read(QStringLiteral("RETURN.RTN")).mid(205, 205), QByteArray(205, '\0'));
    // Now the return file does hold captions, so the next check shows that reading ignores them
    // and does not merely find empty ones.
    writeBook(QStringLiteral("RETURN.RTN"), {entry({"Home"})}, {"X", "Y", "Z", "W", "V"});
    ASSERT_TRUE(ReadFile(returns, captions));
    EXPECT_EQ(captions.texts[0], QStringLiteral("Cell:")) << "reading the return file keeps the captions";
}

TEST_F(AddressBook, missingOrFolderBooksLeaveTheListAlone)
{
    list.append(entry({"kept"}));
    list.fileName = dir.path(QStringLiteral("missing.ADD"));
    EXPECT_FALSE(ReadFile(list, captions));
    EXPECT_EQ(list.count(), 1);
    QDir().mkpath(dir.path(QStringLiteral("folder.ADD")));
    list.fileName = dir.path(QStringLiteral("folder.ADD"));
    EXPECT_FALSE(ReadFile(list, captions));
    EXPECT_EQ(list.count(), 1);
    // An empty file differs from a missing one: it can be opened, is then rejected for its
    // content, and a rejected book empties the list.
    list.fileName = dir.write(QStringLiteral("zero.ADD"), QByteArray());
    EXPECT_FALSE(ReadFile(list, captions));
    EXPECT_EQ(list.count(), 0);
}

TEST_F(AddressBook, mergedEntriesContinueTheKeys)
{
    list.fileName = writeBook(QStringLiteral("MAIN.ADD"), {entry({"a"}), entry({"b"}), entry({"c"}), entry({"d"}),
                                                           entry({"e"}), entry({"f"}), entry({"g"}), entry({"h"}),
                                                           entry({"i"}), entry({"j"})});
    ASSERT_TRUE(ReadFile(list, captions));
    // The ten entries have keys 0 to 9. With two removed, eight remain, so a new key taken from
    // the count would be 8 and collide with an existing entry. Counting on from the last key gives
    // 10, 11 and 12.
    list.remove(list.indexOfKey(QStringLiteral("3")));
    list.remove(list.indexOfKey(QStringLiteral("5")));
    const QString other = writeBook(QStringLiteral("OTHER.ADD"), {entry({"x"}), entry({"y"}), entry({"z"})});
    EXPECT_EQ(AppendFile(list, other), 3);
    for (const char *key : {"10", "11", "12"})
        EXPECT_GE(list.indexOfKey(QLatin1String(key)), 0) << key;
    // -1 means that the file is no book, 0 that it is a valid book without entries. The junk has
    // the size of a one-entry book, so its size alone does not give it away.
    EXPECT_EQ(AppendFile(list, dir.write(QStringLiteral("junk.add"), QByteArray(820, 'j'))), -1);
    EXPECT_EQ(AppendFile(list, writeBook(QStringLiteral("EMPTY.ADD"), {})), 0);
    EXPECT_EQ(list.nextKey(), QStringLiteral("13")) << "a deleted key is never issued again";
}

TEST_F(AddressBook, aFailedSaveLeavesTheOldBookByteIdentical)
{
    list.fileName = writeBook(QStringLiteral("KEEP.ADD"), {entry({"Mary"})});
    const QByteArray before = dir.read(QStringLiteral("KEEP.ADD"));
    ASSERT_TRUE(ReadFile(list, captions));
    list.append(entry({"John"}));
    // A file in the folder's place of the temporary file: the new book
    // cannot be written next to the old one.
    list.fileName = dir.path(QStringLiteral("nofolder/KEEP.ADD"));
    // The failure has to arrive as a FileError naming the file and the system's reason; a normal
    // return of SaveFile ends in ADD_FAILURE.
    try {
        SaveFile(list, captions);
        ADD_FAILURE() << "the save did not fail";
    } catch (const FileError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Cannot write ") + list.fileName + QStringLiteral(": No such file or directory"));
    }
    EXPECT_EQ(dir.read(QStringLiteral("KEEP.ADD")), before);
}

TEST_F(AddressBook, aSaveRefusedAtTheLastStepLeavesTheBookWhole)
{
    list.fileName = writeBook(QStringLiteral("LOCKED.ADD"), {entry({"Mary"}), entry({"John"})});
    const QByteArray before = dir.read(QStringLiteral("LOCKED.ADD"));
    ASSERT_TRUE(ReadFile(list, captions));
    // An immutable file cannot be replaced, not even by root: the new book
    // is written in full beside it and the rename is refused.
    if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), list.fileName}) != 0)
        GTEST_SKIP() << "chattr is not available here";
    list.append(entry({"Ann"}));
    // Stays false when SaveFile throws, so the check below accepts a refusal by exception as well
    // as by return value.
    bool saved = false;
    try {
        saved = SaveFile(list, captions);
    } catch (const FileError &error) {
        EXPECT_TRUE(error.message().contains(list.fileName)) << qPrintable(error.message());
    }
    // The flag is taken off before the checks, since an immutable file could not be deleted with
    // the temporary folder.
    QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), list.fileName});
    EXPECT_FALSE(saved);
    EXPECT_EQ(dir.read(QStringLiteral("LOCKED.ADD")), before);
    // The one match is the book itself.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).filter(QStringLiteral("LOCKED")).size(), 1)
        << "no temporary file is left behind";
}

TEST_F(AddressBook, subsetSavesEveryEntrySharingAChosenLine1)
{
    for (const char *name : {"Ann", "Bob", "ann", "Cy"})
        list.append(entry({name}));
    const QString path = dir.path(QStringLiteral("SUB.ADD"));
    EXPECT_FALSE(saveSubset(list, path, {}, captions));
    // Names are matched without regard to case: "ANN" brings both "Ann" and "ann", and Bob stays
    // out. An empty choice, as above, saves nothing and returns false.
    ASSERT_TRUE(saveSubset(list, path, {"ANN", "Cy"}, captions));
    TSortList back(dir.path(QStringLiteral("RETURN.RTN")));
    back.fileName = path;
    ASSERT_TRUE(ReadFile(back, captions));
    QStringList names;
    for (qsizetype i = 0; i < back.count(); ++i)
        names << back.record(i).fields[0];
    EXPECT_EQ(names, (QStringList{"Ann", "ann", "Cy"}));
    // An index beyond the four entries gives an empty string instead of an error.
    EXPECT_EQ(list.field(99, 0), QString());
    EXPECT_EQ(list.field(1, 0), QStringLiteral("Bob"));
}

TEST_F(AddressBook, sortOrders)
{
    list.append(entry({"Zed Adams", "b street"}));
    list.append(entry({"amy Zimmer", "A street"}));
    list.append(entry({"Bob Brown Jr.", "c street"}));
    list.setSortKey(1);
    list.sort();
    EXPECT_EQ(lines1(), (QStringList{"amy Zimmer", "Bob Brown Jr.", "Zed Adams"}));
    list.setSortKey(2);
    list.sort();
    EXPECT_EQ(lines1(), (QStringList{"amy Zimmer", "Zed Adams", "Bob Brown Jr."}));
    list.setSortKey(5);
    list.sort();
    EXPECT_EQ(lines1(), (QStringList{"Zed Adams", "Bob Brown Jr.", "amy Zimmer"}));

    TSortList keys12(dir.path(QStringLiteral("RETURN.RTN")));
    for (int i = 0; i < 12; ++i)
        keys12.append(entry({"x"}));
    keys12.setSortKey(0);
    keys12.sort();
    QStringList order;
    for (qsizetype i = 0; i < keys12.count(); ++i)
        order << keys12.text(i);
    // Key 0 compares the entry keys as text, not as numbers, which puts "10" and "11" before "2".
    EXPECT_EQ(order.mid(0, 5), (QStringList{"0", "1", "10", "11", "2"}));

    TSortList one{QString()};
    one.append(entry({"only"}));
    one.sort();
    EXPECT_EQ(one.text(0), QStringLiteral("0"));
}

// Entries that sort the same keep their order, however often the book is
// sorted: three "Anna Kowalski" of other towns never trade places.
TEST_F(AddressBook, entriesThatSortTheSameKeepTheirOrder)
{
    const QStringList towns = {"Krakow", "Gdansk", "Lodz", "Poznan", "Lublin", "Opole", "Torun"};
    // Three rounds give 21 equal entries and 3 others. The number matters: common std::sort
    // implementations handle ranges of up to 16 by insertion, which can hide that they do not keep
    // equal entries in order. The towns are not alphabetical, so a tie broken by town would show
    // too.
    for (int round = 0; round < 3; ++round) {
        for (const QString &town : towns)
            list.append(entry({"Anna Kowalski", "1 Main St", qPrintable(town)}));
        list.append(entry({"Bob Brown"}));
    }
    QStringList before;
    for (qsizetype i = 0; i < list.count(); ++i)
        if (list.record(i).fields[0] == QStringLiteral("Anna Kowalski"))
            before << list.record(i).fields[2];
    for (const int key : {1, 2, 1}) {
        list.setSortKey(quint8(key));
        list.sort();
        QStringList after;
        for (qsizetype i = 0; i < list.count(); ++i)
            if (list.record(i).fields[0] == QStringLiteral("Anna Kowalski"))
                after << list.record(i).fields[2];
        EXPECT_EQ(after, before) << "sort key " << key;
    }
}

// Sorting ignores letter case in every locale, also in one without a
// collation of its own, and agrees with finding.
TEST_F(AddressBook, sortsWithoutRegardToCaseInEveryLocale)
{
    // Holds the default locale of the moment. The default is process-wide, so it is restored at
    // the end; the loop uses EXPECT rather than ASSERT, and a failed check therefore does not skip
    // that step.
    const QLocale pinned;
    for (const QLocale &locale : {QLocale(QLocale::C), QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::German, QLocale::Germany)}) {
        QLocale::setDefault(locale);
        TSortList words(dir.path(QStringLiteral("RETURN.RTN")));
        // Comparing character codes would put "Cherry" and "Zebra" before "apple". The same word
        // fills the first four lines, so the expected order is the same for every key from 1 to 5.
        for (const char *word : {"Cherry", "apple", "Zebra", "banana"})
            words.append(entry({word, word, word, word}));
        for (quint8 key = 1; key <= 5; ++key) {
            words.setSortKey(key);
            words.sort();
            QStringList order;
            for (qsizetype i = 0; i < words.count(); ++i)
                order << words.record(i).fields[0];
            EXPECT_EQ(order, (QStringList{"apple", "banana", "Cherry", "Zebra"}))
                << qPrintable(locale.name()) << " key " << int(key);
        }
        EXPECT_EQ(compareText(QStringLiteral("APPLE"), QStringLiteral("apple")), 0) << qPrintable(locale.name());
        EXPECT_LT(compareText(QStringLiteral("banana"), QStringLiteral("Cherry")), 0) << qPrintable(locale.name());
    }
    QLocale::setDefault(pinned);
}

TEST_F(AddressBook, sortsByTheLocalesOwnAlphabet)
{
    // Polish puts "ł" after "l" and "ś" after "s"; Czech puts "ch" after "h"
    // and "ř" after "r"; Russian and Greek their own alphabets.
    struct Case {
        QLocale locale;
        QStringList words;
        // The words are chosen so that plain code order fails in several locales: "Chrudim" would
        // come before "Hradec", and "άλφα", whose first letter has a higher code than the Greek
        // capitals, would come last instead of first.
        QStringList sorted;
    };
    const QLocale pinned;
    // A locale without an alphabet of its own (C.UTF-8, POSIX) sorts by the
    // root collation: "Łukasz" with L, not after Z.
    for (const Case &c : {Case{QLocale(QLocale::C), {"Zofia", "Łukasz", "Lucyna", "Marek"},
                               {"Lucyna", "Łukasz", "Marek", "Zofia"}},
                          Case{QLocale(QLocale::Polish, QLocale::Poland), {"Łukasz", "Lucyna", "Szymon", "Śliwa", "Marek"},
                               {"Lucyna", "Łukasz", "Marek", "Szymon", "Śliwa"}},
                          Case{QLocale(QLocale::Czech, QLocale::CzechRepublic), {"Chrudim", "Hradec", "Ivan", "Řehoř", "Rudolf"},
                               {"Hradec", "Chrudim", "Ivan", "Rudolf", "Řehoř"}},
                          Case{QLocale(QLocale::Russian, QLocale::Russia), {"Яков", "Борис", "Антон"}, {"Антон", "Борис", "Яков"}},
                          Case{QLocale(QLocale::Greek, QLocale::Greece), {"Ωμέγα", "άλφα", "Βήτα"}, {"άλφα", "Βήτα", "Ωμέγα"}}}) {
        QLocale::setDefault(c.locale);
        TSortList words(dir.path(QStringLiteral("RETURN.RTN")));
        for (const QString &word : c.words)
            words.append(entry({qPrintable(word)}));
        words.setSortKey(1);
        words.sort();
        QStringList order;
        for (qsizetype i = 0; i < words.count(); ++i)
            order << words.record(i).fields[0];
        EXPECT_EQ(order, c.sorted) << qPrintable(c.locale.name());
    }
    QLocale::setDefault(pinned);
}

TEST(LastWordKey, addressBookAndPrintListVariants)
{
    struct Case { const char *line; const char *key; };
    // A key is the last word followed by what stands before it, so "John A. Smith" gives
    // "SmithJohn A. " and people of one surname then sort by first name. A closing "Jr." or "III"
    // is passed over, but "Jr.," with a comma counts as the last word. The blanks inside the
    // expected keys are part of the result.
    const Case book[] = {
        {"John A. Smith", "SmithJohn A. "}, {"Robert Jones Jr.", "Jones Robert "},
        {"Robert Jones Jr.,", "Jr.,Robert Jones "}, {"Acme Widget Co", "WidgetAcme "},
        {"Acme Corporation", "Corpor"}, {"Dr. Smith III", "Smith Dr. "}, {"Cher", "Cher"},
        {"   ", ""}, {"  Mary Smith  ", "SmithMary "}, {"Ann Lee M.D.", "Lee M.Ann "},
    };
    for (const Case &c : book)
        EXPECT_EQ(lastWordKey(QString::fromLatin1(c.line)), QString::fromLatin1(c.key)) << c.line;

    // The print list keeps the line as it is and compares three characters.
    EXPECT_EQ(lastWordKey(QStringLiteral("Acme Corporation"), LastWordVariant::PrintList),
              QStringLiteral("CorporAcme "));
    EXPECT_EQ(lastWordKey(QStringLiteral("Robert Jones Jr."), LastWordVariant::PrintList),
              QStringLiteral("Jones Robert "));
    // The address book variant ignores blanks around the line, as "  Mary Smith  " shows above;
    // here a single one at the end leaves the line as its own key, sorted under Mary.
    EXPECT_EQ(lastWordKey(QStringLiteral("Mary Smith "), LastWordVariant::PrintList), QStringLiteral("Mary Smith ")) << "an untrimmed blank ends the scan at once";
}
