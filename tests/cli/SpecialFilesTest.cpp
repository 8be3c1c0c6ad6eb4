// The print commands with what a data folder can hold besides the program's
// files: a pipe or a device in a data file's place, a damaged return
// address list. Nothing blocks, nothing prints with stand-in data, and every
// damaged copy is kept.
#include "addressbook/AddressBookFile.h"
#include "platform/DocumentsFolder.h"
#include "support/AddressFixtures.h"
#include "support/ProgramRun.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <pwd.h>
#include <iostream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace envelopia;
using test::TempFolder;

namespace {

// One throwaway home folder for a test. The child program gets it as HOME, so its data folder is
// the one dataFile() points into. The methods are const because they change only what is on disk.
struct Home {
    TempFolder dir;
    QString dataFile(const QString &name) const { return dir.path(QStringLiteral("Documents/Envelopia/") + name); }
    test::ProgramRun run(const QStringList &arguments) const
    {
        // HOME changes only in the child's environment; the test process keeps its own, so tests
        // don't affect each other through it.
        QProcessEnvironment env = test::childProgramEnvironment();
        env.insert(QStringLiteral("HOME"), dir.path());
        // By the XDG convention this variable overrides the configuration folder under HOME. If it
        // stayed set, the child could look for settings outside this home.
        env.remove(QStringLiteral("XDG_CONFIG_HOME"));
        return test::runProgram(arguments, env);
    }
    // A first run seeds the data folder.
    void seed() const
    {
        const QString scratch = dir.path(QStringLiteral("first.pdf"));
        // One address line is enough here: the run is wanted for the files it leaves behind, not
        // for its PDF.
        const test::ProgramRun first = run({QStringLiteral("--print-envelope"), QStringLiteral("--pdf"), scratch,
                                            QStringLiteral("Ann Lee")});
        EXPECT_EQ(first.exitCode, 0) << qPrintable(first.err);
        // The scratch PDF has a name of its own, so the later checks that out.pdf and labels.pdf
        // are absent say something only about the run under test.
        QFile::remove(scratch);
    }
};

// The path after --pdf is the output, and the remaining arguments are the address lines. Tests
// look for out.pdf by this same name, so change both together.
QStringList envelopeToPdf(const Home &home)
{
    return {QStringLiteral("--print-envelope"), QStringLiteral("--pdf"), home.dir.path(QStringLiteral("out.pdf")),
            QStringLiteral("Ann Lee"), QStringLiteral("5 Oak Road")};
}

QStringList labelsToPdf(const Home &home)
{
    return {QStringLiteral("--print-labels"), QStringLiteral("--pdf"), home.dir.path(QStringLiteral("labels.pdf"))};
}

} // namespace

