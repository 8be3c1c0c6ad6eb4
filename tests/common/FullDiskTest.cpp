// Every kind of file the program writes, written again on a full disk: the
// write fails with the system's reason and the old file keeps its bytes.
#include "addressbook/AddressBookFile.h"
#include "addressbook/ReturnAddressList.h"
#include "addressbook/SortList.h"
#include "common/AtomicFile.h"
#include "common/FileError.h"
#include "contentlists/ListFiles.h"
#include "core/ConfigFile.h"
#include "envelope/EnvelopeData.h"
#include "labels/LabelData.h"
#include "labels/SheetCatalogueText.h"
#include "support/AddressFixtures.h"
#include "support/FullDisk.h"
#include "support/ProgramRun.h"
#include "support/ScriptedDialogs.h"
#include "support/SheetFixtures.h"
#include "support/TempFolder.h"

#include <functional>
#include <gtest/gtest.h>

using namespace envelopia;
using test::FullDisk;

namespace {

// The system's text for ENOSPC. Both tests look for it with contains(), so a writer may put a path
// or its own words around it, but must pass the reason on unchanged.
const QString kNoSpace = QStringLiteral("No space left on device");

// What a writer said when it failed: the text of its error or of the
// message it showed; empty when it reported success.
using Write = std::function<QString(const FullDisk &disk, test::ScriptedDialogs &dialogs, bool second)>;

// Adapter for writers that report by exception: runs the write and turns a FileError into its
// message. An exception of another type is not caught here and fails the test.
QString thrown(const std::function<void()> &write)
{
    try {
        write();
    } catch (const FileError &error) {
        return error.message();
    }
    return {};
}

// Adapter for writers that return a bool and tell the user through dialogs. It joins every message
// the dialogs hold, not just the last, so a caller must hand in fresh dialogs to see the messages
// of one write alone.
QString shown(bool written, const test::ScriptedDialogs &dialogs)
{
    return written ? QString() : dialogs.messages().join(u'\n');
}

// Ten identical records, used for the CLUB.ADD case and for the book the commands start from.
QList<AddressRecord> tenEntries()
{
    QList<AddressRecord> entries;
    for (int i = 0; i < 10; ++i)
        entries << test::entry({"Member", "12 Main Street", "Springfield, IL 62701"});
    return entries;
}

// One row of the table below. The name must be exactly the file that the write makes, because the
// test reads the old bytes back under it.
struct FileKind {
    const char *name; // the file the writer writes
    Write write;      // `second`: the write after the disk filled
};

} // namespace

TEST(FullDisk, everyWriterKeepsTheOldFileAndSaysWhy)
{
    // Each writer puts different content in its second write, such as sort key 1 and then 2. With
    // equal content, a file that was replaced would look the same as one that was kept.
    const FileKind kinds[] = {
        {"envelopia.ini",
         [](const FullDisk &disk, test::ScriptedDialogs &, bool second) {
             return thrown([&] { ConfigFile(disk.path(QStringLiteral("envelopia.ini"))).writeSortKey(second ? 2 : 1); });
         }},
        {"ENVUS.DAT",
         [](const FullDisk &disk, test::ScriptedDialogs &dialogs, bool second) {
             // The object is built anew on each call, so the second write carries nothing over in
             // memory from the first.
             EnvelopeData data(disk.folder(), dialogs);
             data.ApplyMode(false);
             data.slot(1).NoteText = second ? QStringLiteral("AIR MAIL") : QStringLiteral("PERSONAL");
             return shown(data.SaveEnvelopeData(), dialogs);
         }},
        {"LABUS.DAT",
         [](const FullDisk &disk, test::ScriptedDialogs &dialogs, bool second) {
             LabelData labels(disk.folder(), dialogs);
             labels.LoadLabelData(false);
             labels.type(0).ReturnName = second ? QStringLiteral("Office") : QStringLiteral("Home");
             return shown(labels.SaveLabelData(), dialogs);
         }},
        {"IMPORT.ADD",
         [](const FullDisk &disk, test::ScriptedDialogs &, bool second) {
             NewBookWriter book;
             book.add(test::entry({second ? "Bob Brown" : "Ann Lee", "1 Elm St"}));
             return thrown([&] { book.write(disk.path(QStringLiteral("IMPORT.ADD")), {}); });
         }},
        {"RETURN.RTN",
         [](const FullDisk &disk, test::ScriptedDialogs &dialogs, bool second) {
             ReturnAddressList list(disk.path(QStringLiteral("RETURN.RTN")));
             list.load(dialogs);
             // The first call saves nothing itself, yet the test needs a file that is not empty
             // afterwards, so it relies on load() to leave one on a disk without it.
             if (!second)
                 return QString();
             list.append({QStringLiteral("Office"), QStringLiteral("1 Plaza")});
             return shown(list.save(dialogs), dialogs);
         }},
        {"MYSHEETS.TXT",
         [](const FullDisk &disk, test::ScriptedDialogs &, bool second) {
             return thrown([&] { addUserSheet(disk.path(QStringLiteral("MYSHEETS.TXT")), test::sheet("Avery", second ? "5162" : "5160")); });
         }},
        {"NOTELIST.TXT",
         [](const FullDisk &disk, test::ScriptedDialogs &, bool second) {
             return thrown([&] {
                 writeListFile(disk.path(QStringLiteral("NOTELIST.TXT")),
                               second ? QStringList{QStringLiteral("AIR MAIL"), QStringLiteral("URGENT")}
                                      : QStringList{QStringLiteral("AIR MAIL")});
             });
         }},
        {"CLUB.ADD",
         [](const FullDisk &disk, test::ScriptedDialogs &, bool second) {
             return thrown([&] {
                 TSortList book(disk.path(QStringLiteral("RETURN.RTN")));
                 // SaveFile gets no path of its own, so the target has to be set on the book
                 // before the call.
                 book.fileName = disk.path(QStringLiteral("CLUB.ADD"));
                 for (const AddressRecord &e : tenEntries())
                     book.append(e);
                 if (second)
                     book.append(test::entry({"One more", "1 Elm Street"}));
                 SaveFile(book, AddressCaptions::defaults());
             });
         }},
        {"large.bin",
         [](const FullDisk &disk, test::ScriptedDialogs &, bool second) {
             // Larger than the disk: the write stops part-way.
             return thrown([&] {
                 // The first write is 300 << 10 = 307,200 bytes and must fit; the second is 2 <<
                 // 20 = 2,097,152 bytes.
                 writeFileOrThrow(disk.path(QStringLiteral("large.bin")), QByteArray(second ? 2 << 20 : 300 << 10, 'b'));
             });
         }},
    };
    for (const FileKind &kind : kinds) {
        SCOPED_TRACE(kind.name);
        // A new disk for each kind, so that neither the files nor the filling of one case reach
        // the next.
        FullDisk disk;
        // GTEST_SKIP returns from the test, so a disk that cannot be set up ends the whole loop,
        // not just this kind.
        if (!disk.problem().isEmpty())
            GTEST_SKIP() << qPrintable(disk.problem());
        test::ScriptedDialogs dialogs;
        ASSERT_EQ(kind.write(disk, dialogs, false), QString()) << "the first write, with room";
        const QByteArray before = disk.read(QString::fromLatin1(kind.name));
        ASSERT_FALSE(before.isEmpty());
        // Taken before fill() and compared after the failed write: an added temporary file or a
        // lost old file both show as a difference. This needs fill() to add no name that names()
        // reports.
        const QStringList names = disk.names();
        disk.fill();

        // Fresh dialogs, so that a message from the first write cannot pass for the reason of the
        // second.
        test::ScriptedDialogs full;
        const QString failure = kind.write(disk, full, true);
        EXPECT_TRUE(failure.contains(kNoSpace)) << "said: " << qPrintable(failure);
        EXPECT_EQ(disk.read(QString::fromLatin1(kind.name)), before) << "the old bytes stay";
        EXPECT_EQ(disk.names(), names) << "no temporary file is left";
    }
}

