/*
 * Checks the file helpers, the folder paths worked out from the program and documents folders, and
 * the seeding that copies shipped files into a user's data folder. The helper tests work on small
 * temporary trees. The seeding tests share a fixture that lays out a program folder, computes the
 * paths from it and starts the seeding as a plan followed by a copy. The plan depends on what the
 * folders hold at that moment, so the tests change the disk between starts and then look at the
 * next plan or at the files.
 */
#include "common/FileError.h"
#include "core/AppFolders.h"
#include "core/DataFolderSeeding.h"
#include "core/FileHelpers.h"
#include "support/TempFolder.h"

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace envelopia;
using envelopia::test::TempFolder;

// An empty path becomes "/", the root, and not the current folder, so a caller that may have no
// path must check for that first.
TEST(FileHelpers, addBackslashAppendsTheSeparatorOnce)
{
    EXPECT_EQ(withTrailingSlash(QString()), QStringLiteral("/"));
    EXPECT_EQ(withTrailingSlash(QStringLiteral("/home/u")), QStringLiteral("/home/u/"));
    EXPECT_EQ(withTrailingSlash(QStringLiteral("/home/u/")), QStringLiteral("/home/u/"));
}

TEST(FileHelpers, getEnvVar)
{
    qputenv("ENVELOPIA_TEST_VAR", "value 1");
    // The value holds a space, which must come through whole.
    EXPECT_EQ(GetEnvVar(QStringLiteral("ENVELOPIA_TEST_VAR")), QStringLiteral("value 1"));
    qunsetenv("ENVELOPIA_TEST_VAR");
    // An unset variable reads as an empty string. QString's == treats null and empty as equal, so
    // callers should not rely on telling the two apart.
    EXPECT_EQ(GetEnvVar(QStringLiteral("ENVELOPIA_TEST_VAR")), QString());
}

// A dot file or a subfolder is enough to make a folder count as not empty. A missing folder also
// gives false, so false does not mean that the folder holds something; code that fills new folders
// has to test for existence separately.
TEST(FileHelpers, folderIsEmptyCountsHiddenEntries)
{
    TempFolder dir;
    QDir().mkpath(dir.path(QStringLiteral("empty")));
    QDir().mkpath(dir.path(QStringLiteral("hidden")));
    dir.write(QStringLiteral("hidden/.profile"), "x");
    QDir().mkpath(dir.path(QStringLiteral("withFolder/sub")));
    EXPECT_TRUE(FolderIsEmpty(dir.path(QStringLiteral("empty"))));
    EXPECT_FALSE(FolderIsEmpty(dir.path(QStringLiteral("hidden"))));
    EXPECT_FALSE(FolderIsEmpty(dir.path(QStringLiteral("withFolder"))));
    EXPECT_FALSE(FolderIsEmpty(dir.path(QStringLiteral("missing"))));
}

TEST(FileHelpers, copyFileToCopiesWholeFilesAcrossBlockEdges)
{
    TempFolder dir;
    // The sizes sit on and around 8192: nothing, one byte, one short, exact, one over, and 3 *
    // 8192 + 17 = 24,593 bytes, which ends in a partial block.
    for (int size : {0, 1, 8191, 8192, 8193, 3 * 8192 + 17}) {
        QByteArray data(size, Qt::Uninitialized);
        // The size is part of the pattern, so the copies differ from their first byte: 8191 gives
        // 255 there and 8192 gives 0, both modulo 256. As copy.bin is reused, a copy that was not
        // made would show up as the previous content.
        for (int i = 0; i < size; ++i)
            data[i] = char(i * 7 + size);
        const QString name = QStringLiteral("src%1.bin").arg(size);
        CopyFileTo(dir.write(name, data), dir.path(QStringLiteral("copy.bin")));
        EXPECT_EQ(dir.read(QStringLiteral("copy.bin")), data) << size;
    }
}

TEST(FileHelpers, copyFileToAFolderKeepsTheNameAndOverwrites)
{
    TempFolder dir;
    QDir().mkpath(dir.path(QStringLiteral("dest")));
    // Longer than the new content, 15 bytes against 3, so a copy that failed to cut the old file
    // would leave a tail behind.
    dir.write(QStringLiteral("dest/NOTELIST.TXT"), "old old old old");
    CopyFileTo(dir.write(QStringLiteral("NOTELIST.TXT"), "new"), dir.path(QStringLiteral("dest")));
    EXPECT_EQ(dir.read(QStringLiteral("dest/NOTELIST.TXT")), QByteArray("new"));
}

