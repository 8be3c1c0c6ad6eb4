// The open address book's file handling, without a window.
#include "addressbook/AddressBookDocument.h"
#include "common/FileError.h"
#include "support/AddressFixtures.h"
#include "support/ContextFixture.h"

#include <QDir>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace envelopia;
using namespace envelopia::test;

namespace {

// Every test here starts with CLUB.ADD, a book of two entries, on the disk and named as current in
// the in-memory settings. No document is built yet, so a test can first put another file name into
// context.settings; the document it then constructs reads that one.
class AddressBookDocumentTest : public ContextFixture {
protected:
    AddressBookDocumentTest()
    {
        QDir().mkpath(folders.dataFolder);
        book = folders.dataFile(QStringLiteral("CLUB.ADD"));
        writeAddressFile(book, {entry({"Mary Smith"}), entry({"Bob Brown"})}, AddressCaptions::defaults().list());
        context.settings = AppConfig::defaults(folders.dataFolder);
        context.settings.addressFileName = book;
    }
    // Reads the configuration back into fresh defaults instead of looking at context.settings, so
    // a check on the result shows what was really written. A value that was never written keeps
    // its default.
    AppConfig stored() const
    {
        AppConfig c = AppConfig::defaults(folders.dataFolder);
        context.config.read(c);
        return c;
    }
    // Sorted, so tests do not depend on the order of the records in the file. A file that cannot
    // be opened or is no book gives an empty list, the same as a book without entries.
    QStringList lines1(const QString &path) const
    {
        QStringList out;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            for (const AddressRecord &r : readAddressRecords(file.readAll()).value_or(QList<AddressRecord>{}))
                out << r.fields[0];
        }
        out.sort();
        return out;
    }

    QString book;
};

} // namespace

