// Backups of the current book, with the dialog seam answering.
#include "addressbook/AddressBookFile.h"
#include "addressbook/BookBackup.h"
#include "addressbook/ui/BackupCurrentTableForm.h"
#include "support/AddressFixtures.h"
#include "support/ContextFixture.h"
#include "support/Screenshots.h"

#include <QLineEdit>
#include <QProcess>
#include <gtest/gtest.h>

using namespace envelopia;
using namespace envelopia::test;

namespace {

// The constructor runs again before each test, so each one starts from a newly written two-entry
// CLUB.ADD and a usb folder to copy into. A test may therefore overwrite the book or change the
// settings without affecting the next.
class BookBackup : public ContextFixture {
protected:
    BookBackup()
    {
        QDir().mkpath(folders.dataFolder);
        book = folders.dataFile(QStringLiteral("CLUB.ADD"));
        writeAddressFile(book, {entry({"Mary Smith"}), entry({"Bob Brown"})}, AddressCaptions::defaults().list());
        QDir().mkpath(dir.path(QStringLiteral("usb")));
    }
    // Reads the same file that book names, but by its path below the test folder, so the two agree
    // only while the data folder is the Envelopia folder in there.
    QByteArray bookBytes() const { return dir.read(QStringLiteral("Envelopia/CLUB.ADD")); }

    QString book;
};

} // namespace

TEST_F(BookBackup, copiesTheWholeBookAndRemembersTheFolder)
{
    const QString usb = dir.path(QStringLiteral("usb"));
    EXPECT_EQ(backUpBook(context, book, usb), BackupResult::Saved);
    EXPECT_EQ(dir.read(QStringLiteral("usb/CLUB.ADD")), bookBytes());
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("File saved/CLUB.ADD saved to: ") + usb);
    EXPECT_EQ(context.settings.addressBackupDir, usb);
    // The settings are read back into a fresh set of defaults, so the folder can only come from
    // the stored configuration and not from the value already held in memory.
    AppConfig stored = AppConfig::defaults(folders.dataFolder);
    context.config.read(stored);
    EXPECT_EQ(stored.addressBackupDir, usb);
}

TEST_F(BookBackup, anExistingBackupIsReplacedOnlyAfterYes)
{
    const QString usb = dir.path(QStringLiteral("usb"));
    // The old content differs from the book, so a copy that was skipped and one that was made can
    // be told apart.
    dir.write(QStringLiteral("usb/CLUB.ADD"), "older backup");
    // Answers are queued before the call, because the question is put and answered inside
    // backUpBook.
    dialogs.answerWith({DialogAnswer::Cancel});
    EXPECT_EQ(backUpBook(context, book, usb), BackupResult::Refused);
    EXPECT_EQ(dialogs.requests.last().text, usb + QStringLiteral("/CLUB.ADD already exists.\nDo you want to overwrite the file?"));
    EXPECT_EQ(dir.read(QStringLiteral("usb/CLUB.ADD")), QByteArray("older backup")) << "Cancel copies nothing";
    dialogs.answerWith({DialogAnswer::Yes});
    EXPECT_EQ(backUpBook(context, book, usb), BackupResult::Saved);
    EXPECT_EQ(dir.read(QStringLiteral("usb/CLUB.ADD")), bookBytes());
}

TEST_F(BookBackup, aFolderThatIsGoneOrTheBooksOwnIsRefusedAndTheBookStaysWhole)
{
    const QByteArray before = bookBytes();
    EXPECT_EQ(backUpBook(context, book, dir.path(QStringLiteral("gone"))), BackupResult::Refused);
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("Directory doesn't exist/directory doesn't exist"));
    // A Yes stands ready in case the overwrite question comes up: even with consent, the book must
    // not be copied onto itself.
    dialogs.answerWith({DialogAnswer::Yes});
    EXPECT_EQ(backUpBook(context, book, folders.dataFolder), BackupResult::Refused);
    EXPECT_EQ(bookBytes(), before);
    EXPECT_TRUE(context.settings.addressBackupDir.isEmpty()) << "the folder setting stays";
}

TEST_F(BookBackup, aDestinationWithoutRoomIsRefusedBeforeAnyCopy)
{
    // A tiny file system of its own: needs the right to mount (root here).
    const QString tiny = dir.path(QStringLiteral("tiny"));
    QDir().mkpath(tiny);
    // A nonzero result also covers a mount program that cannot be started, so a run without the
    // needed rights skips this test instead of failing it.
    if (QProcess::execute(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=4k", "tmpfs", tiny}) != 0)
        GTEST_SKIP() << "cannot mount a small file system here";
    QList<AddressRecord> many;
    for (int i = 0; i < 100; ++i)
        many << entry({"Member"});
    writeAddressFile(book, many, {}); // 41 KB, more than the 4 KB there
    const BackupResult result = backUpBook(context, book, tiny);
    // The folder has to be listed while the file system is still mounted; after umount the empty
    // folder beneath would show and the check would prove nothing. Hidden files are included so
    // that a partial copy under a dotted name counts too.
    const QStringList left = QDir(tiny).entryList(QDir::Files | QDir::Hidden);
    QProcess::execute(QStringLiteral("umount"), {tiny});
    EXPECT_EQ(result, BackupResult::Refused);
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("Not enough room/File won't fit in selected drive"));
    EXPECT_TRUE(left.isEmpty()) << "nothing was written";
}

TEST_F(BookBackup, theWindowStartsAtTheLastFolderAndClosesWhenSaved)
{
    const QString usb = dir.path(QStringLiteral("usb"));
    // The setting has to be in place before the window is built, since the folder field is
    // expected to show it from the start.
    context.settings.addressBackupDir = usb;
    TBackupCurrentTableForm form(context, book);
    form.show();
    keepScreenshot(form.grab().toImage(), "backup-window.png");
    EXPECT_EQ(form.folderField()->text(), usb);
    dialogs.files = {dir.path(QStringLiteral("usb"))};
    form.BrowseClick();
    EXPECT_TRUE(dialogs.filesAsked.last().chooseFolder);
    form.BackupClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(QFile::exists(usb + QStringLiteral("/CLUB.ADD")));
}

TEST_F(BookBackup, aBackupThatFailsSaysWhy)
{
    // A read-only file system of its own: needs the right to mount (root here).
    const QString readOnly = dir.path(QStringLiteral("readonly"));
    QDir().mkpath(readOnly);
    if (QProcess::execute(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=1m,ro", "tmpfs", readOnly}) != 0)
        GTEST_SKIP() << "cannot mount a read-only file system here";
    // This destination exists, is empty and has 1 MB free, so neither a missing folder, an
    // overwrite question nor a lack of room can end the backup early. Only the writing itself can
    // go wrong, which is why Failed is expected here and not Refused.
    const BackupResult result = backUpBook(context, book, readOnly);
    QProcess::execute(QStringLiteral("umount"), {readOnly});
    EXPECT_EQ(result, BackupResult::Failed);
    EXPECT_EQ(dialogs.requests.last().heading, QStringLiteral("File not saved"));
    EXPECT_TRUE(dialogs.requests.last().text.contains(QStringLiteral("was not saved: ")));
    // The reason comes from the system's own error text, so the test looks for it inside the
    // message and ignores letter case.
    EXPECT_TRUE(dialogs.requests.last().text.contains(QStringLiteral("Read-only file system"), Qt::CaseInsensitive))
        << dialogs.requests.last().text.toStdString();
}