// Each case swaps one seeded data file for something that is not a regular file, runs one print
// command, and expects a failure that names the file, no PDF, and the odd object still there.
TEST(SpecialDataFiles, aPipeOrDeviceInADataFilesPlaceIsRefusedAtOnce)
{
    // Unscoped on purpose of use: the trace passes a kind to std::to_string, which needs the
    // implicit conversion to a number. A failing trace shows 0 for Pipe, 1 for DeviceLink and 2
    // for LinkLoop.
    enum Kind { Pipe, DeviceLink, LinkLoop };
    struct Case {
        const char *file;
        Kind kind;
        bool labels; // the label command, else the envelope command
        const char *said;
    };
    // The command must be one that reads the file: envelope data and return addresses go with the
    // envelope command, label data with the label command. The configuration file is tried with
    // both.
    const Case cases[] = {
        {"ENVUS.DAT", Pipe, false, "the envelope data file"},
        {"ENVUS.DAT", LinkLoop, false, "the envelope data file"},
        {"LABUS.DAT", Pipe, true, "the label data file"},
        {"LABUS.DAT", LinkLoop, true, "the label data file"},
        {"RETURN.RTN", Pipe, false, "The return address file"},
        {"envelopia.ini", Pipe, false, "the configuration file"},
        {"envelopia.ini", DeviceLink, true, "the configuration file"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.labels ? " labels" : " envelope") + " kind " + std::to_string(c.kind));
        // A new home for each case, so a file replaced in one case cannot cause the refusal seen
        // in the next.
        Home home;
        home.seed();
        const QString path = home.dataFile(QString::fromLatin1(c.file));
        // Neither a symbolic link nor a pipe can be created over an existing name, so the seeded
        // file has to go first.
        QFile::remove(path);
        // Each kind punishes a careless read differently. /dev/zero never reaches an end, a pipe
        // without a writer blocks whoever opens it for reading, and a link to itself can't be
        // resolved at all.
        if (c.kind == DeviceLink)
            ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));
        else if (c.kind == LinkLoop)
            ASSERT_TRUE(QFile::link(path, path));
        else
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        const test::ProgramRun run = home.run(c.labels ? labelsToPdf(home) : envelopeToPdf(home));
        EXPECT_EQ(run.exitCode, 1) << qPrintable(run.err);
        EXPECT_TRUE(run.err.contains(QLatin1String(c.said))) << qPrintable(run.err);
        // A loop fails while the path is being resolved, so the system's own error text is
        // expected. A pipe or a linked device does resolve and is refused for its type.
        EXPECT_TRUE(run.err.contains(c.kind == LinkLoop ? QStringLiteral("Too many levels of symbolic links")
                                                        : QStringLiteral("is not a regular file")))
            << qPrintable(run.err);
        EXPECT_FALSE(QFile::exists(home.dir.path(QStringLiteral("out.pdf"))));
        EXPECT_FALSE(QFile::exists(home.dir.path(QStringLiteral("labels.pdf"))));
        // The two link kinds meet the first half and the pipe meets the second. A regular file
        // written over any of them would meet neither.
        EXPECT_TRUE(QFileInfo(path).isSymLink() || !QFileInfo(path).isFile()) << "left in its place";
    }
}

TEST(SpecialDataFiles, aDamagedReturnAddressListIsNeverPrintedAndEveryDamagedCopyIsKept)
{
    Home home;
    home.seed();
    const QString returns = home.dataFile(QStringLiteral("RETURN.RTN"));
    const QByteArray first = "first damage: no return address list";
    const QByteArray second = "second damage, another";
    // The second round damages the list again when RETURN.RTN.bad already exists, so the program
    // has to pick a further name instead of overwriting the first copy.
    for (const QByteArray &damage : {first, second}) {
        QFile file(returns);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(damage);
        // Closing flushes the buffered bytes, so the child reads the whole damage and not an empty
        // file.
        file.close();
        const test::ProgramRun run = home.run(envelopeToPdf(home));
        EXPECT_EQ(run.exitCode, 1) << qPrintable(run.err);
        EXPECT_TRUE(run.err.contains(QStringLiteral("could not be read; nothing was printed"))) << qPrintable(run.err);
        EXPECT_FALSE(QFile::exists(home.dir.path(QStringLiteral("out.pdf"))));
    }
    // The two damages differ, which shows that each copy holds its own round's bytes and that the
    // older one kept the plain .bad name.
    EXPECT_EQ(home.dir.read(QStringLiteral("Documents/Envelopia/RETURN.RTN.bad")), first);
    EXPECT_EQ(home.dir.read(QStringLiteral("Documents/Envelopia/RETURN.RTN.bad.2")), second);
    // The list starts again from the sample, and the next print goes on.
    const test::ProgramRun again = home.run(envelopeToPdf(home));
    EXPECT_EQ(again.exitCode, 0) << qPrintable(again.err);
}