namespace {

// Runs the program as a child with its home in a test folder. The XDG variables are removed
// because they could send it to folders outside that home.
test::ProgramRun runWithHome(const QString &home, const QStringList &arguments)
{
    QProcessEnvironment env = test::childProgramEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    env.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
    return test::runProgram(arguments, env);
}

} // namespace

// The commands a user runs on a full disk: each ends with exit code 1 and
// the system's reason, and leaves the file it would have replaced.
TEST(FullDisk, commandsFailWithTheReasonAndLeaveTheOldFile)
{
    test::TempFolder home;
    const QString csv = home.write(QStringLiteral("in.csv"), "Ann Lee,5 Oak Road,Springfield IL 62701\n");
    // One command line and the file it must not harm. With kilobytes at 0 the disk has 1024 KB and
    // is filled before the run; with 12 it has 12 KB and is left unfilled, so the command starts
    // writing and runs out on the way.
    struct Command {
        const char *target;   // on the full disk
        QByteArray oldBytes;  // what it held before
        QStringList arguments; // %1: the target's path
        int kilobytes = 0;     // a disk this small, with room at the start, else a full one
    };
    // The bytes of a real address book, made in a folder that is gone after the block. They serve
    // as the old CLUB.ADD and as the source book.
    QByteArray book;
    {
        test::TempFolder scratch;
        writeAddressFile(scratch.path(QStringLiteral("B.ADD")), tenEntries(), AddressCaptions::defaults().list());
        book = scratch.read(QStringLiteral("B.ADD"));
    }
    const QList<Command> commands = {
        {"CLUB.ADD", book, {"--import", csv, "--book", "%1", "--append"}},
        {"club.csv", "Name,Street\nOld,Row\n", {"--export", "%2", "--to", "%1", "--csv"}},
        {"envelope.pdf", "%PDF-1.4 an older envelope\n", {"--print-envelope", "--pdf", "%1", "Ann Lee", "5 Oak Road"}},
        // The disk fills while the PDF is written.
        {"labels.pdf", "%PDF-1.4 older labels\n", {"--print-labels", "--pdf", "%1", "--book", "%2"}, 12},
    };
    // This path replaces "%2" in the arguments. It lies in the home folder, so reading it does not
    // depend on the full disk.
    const QString sourceBook = home.write(QStringLiteral("SOURCE.ADD"), book);
    for (const Command &command : commands) {
        SCOPED_TRACE(command.target);
        FullDisk disk(command.kilobytes > 0 ? command.kilobytes : 1024);
        if (!disk.problem().isEmpty())
            GTEST_SKIP() << qPrintable(disk.problem());
        // The old file has to be written before fill(), while there is still room for it.
        const QString target = disk.write(QString::fromLatin1(command.target), command.oldBytes);
        if (command.kilobytes == 0)
            disk.fill();
        QStringList arguments;
        for (const QString &a : command.arguments)
            arguments << QString(a).replace(QStringLiteral("%1"), target).replace(QStringLiteral("%2"), sourceBook);
        const test::ProgramRun run = runWithHome(home.path(), arguments);
        EXPECT_EQ(run.exitCode, 1) << qPrintable(run.err);
        EXPECT_TRUE(run.err.contains(kNoSpace)) << qPrintable(run.err);
        EXPECT_EQ(disk.read(QString::fromLatin1(command.target)), command.oldBytes);
        EXPECT_EQ(disk.names(), QStringList{QString::fromLatin1(command.target)}) << "no backup or temporary file";
    }
}