// The message tells which side failed: "Error Opening" with the source path, or "Error Creating"
// with the target path and the system's reason. Both texts are compared whole, so a change of
// wording in CopyFileTo breaks this test.
TEST(FileHelpers, copyFileToReportsWhichFileFailed)
{
    TempFolder dir;
    const QString missing = dir.path(QStringLiteral("missing.dat"));
    try {
        CopyFileTo(missing, dir.path(QStringLiteral("out.dat")));
        FAIL();
    } catch (const FileError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Error Opening ") + missing);
    }
    const QString source = dir.write(QStringLiteral("a.dat"), "a");
    // The parent folders do not exist, and CopyFileTo must report that instead of making them.
    const QString badTarget = dir.path(QStringLiteral("no/such/folder/a.dat"));
    try {
        CopyFileTo(source, badTarget);
        FAIL();
    } catch (const FileError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Error Creating ") + badTarget + QStringLiteral(": No such file or directory"));
    }
}

TEST(FileHelpers, copyMatchingFilesMatchesWithoutCaseAndSkipsFolders)
{
    TempFolder dir;
    dir.write(QStringLiteral("src/DEFAULT.ADD"), "a");
    dir.write(QStringLiteral("src/club.add"), "b");
    dir.write(QStringLiteral("src/notes.txt"), "c");
    // A folder whose name fits the pattern; it must not be copied.
    QDir().mkpath(dir.path(QStringLiteral("src/folder.add")));
    QDir().mkpath(dir.path(QStringLiteral("dst")));
    int pumped = 0;
    // The callback runs once for each copied file: DEFAULT.ADD and club.add give 2, while
    // notes.txt and folder.add add nothing.
    CopyMatchingFiles(dir.path(QStringLiteral("src")), dir.path(QStringLiteral("dst")),
                      QStringLiteral("*.add"), [&] { ++pumped; });
    EXPECT_EQ(QDir(dir.path(QStringLiteral("dst"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{QStringLiteral("DEFAULT.ADD"), QStringLiteral("club.add")}));
    EXPECT_EQ(pumped, 2);

    // The target folder must exist beforehand; a missing one is an error and is not created.
    EXPECT_THROW(CopyMatchingFiles(dir.path(QStringLiteral("src")), dir.path(QStringLiteral("missing")),
                                   QStringLiteral("*.*")),
                 FileError);
}

// The folders come out with a trailing slash whether or not the input had one. The configuration
// file takes the program's name, in its own letter case and without ".exe": "envelopia" gives
// envelopia.ini and "Envelopia.exe" gives Envelopia.ini.
TEST(AppFolders, areBuiltFromTheProgramAndDocumentsFolders)
{
    const AppFolders f = AppFolders::compute(QStringLiteral("/opt/envelopia"), QStringLiteral("/home/u/Documents/"),
                                             QStringLiteral("envelopia"));
    EXPECT_EQ(f.programFolder, QStringLiteral("/opt/envelopia/"));
    EXPECT_EQ(f.dataFolder, QStringLiteral("/home/u/Documents/Envelopia/"));
    EXPECT_EQ(f.logoFolder, QStringLiteral("/home/u/Documents/Envelopia/Logos/"));
    EXPECT_EQ(f.configPath, QStringLiteral("/home/u/Documents/Envelopia/envelopia.ini"));
    EXPECT_EQ(AppFolders::compute({}, QStringLiteral("/d"), QStringLiteral("Envelopia.exe")).configPath,
              QStringLiteral("/d/Envelopia/Envelopia.ini"));
}

// A program folder with the shipped files, and a documents folder.
class Seeding : public ::testing::Test {
protected:
    // Each shipped file holds its own name after "shipped ", so a test can tell a copied file from
    // one the user wrote. README.md and envelopia are there to be left out. The documents folder
    // is not created, so a plain start begins without it.
    void SetUp() override
    {
        for (const char *name : {"DEFAULT.ADD", "NOTELIST.TXT", "TITLES.TXT", "ENVUS.DAT", "RETURN.RTN",
                                 "SAMPLE.LYT", "README.md", "envelopia"})
            dir.write(QStringLiteral("program/") + QLatin1String(name), QByteArray("shipped ") + name);
        dir.write(QStringLiteral("program/Logos/DOVE.BMP"), "dove");
        dir.write(QStringLiteral("program/Logos/STAR"), "star");
        folders = AppFolders::compute(dir.path(QStringLiteral("program")), dir.path(QStringLiteral("docs")),
                                      QStringLiteral("envelopia"));
    }
    // Lists plain files only, sorted by name, so the Logos subfolder does not appear in the
    // expected lists.
    QStringList dataFiles() const
    {
        return QDir(folders.dataFolder).entryList(QDir::Files, QDir::Name);
    }
    // Plans afresh on each call, as a new start of the program would. A plan kept from an earlier
    // call would not see what the test changed since.
    void start() { seedDataFolder(folders, planSeeding(folders)); }

    // Holds both the program and the documents folder; the paths in folders point into it.
    TempFolder dir;
    AppFolders folders;
};

TEST_F(Seeding, firstRunCopiesTheShippedFilesAndLogos)
{
    start();
    // Six of the eight files in the program folder arrive. The logos are copied whatever their
    // name, as STAR has no extension.
    EXPECT_EQ(dataFiles(), (QStringList{"DEFAULT.ADD", "ENVUS.DAT", "NOTELIST.TXT", "RETURN.RTN",
                                        "SAMPLE.LYT", "TITLES.TXT"}));
    EXPECT_EQ(QDir(folders.logoFolder).entryList(QDir::Files, QDir::Name), (QStringList{"DOVE.BMP", "STAR"}));
    EXPECT_FALSE(QFile::exists(folders.configPath)) << "the configuration file is never copied";
}

// Only the folder decides: a data folder or logo folder holding anything,
// even an unrelated file, gets nothing; what the user deleted stays deleted.
TEST_F(Seeding, aFolderHoldingAnyFileIsNotSeeded)
{
    dir.write(QStringLiteral("docs/Envelopia/unrelated.doc"), "x");
    dir.write(QStringLiteral("docs/Envelopia/Logos/DOVE.BMP"), "my dove");
    EXPECT_FALSE(planSeeding(folders).copiesAnything());
    start();
    EXPECT_EQ(dataFiles(), QStringList{"unrelated.doc"});
    EXPECT_EQ(QDir(folders.logoFolder).entryList(QDir::Files), QStringList{"DOVE.BMP"});

    // Seeded once, then the user deletes shipped files and edits another.
    test::TempFolder other;
    // Same program folder but another documents folder, so this part starts unseeded, whatever the
    // files above left behind.
    const AppFolders fresh = AppFolders::compute(dir.path(QStringLiteral("program")), other.path(), QStringLiteral("envelopia"));
    seedDataFolder(fresh, planSeeding(fresh));
    QFile::remove(fresh.dataFile(QStringLiteral("NOTELIST.TXT")));
    QFile::remove(fresh.logoFolder + QStringLiteral("STAR"));
    other.write(QStringLiteral("Envelopia/TITLES.TXT"), "edited");
    // NOTELIST.TXT and STAR are missing now, but each folder still holds other files, and that
    // alone rules out a copy.
    EXPECT_FALSE(planSeeding(fresh).copiesAnything());
    seedDataFolder(fresh, planSeeding(fresh));
    EXPECT_FALSE(QFile::exists(fresh.dataFile(QStringLiteral("NOTELIST.TXT"))));
    EXPECT_FALSE(QFile::exists(fresh.logoFolder + QStringLiteral("STAR")));
    EXPECT_EQ(other.read(QStringLiteral("Envelopia/TITLES.TXT")), QByteArray("edited"));
}

// An empty data folder is seeded; an empty logo folder beside the user's
// files is filled again, while the data files are left as they are.
TEST_F(Seeding, anEmptyFolderIsSeededAgain)
{
    // Here the data folder exists and is empty, unlike the first run, where it is missing; both
    // must lead to a full copy.
    QDir().mkpath(folders.dataFolder);
    ASSERT_TRUE(FolderIsEmpty(folders.dataFolder));
    start();
    EXPECT_EQ(dataFiles().size(), 6);
    for (const QString &logo : QDir(folders.logoFolder).entryList(QDir::Files))
        QFile::remove(folders.logoFolder + logo);
    // The two folders are judged apart: the data folder still holds five files, so NOTELIST.TXT is
    // not brought back, while the emptied logo folder gets both logos again.
    QFile::remove(folders.dataFile(QStringLiteral("NOTELIST.TXT")));
    start();
    EXPECT_EQ(QDir(folders.logoFolder).entryList(QDir::Files, QDir::Name), (QStringList{"DOVE.BMP", "STAR"}));
    EXPECT_FALSE(QFile::exists(folders.dataFile(QStringLiteral("NOTELIST.TXT"))));
}

// A first start cut short (a shipped file that cannot be read, a full disk)
// leaves its marker: the next start copies what is missing and no more.
TEST_F(Seeding, aStartCutShortIsCompletedByTheNext)
{
    QFile::remove(dir.path(QStringLiteral("program/RETURN.RTN")));
    // A link to nothing stands in for the unreadable file: the name is there, but opening it
    // fails, so the copy throws part-way.
    ASSERT_TRUE(QFile::link(dir.path(QStringLiteral("program/gone")), dir.path(QStringLiteral("program/RETURN.RTN"))));
    EXPECT_THROW(start(), FileError);
    EXPECT_TRUE(QFile::exists(folders.dataFile(QString::fromLatin1(kSeedingMarker))));
    EXPECT_FALSE(QFile::exists(folders.dataFile(QStringLiteral("RETURN.RTN"))));

    // This file had already been copied when the start failed. Overwriting it shows that the next
    // start goes by which files are missing and does not repeat the whole copy.
    dir.write(QStringLiteral("docs/Envelopia/ENVUS.DAT"), "the user's, written after the failed start");
    // The link is removed first, so that a real file takes its name.
    QFile::remove(dir.path(QStringLiteral("program/RETURN.RTN")));
    dir.write(QStringLiteral("program/RETURN.RTN"), "shipped RETURN.RTN");
    // The copy stopped at the return addresses; the layouts come after them.
    EXPECT_EQ(planSeeding(folders).dataFiles, (QStringList{"RETURN.RTN", "SAMPLE.LYT"}));
    start();
    EXPECT_EQ(dir.read(QStringLiteral("docs/Envelopia/RETURN.RTN")), QByteArray("shipped RETURN.RTN"));
    EXPECT_EQ(dir.read(QStringLiteral("docs/Envelopia/ENVUS.DAT")), QByteArray("the user's, written after the failed start"));
    // The finished copy takes the marker away. From then on the ordinary rule holds again, and a
    // folder with files in it gets nothing.
    EXPECT_FALSE(QFile::exists(folders.dataFile(QString::fromLatin1(kSeedingMarker))));
    EXPECT_FALSE(planSeeding(folders).copiesAnything());
}

TEST_F(Seeding, aProgramInsideTheDataFolderIsNeverSeededFromItself)
{
    // The documents folder holds the program as "Envelopia".
    const AppFolders inside = AppFolders::compute(dir.path(QStringLiteral("docs/Envelopia")),
                                                  dir.path(QStringLiteral("docs")), QStringLiteral("envelopia"));
    QDir().mkpath(inside.dataFolder);
    EXPECT_EQ(inside.dataFolder, inside.programFolder);
    EXPECT_TRUE(planSeeding(inside).dataFiles.isEmpty());
}

// Missing logos are no error: the start does not throw, the user's logo folder is still made, and
// the six data files arrive as usual.
TEST_F(Seeding, aMissingShippedLogoFolderCopiesNothing)
{
    QDir(dir.path(QStringLiteral("program/Logos"))).removeRecursively();
    start();
    EXPECT_TRUE(QDir(folders.logoFolder).exists());
    EXPECT_TRUE(FolderIsEmpty(folders.logoFolder));
    EXPECT_EQ(dataFiles().size(), 6);
}

// Whatever stands where the data folder should be is named with what it is.
TEST_F(Seeding, aDataFolderThatCannotBeMadeSaysWhatIsInTheWay)
{
    const QString docs = dir.path(QStringLiteral("docs"));
    const QString data = dir.path(QStringLiteral("docs/Envelopia"));
    // Each case puts one obstacle in place and gives the end of the expected message. In the first
    // the documents folder itself is a file, so the message must name docs and not the data folder
    // below it.
    const struct {
        const char *what;
        std::function<void()> make;
        QString said;
    } cases[] = {
        {"a file", [&] { dir.write(QStringLiteral("docs"), "a file where the documents folder should be"); },
         docs + QStringLiteral(" is a file, not a folder")},
        {"a pipe", [&] { QDir().mkpath(docs); ::mkfifo(QFile::encodeName(data).constData(), 0600); },
         data + QStringLiteral(" is a pipe, not a folder")},
        {"a link to a device", [&] { QDir().mkpath(docs); QFile::link(QStringLiteral("/dev/null"), data); },
         data + QStringLiteral(" is a device, not a folder")},
        {"a loop", [&] { QDir().mkpath(docs); QFile::link(data, data); }, data + QStringLiteral(" is a loop of symbolic links")},
        {"a dangling link", [&] { QDir().mkpath(docs); QFile::link(dir.path(QStringLiteral("gone")), data); },
         data + QStringLiteral(" is a symbolic link to nothing")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous obstacle. The first call deletes docs when it is a plain file, the
        // second deletes a pipe or the link itself and not what it points to, and the last takes
        // away the folder that is left.
        QFile::remove(docs);
        QFile::remove(data);
        QDir(docs).removeRecursively();
        c.make();
        try {
            start();
            // ADD_FAILURE does not return, unlike FAIL, so the remaining obstacles are still
            // tried.
            ADD_FAILURE() << "seeded";
        } catch (const FileError &e) {
            // The message begins with the logo folder, the deepest one to be made, and ends with
            // the obstacle actually met, which may lie one or two levels higher. The words between
            // are left open.
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Error Creating ") + folders.logoFolder)) << qPrintable(e.message());
            EXPECT_TRUE(e.message().endsWith(c.said)) << qPrintable(e.message());
        }
    }
}