TEST(SpecialDataFiles, aFileNameThatIsNoTextIsRefusedNotRenamed)
{
    Home home;
    home.seed();
    const QString book = home.dir.path(QStringLiteral("B.ADD"));
    // The book is valid, so the target's name is the only thing left to refuse.
    writeAddressFile(book, {test::entry({"Ann Lee", "5 Oak Road"})}, AddressCaptions::defaults().list());
    // QProcess takes text; the bytes go through a shell's printf instead.
    QProcess shell;
    QProcessEnvironment env = test::childProgramEnvironment();
    env.insert(QStringLiteral("HOME"), home.dir.path());
    shell.setProcessEnvironment(env);
    // Both B.ADD and the target are relative names; they resolve in this folder, which is also
    // where the search for .csv files looks.
    shell.setWorkingDirectory(home.dir.path());
    // The program's path follows the script and so becomes $0. The octal escape 374 yields the
    // byte 0xFC, which cannot occur in UTF-8. With exec the program replaces the shell, so the
    // exit code is the program's own.
    shell.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), QStringLiteral("exec \"$0\" --export B.ADD --to \"$(printf 'n\\374.csv')\" --csv"),
                 QStringLiteral(ENVELOPIA_PROGRAM_DIR "envelopia")});
    ASSERT_TRUE(shell.waitForFinished(60000));
    // A name that can't be read as text ends with 2, unlike the file refusals elsewhere in these
    // tests, which end with 1.
    EXPECT_EQ(shell.exitCode(), 2);
    EXPECT_TRUE(QString::fromLocal8Bit(shell.readAllStandardError()).contains(QStringLiteral("is not valid text")));
    EXPECT_EQ(QDir(home.dir.path()).entryList({QStringLiteral("*.csv")}, QDir::Files), QStringList())
        << "nothing written under another name";
}

TEST(HomeFolder, withoutHomeThePasswordDatabasesHomeIsTaken)
{
    const QByteArray old = qgetenv("HOME");
    qunsetenv("HOME");
    const QString problem = ensureHomeFolder();
    const QByteArray taken = qgetenv("HOME");
    // HOME is put back before the first assertion, because a failing ASSERT returns at once and
    // would leave later tests without it.
    qputenv("HOME", old);
    const passwd *user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    // A length above 1 rules out both an empty entry and "/": "/root" has 5 characters and must be
    // taken, "/" has 1 and must be reported as a problem.
    if (QByteArray(user->pw_dir).size() > 1) {
        EXPECT_EQ(problem, QString());
        EXPECT_EQ(taken, QByteArray(user->pw_dir));
    } else {
        EXPECT_FALSE(problem.isEmpty()) << "a home of \"/\" is no home";
    }
}

namespace {

// A character device of the test's own, the same as the system's
// /dev/null; empty when this user may not make devices.
QString makeNullDevice(const TempFolder &dir)
{
    const QString path = dir.path(QStringLiteral("null-device"));
    // Making a device node normally needs root rights, so failure is an expected outcome here, not
    // an error. An export that wrongly replaced its target would destroy only this node, never the
    // system's device.
    if (::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, ::makedev(1, 3)) != 0)
        return QString();
    return path;
}

} // namespace

