// Files the user or the data folder hands the program: a pipe, a device or
// a huge file is refused at once, never waited on or taken in whole.
#include "addressbook/AddressBookFile.h"
#include "addressbook/ReturnAddressList.h"
#include "addressbook/SortList.h"
#include "common/RegularFile.h"
#include "letterwriter/LetterFiles.h"
#include "support/AddressFixtures.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace envelopia;
using test::TempFolder;

namespace {

// A pipe without a writer makes a plain blocking open for reading wait, so a reader that opens
// before it checks would hang the test instead of failing it.
QString makeFifo(const TempFolder &dir, const QString &name)
{
    const QString path = dir.path(name);
    EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    return path;
}

// A file of `size` bytes that takes no room: a book header, then holes.
QString makeHugeBook(const TempFolder &dir, const QString &name, qint64 size)
{
    const QString path = dir.path(name);
    writeAddressFile(path, {test::entry({"Ann Lee"})}, AddressCaptions::defaults().list());
    // Truncating to a larger size only moves the end of the file. The start is still a genuine
    // book, so the refusal has to come from the length and not from bad contents.
    EXPECT_EQ(::truncate(QFile::encodeName(path).constData(), off_t(size)), 0);
    return path;
}

} // namespace

TEST(RegularFile, onlyRegularFilesOfBoundedSizeAreRead)
{
    TempFolder dir;
    const QString fifo = makeFifo(dir, QStringLiteral("pipe"));
    const QString zero = dir.path(QStringLiteral("zero.ini"));
    // The device reports a size of 0 but yields bytes without end, so a size limit alone would let
    // it through. The link also shows that the check applies to the target and not to the link.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString small = dir.write(QStringLiteral("small.txt"), "twelve bytes");
    QDir().mkpath(dir.path(QStringLiteral("folder")));

    struct Case {
        QString path;
        qint64 largest;
        FileOpening::Outcome outcome;
        const char *said; // part of the error
    };
    // The limit is inclusive: twelve bytes pass a limit of 12 and fail one of 11. The first row's
    // empty text is found in any error, so that row asks nothing of the message.
    const Case cases[] = {
        {small, 12, FileOpening::Opened, ""},
        {small, 11, FileOpening::TooLarge, "is too large"},
        {fifo, kLargestDataFile, FileOpening::NotRegular, "is not a regular file"},
        {zero, kLargestDataFile, FileOpening::NotRegular, "is not a regular file"},
        {dir.path(QStringLiteral("folder")), kLargestDataFile, FileOpening::NotRegular, "is not a regular file"},
        {dir.path(QStringLiteral("missing")), kLargestDataFile, FileOpening::Missing, "does not exist"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.path));
        FileOpening opening;
        const auto bytes = readRegularFile(c.path, c.largest, &opening);
        EXPECT_EQ(opening.outcome, c.outcome);
        EXPECT_TRUE(opening.error.contains(QLatin1String(c.said))) << qPrintable(opening.error);
        EXPECT_EQ(bytes.has_value(), c.outcome == FileOpening::Opened);
        if (c.outcome != FileOpening::Opened && c.outcome != FileOpening::Missing) {
            EXPECT_TRUE(opening.error.startsWith(c.path)) << "the message names the file";
        }
    }
    EXPECT_EQ(readRegularFile(small, 12).value_or(QByteArray()), QByteArray("twelve bytes"));
}

TEST(RegularFile, anUnreadableFileSaysPermissionDenied)
{
    // The permission bits do not stop root, so the refusal expected below could not occur.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file, whatever its permissions";
    TempFolder dir;
    const QString book = dir.path(QStringLiteral("LOCKED.ADD"));
    writeAddressFile(book, {test::entry({"Ann Lee"})}, AddressCaptions::defaults().list());
    // The permissions are removed after the book is written; the other way round, the write itself
    // could not go ahead.
    ASSERT_EQ(::chmod(QFile::encodeName(book).constData(), 0), 0);
    TSortList list(dir.path(QStringLiteral("RETURN.RTN")));
    // ReadFile has no path argument and takes the book's path from the list, so this must be set
    // before the call.
    list.fileName = book;
    AddressCaptions captions;
    const BookReading reading = ReadFile(list, captions);
    EXPECT_EQ(reading.outcome, BookReading::CannotOpen);
    EXPECT_EQ(reading.error, book + QStringLiteral(" cannot be read: Permission denied"));
}

// The readers of books, return addresses and letters: a pipe, a link to a
// device and a file far larger than any book are refused with a reason.
TEST(RegularFile, booksReturnAddressesAndLettersRefuseSpecialAndHugeFiles)
{
    TempFolder dir;
    const QString fifoBook = makeFifo(dir, QStringLiteral("PIPE.ADD"));
    // 2LL << 30 is 2,147,483,648 bytes, one more than a signed 32-bit int can hold. The LL suffix
    // makes the shift happen in 64 bits.
    const QString hugeBook = makeHugeBook(dir, QStringLiteral("HUGE.ADD"), 2LL << 30);
    for (const QString &path : {fifoBook, hugeBook}) {
        SCOPED_TRACE(qPrintable(path));
        TSortList list(dir.path(QStringLiteral("RETURN.RTN")));
        // One entry is put in beforehand so that a reader which clears the list before opening the
        // file is caught by the count below.
        list.append(test::entry({"Kept"}));
        list.fileName = path;
        AddressCaptions captions;
        const BookReading reading = ReadFile(list, captions);
        EXPECT_EQ(reading.outcome, BookReading::CannotOpen) << qPrintable(reading.error);
        EXPECT_EQ(list.count(), 1) << "the list is left as it was";
        QString appendError;
        // AppendFile reports failure as -1 and gives the reason through its last argument, whereas
        // ReadFile returns both in one result.
        EXPECT_EQ(AppendFile(list, path, nullptr, &appendError), -1);
        EXPECT_FALSE(appendError.isEmpty());
    }

    const QString returnFile = makeFifo(dir, QStringLiteral("RETURN.RTN"));
    test::ScriptedDialogs dialogs;
    ReturnAddressList returns(returnFile);
    // The failed load has to come before the save: the refusal to save is checked on a list whose
    // file could not be read, since writing then would replace contents the program has not seen.
    returns.load(dialogs);
    EXPECT_EQ(returns.count(), 0);
    EXPECT_TRUE(returns.problem().contains(QStringLiteral("is not a regular file"))) << qPrintable(returns.problem());
    EXPECT_FALSE(returns.save(dialogs)) << "never saved over";
    struct stat info {};
    // Looks at the path after the attempted save. Had a new file been written and renamed over it,
    // the mode would show a regular file here.
    ASSERT_EQ(::stat(QFile::encodeName(returnFile).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the pipe is left in its place";

    const QString zeroLetter = dir.path(QStringLiteral("letter.rtf"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zeroLetter));
    const QString fifoLetter = makeFifo(dir, QStringLiteral("letter.txt"));
    // One letter is named .rtf and the other .txt, so the refusal is seen under both endings. Each
    // gets a fresh document.
    for (const QString &letter : {zeroLetter, fifoLetter}) {
        QTextDocument document;
        const LoadedLetter reading = loadLetter(letter, document);
        EXPECT_FALSE(reading.ok);
        EXPECT_TRUE(reading.error.contains(QStringLiteral("not a regular file"))) << qPrintable(reading.error);
    }
}