TEST_F(AddressBookDocumentTest, aFileThatIsNoBookIsNeverOverwrittenButCanBeSavedAsABook)
{
    const QByteArray notABook = "Dear diary\n";
    context.settings.addressFileName = dir.write(QStringLiteral("Envelopia/DIARY.ADD"), notABook);
    AddressBookDocument document(context);
    document.read();
    EXPECT_TRUE(document.rejected());
    // A rejected document still takes entries in memory, so save() has something to write and its
    // refusal is a real one.
    document.list().append(entry({"New Friend"}));
    document.save();
    EXPECT_EQ(dir.read(QStringLiteral("Envelopia/DIARY.ADD")), notABook);
    EXPECT_EQ(dialogs.requests.last().heading, QStringLiteral("Not saved"));

    const QString kept = folders.dataFile(QStringLiteral("FRIENDS.ADD"));
    QSignalSpy changed(&document, &AddressBookDocument::bookChanged);
    // The answer is queued before the call that asks. Yes makes the new file current, which also
    // ends the rejection and is announced by a single bookChanged.
    dialogs.answerWith({DialogAnswer::Yes}); // use it now
    document.saveAs(kept);
    EXPECT_EQ(lines1(kept), QStringList{"New Friend"});
    EXPECT_EQ(document.fileName(), kept);
    EXPECT_FALSE(document.rejected());
    EXPECT_EQ(stored().addressFileName, kept);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(AddressBookDocumentTest, overwritingAnExistingFileIsAskedFirst)
{
    AddressBookDocument document(context);
    document.read();
    const QString other = folders.dataFile(QStringLiteral("OTHER.ADD"));
    writeAddressFile(other, {entry({"Keep Me"})}, {});

    dialogs.answerWith({DialogAnswer::Cancel});
    document.saveAs(other);
    EXPECT_EQ(dialogs.requests.last().heading, QStringLiteral("File exists"));
    EXPECT_EQ(lines1(other), QStringList{"Keep Me"});

    dialogs.answerWith({DialogAnswer::Cancel});
    EXPECT_FALSE(document.createNew(other));
    EXPECT_EQ(lines1(other), QStringList{"Keep Me"});
    EXPECT_EQ(document.fileName(), book);

    dialogs.answerWith({DialogAnswer::Yes});
    EXPECT_TRUE(document.createNew(other));
    // Yes replaces the old entries instead of adding to them: the new book holds one sample
    // address and "Keep Me" is gone.
    EXPECT_EQ(lines1(other), QStringList{sampleBusinessAddress().fields[0]});
    EXPECT_EQ(stored().addressFileName, other);
}

TEST_F(AddressBookDocumentTest, mergingKeepsOrDropsTheAddedEntriesAsAnswered)
{
    const QString other = folders.dataFile(QStringLiteral("OTHER.ADD"));
    writeAddressFile(other, {entry({"Ann Lee"})}, {});
    AddressBookDocument document(context);
    document.read();

    dialogs.answerWith({DialogAnswer::Cancel});
    // merge() returns true on Cancel too, so its result does not tell whether the entries were
    // kept; only the list and the file do.
    EXPECT_TRUE(document.merge(other));
    EXPECT_EQ(document.list().count(), 2) << "cancelled: the book is read again";
    EXPECT_EQ(lines1(book), (QStringList{"Bob Brown", "Mary Smith"}));

    dialogs.answerWith({DialogAnswer::Ok});
    EXPECT_TRUE(document.merge(other));
    EXPECT_EQ(lines1(book), (QStringList{"Ann Lee", "Bob Brown", "Mary Smith"}));

    // Cleared so that the two refusals below stand at 0 and 1, in the order of the calls.
    dialogs.requests.clear();
    EXPECT_FALSE(document.merge(book));
    EXPECT_EQ(dialogs.requests.value(0).heading, QStringLiteral("This is the current address book"));
    EXPECT_FALSE(document.merge(folders.dataFile(QStringLiteral("GONE.ADD"))));
    EXPECT_EQ(dialogs.requests.value(1).heading, QStringLiteral("File doesn't exist"));
}

TEST_F(AddressBookDocumentTest, aCopyInTheDataFolderBecomesTheCurrentBook)
{
    const QString elsewhere = dir.path(QStringLiteral("shared/TEAM.ADD"));
    QDir().mkpath(dir.path(QStringLiteral("shared")));
    writeAddressFile(elsewhere, {entry({"Cy Young"})}, {});
    context.settings.addressFileName = elsewhere;
    AddressBookDocument document(context);
    document.read();
    QSignalSpy changed(&document, &AddressBookDocument::bookChanged);
    document.copyToDataFolder();
    const QString copy = folders.dataFile(QStringLiteral("TEAM.ADD"));
    EXPECT_EQ(document.fileName(), copy);
    EXPECT_EQ(lines1(copy), QStringList{"Cy Young"});
    EXPECT_EQ(stored().addressFileName, copy);
    EXPECT_EQ(changed.count(), 1);

    // A second copy over the first is asked about.
    context.settings.addressFileName = elsewhere;
    // The settings were pointed back at the shared file because the first copy had become current;
    // this document starts from it with TEAM.ADD already in the data folder.
    AddressBookDocument again(context);
    again.read();
    dialogs.answerWith({DialogAnswer::Cancel});
    again.copyToDataFolder();
    EXPECT_EQ(dialogs.requests.last().text, copy + QStringLiteral(" already exists.\nOverwrite?"));
    EXPECT_EQ(again.fileName(), elsewhere);
}

TEST_F(AddressBookDocumentTest, aBookThatCannotBeReadGivesWayToThePreviousOne)
{
    AddressBookDocument document(context);
    document.read();
    const QString broken = dir.write(QStringLiteral("elsewhere/BROKEN.ADD"), "not an address book at all");
    // The good book is current before the attempt, so openOrKeep() has something to return to.
    // CLUB.ADD must also be the stored name afterwards, or the next start would meet the broken
    // file again.
    document.openOrKeep(broken);
    EXPECT_EQ(document.fileName(), book);
    EXPECT_EQ(lines1(book), (QStringList{"Bob Brown", "Mary Smith"}));
    EXPECT_EQ(document.list().count(), 2) << "the previous book is read back";
    EXPECT_FALSE(document.rejected());
    EXPECT_EQ(stored().addressFileName, book);
}

// A pipe, a link to a device or a huge file handed over (a second start, a
// recent book): refused at once with the reason, the current book stays and
// nothing is remembered, so no later start waits on it.
TEST_F(AddressBookDocumentTest, aFileThatCannotBeOpenedIsNeverMadeCurrent)
{
    // Opening a pipe for reading normally blocks until a writer appears, and none does here: an
    // open without a look at the file type would hang the test instead of failing it.
    const QString fifo = dir.path(QStringLiteral("PIPE.ADD"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString device = dir.path(QStringLiteral("ZERO.ADD"));
    // Reading /dev/zero never reaches an end, so an attempt to read it whole would go on until
    // memory runs out.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
    const QString huge = dir.path(QStringLiteral("HUGE.ADD"));
    // The huge file starts as a valid book, which leaves its size as the ground for refusing it.
    // truncate() lengthens it with zeros to 2 * 2^30 = 2147483648 bytes, one more than a signed
    // 32-bit number can hold; file systems with sparse files store hardly any of it.
    writeAddressFile(huge, {entry({"Ann Lee"})}, AddressCaptions::defaults().list());
    ASSERT_EQ(::truncate(QFile::encodeName(huge).constData(), off_t(2LL << 30)), 0);

    AddressBookDocument document(context);
    document.read();
    for (const QString &path : {fifo, device, huge}) {
        SCOPED_TRACE(qPrintable(path));
        dialogs.requests.clear();
        EXPECT_FALSE(document.open(path));
        EXPECT_EQ(document.fileName(), book);
        EXPECT_EQ(document.list().count(), 2);
        ASSERT_EQ(dialogs.requests.size(), 1);
        EXPECT_TRUE(dialogs.requests.first().text.startsWith(path)) << qPrintable(dialogs.requests.first().text);
        EXPECT_NE(stored().addressFileName, path);
        EXPECT_FALSE(document.recent().paths().contains(path));
    }
}

// The configuration names a pipe as the current book (an older version
// stored it): the start reports it and goes on with an empty list that is
// never saved over the pipe.
TEST_F(AddressBookDocumentTest, aCurrentBookThatCannotBeOpenedIsReportedAndLeftAlone)
{
    const QString fifo = dir.path(QStringLiteral("PIPE.ADD"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    context.settings.addressFileName = fifo;
    AddressBookDocument document(context);
    // False says that the book could not be read, yet the document stays usable with an empty
    // list. It counts as rejected, so the save() below is refused as for a file that is no book.
    EXPECT_FALSE(document.readOrReport());
    EXPECT_EQ(document.list().count(), 0);
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests.first().text, fifo + QStringLiteral(" is not a regular file"));
    EXPECT_TRUE(document.rejected());
    document.list().append(entry({"New Friend"}));
    document.save();
    EXPECT_EQ(dialogs.requests.last().heading, QStringLiteral("Not saved"));
    struct stat info {};
    // stat() looks at the pipe without opening it, so it cannot block. The type is the proof: a
    // save that renamed a new file into place would leave a regular file under this name.
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// A save that cannot put its file in place is
// said with the system's reason, never passed over in silence.
TEST_F(AddressBookDocumentTest, aSaveThatCannotMakeItsFileSaysWhy)
{
    AddressBookDocument document(context);
    document.read();
    // A file cannot be renamed onto a directory, so the folder makes the replacement fail, for
    // root as well, whom missing write permission would not stop. The book was read before the
    // swap and is therefore not a rejected one.
    ASSERT_TRUE(QDir(folders.dataFolder).rename(QStringLiteral("CLUB.ADD"), QStringLiteral("MOVED.ADD")));
    ASSERT_TRUE(QDir(folders.dataFolder).mkdir(QStringLiteral("CLUB.ADD"))); // a folder in its place
    document.list().append(entry({"New Friend"}));
    dialogs.requests.clear();
    document.save();
    ASSERT_EQ(dialogs.requests.size(), 1);
    // Only the start of the text is compared, because the reason after the colon is the system's
    // wording.
    EXPECT_TRUE(dialogs.requests.first().text.startsWith(QStringLiteral("Cannot write ") + book + QStringLiteral(": ")))
        << qPrintable(dialogs.requests.first().text);
}

// A name with a line break (handed over by a second start, found on the
// disk) is never stored: it would split the settings and the recent books
// list into stray lines, and the next start would not find its book.
TEST_F(AddressBookDocumentTest, aNameWithALineBreakIsRefusedAndNothingIsSplit)
{
    const QString broken = dir.path(QStringLiteral("two\nlines.ADD"));
    writeAddressFile(broken, {entry({"Ann Lee"})}, AddressCaptions::defaults().list());
    AddressBookDocument document(context);
    document.read();
    ASSERT_TRUE(document.open(book));
    const QByteArray configBefore = dir.read(QStringLiteral("Envelopia/envelopia.ini"));
    ASSERT_TRUE(document.saveRecent());
    const QByteArray recentBefore = dir.read(QStringLiteral("Envelopia/MRU.MRU"));

    // Each attempt returns true when the bad name got through; openOrKeep() is judged by the file
    // name that is current afterwards. The last name holds a carriage return, which must be
    // refused like a line feed.
    const std::function<bool()> attempts[] = {
        [&] { return document.open(broken); },
        [&] { document.openOrKeep(broken); return document.fileName() == broken; },
        [&] { return document.createNew(dir.path(QStringLiteral("new\rbook.ADD"))); },
    };
    for (const auto &attempt : attempts) {
        dialogs.requests.clear();
        EXPECT_FALSE(attempt());
        ASSERT_EQ(dialogs.requests.size(), 1);
        EXPECT_TRUE(dialogs.requests.first().text.contains(QStringLiteral("holds a line break")))
            << qPrintable(dialogs.requests.first().text);
    }
    EXPECT_EQ(document.fileName(), book);
    EXPECT_EQ(document.list().count(), 2);
    ASSERT_TRUE(document.saveRecent());
    // The files are compared byte for byte, because a stray line from a split name could be
    // skipped by the reader and stay unseen in stored().
    EXPECT_EQ(dir.read(QStringLiteral("Envelopia/envelopia.ini")), configBefore);
    EXPECT_EQ(dir.read(QStringLiteral("Envelopia/MRU.MRU")), recentBefore);
    EXPECT_EQ(stored().addressFileName, book);
    EXPECT_FALSE(QFile::exists(dir.path(QStringLiteral("new\rbook.ADD"))));

    // The settings' writer itself never splits a value.
    EXPECT_THROW(context.config.writeAddressFileName(broken), FileError);
    // The exception must come before the file is touched, so a refused name leaves the
    // configuration exactly as it was.
    EXPECT_EQ(dir.read(QStringLiteral("Envelopia/envelopia.ini")), configBefore);
}