// A device, a pipe, a folder or a link loop named as the export's file is
// left as it is; a link to a regular file has that file written and stays a
// link; "-" writes to standard output.
TEST(SpecialTargets, anExportReplacesOnlyRegularFiles)
{
    Home home;
    const QString book = home.dir.path(QStringLiteral("B.ADD"));
    writeAddressFile(book, {test::entry({"Ann Lee", "5 Oak Road"})}, AddressCaptions::defaults().list());
    const QString fifo = home.dir.path(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString device = makeNullDevice(home.dir);
    if (device.isEmpty())
        std::cerr << "no device of the test's own (mknod refused): the device cases use the pipe\n";
    // Without a device the pipe stands in, so every case still runs; the expected messages below
    // switch to "is a pipe" to match.
    const QString someDevice = device.isEmpty() ? fifo : device;
    ASSERT_TRUE(QFile::link(someDevice, home.dir.path(QStringLiteral("to-device"))));
    ASSERT_TRUE(QFile::link(fifo, home.dir.path(QStringLiteral("to-pipe"))));
    // A symbolic link may name something that doesn't exist yet, so loop-a can be made first;
    // loop-b then closes the circle.
    ASSERT_TRUE(QFile::link(home.dir.path(QStringLiteral("loop-b")), home.dir.path(QStringLiteral("loop-a"))));
    ASSERT_TRUE(QFile::link(home.dir.path(QStringLiteral("loop-a")), home.dir.path(QStringLiteral("loop-b"))));
    ASSERT_TRUE(QDir().mkpath(home.dir.path(QStringLiteral("folder.csv"))));
    struct Case {
        QString target;
        const char *said;
    };
    const Case refused[] = {
        {someDevice, device.isEmpty() ? "is a pipe" : "is a device"},
        {fifo, "is a pipe"},
        {home.dir.path(QStringLiteral("to-device")), device.isEmpty() ? "is a pipe" : "is a device"},
        {home.dir.path(QStringLiteral("to-pipe")), "is a pipe"},
        {home.dir.path(QStringLiteral("loop-a")), "is a loop of symbolic links"},
        {home.dir.path(QStringLiteral("folder.csv")), "is a folder"},
    };
    for (const Case &c : refused) {
        SCOPED_TRACE(qPrintable(c.target));
        const QFileInfo before(c.target);
        const test::ProgramRun run = home.run({QStringLiteral("--export"), book, QStringLiteral("--to"), c.target,
                                               QStringLiteral("--csv")});
        EXPECT_EQ(run.exitCode, 1) << qPrintable(run.err);
        EXPECT_TRUE(run.err.contains(QLatin1String(c.said))) << qPrintable(run.err);
        EXPECT_FALSE(run.out.contains("Lines saved")) << run.out.constData();
        // lstat looks at the name itself without following it. A link replaced by a regular file
        // would show up here, and a loop can still be examined, where stat would fail.
        struct stat after {};
        ASSERT_EQ(::lstat(QFile::encodeName(c.target).constData(), &after), 0);
        EXPECT_FALSE(S_ISREG(after.st_mode)) << "no regular file was put in its place";
    }
    if (!device.isEmpty()) {
        struct stat still {};
        // stat follows links, but this path is the node itself, which was a target both directly
        // and through to-device.
        ASSERT_EQ(::stat(QFile::encodeName(device).constData(), &still), 0);
        EXPECT_TRUE(S_ISCHR(still.st_mode));
    }

    // Through a link to a regular file: the file gets the export, the link stays.
    const QString real = home.dir.write(QStringLiteral("real.csv"), "old\n");
    const QString link = home.dir.path(QStringLiteral("link.csv"));
    ASSERT_TRUE(QFile::link(real, link));
    const test::ProgramRun linked =
        home.run({QStringLiteral("--export"), book, QStringLiteral("--to"), link, QStringLiteral("--csv")});
    EXPECT_EQ(linked.exitCode, 0) << qPrintable(linked.err);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    // The file began as "old", so the name can only have come from this export, written through
    // the link.
    EXPECT_TRUE(home.dir.read(QStringLiteral("real.csv")).contains("\"Ann Lee\"")) << home.dir.read(QStringLiteral("real.csv")).constData();

    // To standard output: the lines on the pipe, what was done on standard error.
    const test::ProgramRun piped =
        home.run({QStringLiteral("--export"), book, QStringLiteral("--to"), QStringLiteral("-"), QStringLiteral("--csv")});
    EXPECT_EQ(piped.exitCode, 0) << qPrintable(piped.err);
    // The same book was just exported to real.csv, so equal bytes mean that no message is mixed
    // into the data on standard output.
    EXPECT_EQ(piped.out, home.dir.read(QStringLiteral("real.csv")));
    EXPECT_TRUE(piped.err.contains(QStringLiteral("1 Lines written to standard output"))) << qPrintable(piped.err);
    EXPECT_FALSE(QFile::exists(home.dir.path(QStringLiteral("-"))));
}
