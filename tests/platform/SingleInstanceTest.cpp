/*
 * Checks over real Unix sockets that later starts hand their file names to the one program running
 * for the same key. A typical test takes a fresh key, lets one SingleInstance listen with a
 * callback that collects names, hands names over from another one, and runs the event loop until
 * they are in. The two ends share nothing but the socket path that the key leads to, so a raw
 * client can take the place of a real start. The listening object has to live through the
 * exchange, because its socket goes with it. Some tests change the environment or the descriptor
 * limit of the whole process and put it back.
 */
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <gtest/gtest.h>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <pwd.h>
#include <thread>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/un.h>
#include <unistd.h>

using namespace envelopia;

namespace {

// The random part keeps tests apart from each other and from sockets left by earlier runs. The
// folder named here is not created.
QString freshKey()
{
    return QStringLiteral("/tmp/test-data-folder-") + QUuid::createUuid().toString();
}

// Names arrive through this thread's event loop, so waiting has to run it. After five seconds it
// returns without a failure, so callers check the list themselves. It also stops as soon as the
// count is reached and does not look for surplus names.
void waitFor(const QStringList &received, int count)
{
    QElapsedTimer waited;
    waited.start();
    while (received.size() < count && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// A client that writes raw bytes, as another start (or anything else) might.
bool sendRaw(const QString &path, const QByteArray &bytes)
{
    // Zeroed first, so the path copied in without its terminator still ends in a null byte.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(path);
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // MSG_NOSIGNAL turns a connection closed by the listener into an error instead of a SIGPIPE
    // that would end the test program. Empty input counts as sent, since send() then returns 0,
    // which equals its size.
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
                    && ::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) == bytes.size();
    ::close(fd);
    // Closing the descriptor has ended the stream, which tells the listener that nothing more
    // follows a last line without a newline.
    return ok;
}

} // namespace

TEST(SingleInstance, aSecondStartHandsItsFileToTheRunningOne)
{
    const QString key = freshKey();
    SingleInstance later(key);
    EXPECT_FALSE(later.handOver(QStringLiteral("/books/CLUB.ADD"))) << "nobody runs yet";

    SingleInstance running(key);
    QStringList received;
    ASSERT_TRUE(running.listen([&](const QString &file) { received << file; }));
    EXPECT_TRUE(later.handOver(QStringLiteral("/books/CLUB.ADD")));
    // A start without a file hands over an empty name, which has to arrive as an entry of its own.
    EXPECT_TRUE(later.handOver(QString()));
    EXPECT_TRUE(later.handOver(QStringLiteral("/bücher/Κλαμπ Łódź.ADD")));
    waitFor(received, 3);
    EXPECT_EQ(received, (QStringList{QStringLiteral("/books/CLUB.ADD"), QString(),
                                     QStringLiteral("/bücher/Κλαμπ Łódź.ADD")}));

    SingleInstance otherUser(key + QStringLiteral("-other"));
    EXPECT_FALSE(otherUser.handOver(QStringLiteral("/books/CLUB.ADD"))) << "each data folder has its own";
}

TEST(SingleInstance, theSocketIsTheUsersOwnAndGoesWhenTheProgramEnds)
{
    const QString key = freshKey();
    QString path;
    {
        // The inner block ends the running program's life, while its path is kept outside for the
        // checks that follow.
        SingleInstance running(key);
        ASSERT_TRUE(running.listen([](const QString &) {}));
        path = running.socketPath();
        // Only the group's and others' bits are kept by the mask, and none may be set. On Linux,
        // connecting to a socket needs write permission on its file.
        EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                  QFile::Permissions()) << "only the user reaches it";
    }
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(SingleInstance(key).handOver(QStringLiteral("/books/CLUB.ADD")));
}

TEST(SingleInstance, aSocketLeftByACrashedProgramIsTakenOver)
{
    const QString key = freshKey();
    // Serves only to tell the socket path for this key; it does not listen.
    SingleInstance crashed(key);
    // A bound socket whose program is gone: the file stays, nobody listens.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(crashed.socketPath());
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    const int left = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // bind() creates the file, listen() is not called, and close() does not remove the file. This
    // is what a crash leaves behind.
    ASSERT_EQ(::bind(left, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ::close(left);
    ASSERT_TRUE(QFileInfo::exists(crashed.socketPath()));

    SingleInstance next(key);
    EXPECT_FALSE(next.handOver(QString())) << "a socket nobody listens on is no running program";
    QStringList received;
    // Binding to an existing path fails, so listen() has to clear the dead file away first.
    ASSERT_TRUE(next.listen([&](const QString &file) { received << file; }));
    EXPECT_TRUE(SingleInstance(key).handOver(QStringLiteral("/books/A.ADD")));
    waitFor(received, 1);
    EXPECT_EQ(received, QStringList{QStringLiteral("/books/A.ADD")});
}

TEST(SingleInstance, linesArriveWholeHoweverTheyAreSent)
{
    const QString key = freshKey();
    SingleInstance running(key);
    QStringList received;
    ASSERT_TRUE(running.listen([&](const QString &file) { received << file; }));
    // Two lines in one write, and a last line without its end.
    EXPECT_TRUE(sendRaw(running.socketPath(), "/books/A.ADD\n/books/B.ADD\n/books/C.ADD"));
    // One write yields three names: the newlines end the first two, and the end of the connection
    // ends the third.
    waitFor(received, 3);
    EXPECT_EQ(received, (QStringList{QStringLiteral("/books/A.ADD"), QStringLiteral("/books/B.ADD"),
                                     QStringLiteral("/books/C.ADD")}));
    // A client that connects and says nothing hands nothing over.
    EXPECT_TRUE(sendRaw(running.socketPath(), QByteArray()));
    EXPECT_TRUE(sendRaw(running.socketPath(), "/books/D.ADD\n"));
    waitFor(received, 4);
    // If the silent client had counted as an empty name, that would stand at index 3 in place of
    // D.ADD. value() gives an empty string when the entry is missing.
    EXPECT_EQ(received.value(3), QStringLiteral("/books/D.ADD"));
    EXPECT_EQ(received.size(), 4);
}

TEST(SingleInstance, anyFileNameArrivesWhole)
{
    const QString key = freshKey();
    SingleInstance running(key);
    QStringList received;
    ASSERT_TRUE(running.listen([&](const QString &file) { received << file; }));
    // A newline ends a name on the socket, so the first name would arrive as two if it were sent
    // as it is. The percent sign, the blank at the end and the tab must come through any such
    // conversion unchanged.
    const QStringList names = {QStringLiteral("/books/two\nlines.ADD"), QStringLiteral("/books/100% sure.ADD"),
                               QStringLiteral("/books/ends in a space .ADD "), QStringLiteral("/books/tab\there.ADD")};
    // Each name comes from an object of its own, as with separate starts, and the order of sending
    // has to be kept.
    for (const QString &name : names)
        EXPECT_TRUE(SingleInstance(key).handOver(name));
    waitFor(received, int(names.size()));
    EXPECT_EQ(received, names);
}

TEST(SingleInstance, aLineWithoutEndIsDroppedAtItsBoundAndTheNextStartIsHeard)
{
    const QString key = freshKey();
    SingleInstance running(key);
    QStringList received;
    ASSERT_TRUE(running.listen([&](const QString &file) { received << file; }));
    // Sent from another thread: more than a socket buffer holds, so the
    // sender waits for this thread's event loop to read.
    std::thread flood([path = running.socketPath()] { sendRaw(path, QByteArray(SingleInstance::kLongestLine * 4, 'a')); });
    QElapsedTimer waited;
    waited.start();
    // Runs for the full second, as no name is expected that could end the wait. It has to come
    // before join(): the sender may be blocked until this thread reads, and joining first could
    // wait forever.
    while (waited.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    flood.join();
    EXPECT_TRUE(SingleInstance(key).handOver(QStringLiteral("/books/A.ADD")));
    waitFor(received, 1);
    // waitFor stops at the first name, so another round of events gives a wrongly accepted long
    // line the chance to show up.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    EXPECT_EQ(received, QStringList{QStringLiteral("/books/A.ADD")}) << "the long line is no file name";
}

TEST(SingleInstance, aProgramThatAnswersIsNeverReplaced)
{
    const QString key = freshKey();
    SingleInstance first(key);
    QStringList received;
    ASSERT_TRUE(first.listen([&](const QString &file) { received << file; }));
    SingleInstance second(key);
    EXPECT_FALSE(second.listen([](const QString &) {})) << "the socket of a running program is not taken over";
    // The refused listen() must also leave the first program's socket in place, so a third start
    // still reaches it.
    EXPECT_TRUE(SingleInstance(key).handOver(QStringLiteral("/books/A.ADD")));
    waitFor(received, 1);
    EXPECT_EQ(received, QStringList{QStringLiteral("/books/A.ADD")});
}

namespace {

// Sets environment variables for one test and puts them back after.
class EnvironmentChange {
public:
    void set(const char *name, const QByteArray &value)
    {
        // The old value is noted before the change, and nullopt stands for a variable that was not
        // set, which differs from an empty one. Only the pointer to the name is kept, so the name
        // must outlive this object, as a string literal does.
        m_old.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        qputenv(name, value);
    }
    void unset(const char *name)
    {
        m_old.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        qunsetenv(name);
    }
    ~EnvironmentChange()
    {
        // Undone in reverse, so a variable changed twice gets its first value back: going from 1
        // to 2 to 3 notes 1 and 2, and restoring 2 and then 1 ends at 1. The other way round would
        // leave 2.
        for (auto it = m_old.rbegin(); it != m_old.rend(); ++it) {
            if (it->second)
                qputenv(it->first, *it->second);
            else
                qunsetenv(it->first);
        }
    }

private:
    // One entry for each change, oldest first.
    std::vector<std::pair<const char *, std::optional<QByteArray>>> m_old;
};

} // namespace

// A runtime folder whose path is too long for a socket: the socket goes to
// a private folder of the user's in the temporary folder, never to a name
// another user could make first.
TEST(SingleInstance, theFallbackFolderIsPrivateAndASquattedOneIsNeverUsed)
{
    QTemporaryDir temp;
    // A socket address on Linux has room for 108 bytes, so this 120-letter folder name alone is
    // too long.
    const QString runtime = temp.filePath(QStringLiteral("runtime/") + QString(120, u'r'));
    ASSERT_TRUE(QDir().mkpath(runtime));
    // Private to the user, so that only the length of the path speaks against this folder.
    ASSERT_TRUE(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString tmp = temp.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(tmp));
    // Declared after temp and so destroyed before it: the variables are back before the folder
    // they name is deleted.
    EnvironmentChange env;
    env.set("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    env.set("TMPDIR", QFile::encodeName(tmp));
    const QString folder = tmp + QStringLiteral("/envelopia-%1").arg(::getuid());

    {
        const QString key = freshKey();
        SingleInstance running(key);
        ASSERT_TRUE(running.socketPath().startsWith(folder + u'/')) << qPrintable(running.socketPath());
        struct stat info {};
        // lstat() looks at the name itself, so a link to a private folder would not pass for one.
        ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        QStringList received;
        ASSERT_TRUE(running.listen([&](const QString &file) { received << file; }));
        EXPECT_TRUE(SingleInstance(key).handOver(QStringLiteral("/books/A.ADD")));
        waitFor(received, 1);
        EXPECT_EQ(received, QStringList{QStringLiteral("/books/A.ADD")});
    }

    // Someone made the name first, open to all (or as a link elsewhere).
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_EQ(::mkdir(QFile::encodeName(folder).constData(), 0777), 0);
    // mkdir() reduces its mode by the umask, for example 0777 to 0755 with 022, so chmod() sets
    // the open mode for certain.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    SingleInstance squatted(freshKey());
    // An empty path means that there is no place for a socket. Listening then fails, handing over
    // reports that nobody runs, and nothing is written into the folder.
    EXPECT_TRUE(squatted.socketPath().isEmpty()) << qPrintable(squatted.socketPath());
    EXPECT_FALSE(squatted.listen([](const QString &) {}));
    EXPECT_EQ(squatted.handOver(QStringLiteral("/books/A.ADD")).outcome, HandOver::NobodyRuns);
    EXPECT_TRUE(QDir(folder).isEmpty());
}

// Without a runtime folder, the toolkit names TMPDIR/runtime-USER, which
// another local user may make first (or a link of that name): it is never
// used then, the private fallback is, and both starts agree on it. With the
// fallback taken as well, the start knows it cannot check and says why.
TEST(SingleInstance, aRuntimeFolderMadeByAnotherUserIsNeverUsed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "making folders that belong to another user needs root";
    const uid_t other = 65534; // nobody
    const passwd *me = ::getpwuid(::getuid());
    ASSERT_NE(me, nullptr);
    QTemporaryDir temp;
    const QString tmp = temp.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(tmp));
    // The mode usual for a shared temporary folder: everyone may create names in it, and the
    // sticky bit keeps users from removing each other's.
    ASSERT_EQ(::chmod(QFile::encodeName(tmp).constData(), 01777), 0);
    EnvironmentChange env;
    env.unset("XDG_RUNTIME_DIR");
    env.set("TMPDIR", QFile::encodeName(tmp));
    // Copied into a string at once, since getpwuid() returns static storage that a later call may
    // overwrite.
    const QString runtime = tmp + QStringLiteral("/runtime-") + QString::fromLocal8Bit(me->pw_name);
    const QString fallback = tmp + QStringLiteral("/envelopia-%1").arg(::getuid());
    const QString elsewhere = temp.filePath(QStringLiteral("elsewhere"));
    // The user's own folder with private rights, so a check that follows the link would find
    // nothing wrong; only the link itself gives it away.
    ASSERT_EQ(::mkdir(QFile::encodeName(elsewhere).constData(), 0700), 0);

    const struct {
        const char *how;
        std::function<void()> squat;
    } squats[] = {
        {"a folder of another user's",
         [&] {
             // The mode is the private one, so the owner is all that tells this folder from a
             // proper one.
             ASSERT_EQ(::mkdir(QFile::encodeName(runtime).constData(), 0700), 0);
             ASSERT_EQ(::chown(QFile::encodeName(runtime).constData(), other, other), 0);
         }},
        {"a link to a folder of the user's",
         [&] { ASSERT_TRUE(QFile::link(elsewhere, runtime)); }},
    };
    for (const auto &squat : squats) {
        // Names the case in each failure message, as both run through the same checks.
        SCOPED_TRACE(squat.how);
        squat.squat();
        const QString key = freshKey();
        SingleInstance running(key);
        EXPECT_TRUE(running.socketPath().startsWith(fallback + u'/')) << qPrintable(running.socketPath());
        // Using the fallback is normal working and must not be reported as a problem.
        EXPECT_EQ(running.problem(), QString());
        QStringList received;
        ASSERT_TRUE(running.listen([&](const QString &file) { received << file; }));
        EXPECT_TRUE(SingleInstance(key).handOver(QStringLiteral("/books/A.ADD"))) << "the second start finds the first";
        waitFor(received, 1);
        EXPECT_EQ(received, QStringList{QStringLiteral("/books/A.ADD")});
        EXPECT_TRUE(QDir(elsewhere).isEmpty()) << "nothing goes through the link";
        // remove() deletes the link itself and does nothing to a folder, which the next line then
        // clears. In this order the recursive removal does not go through the link, and the name
        // is free for the next case.
        QFile::remove(runtime);
        QDir(runtime).removeRecursively();
    }

    // Both names taken by another user: no socket anywhere, and a reason.
    ASSERT_EQ(::mkdir(QFile::encodeName(runtime).constData(), 0700), 0);
    ASSERT_EQ(::chown(QFile::encodeName(runtime).constData(), other, other), 0);
    // The rounds above have created the fallback folder, so it has to go before mkdir() can make
    // it anew for the other user.
    ASSERT_TRUE(QDir(fallback).removeRecursively());
    ASSERT_EQ(::mkdir(QFile::encodeName(fallback).constData(), 0700), 0);
    ASSERT_EQ(::chown(QFile::encodeName(fallback).constData(), other, other), 0);
    SingleInstance blocked(freshKey());
    EXPECT_TRUE(blocked.socketPath().isEmpty()) << qPrintable(blocked.socketPath());
    // The reason has to name the folder, so that the user can find what is in the way.
    EXPECT_TRUE(blocked.problem().contains(fallback)) << qPrintable(blocked.problem());
    EXPECT_FALSE(blocked.listen([](const QString &) {}));
}

// Another process of the user's opens 1,100 connections and says nothing,
// while the program may hold at most 1,024 descriptors: the program keeps
// its descriptors, and a real second start is still heard.
TEST(SingleInstance, aThousandIdleConnectionsNeitherExhaustNorBlockTheProgram)
{
    constexpr int kIdle = 1100;
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
    // The child needs a descriptor for each connection, with 64 to spare for those it has already,
    // so the hard limit must be at least 1,164.
    if (old.rlim_max != RLIM_INFINITY && old.rlim_max < rlim_t(kIdle + 64))
        GTEST_SKIP() << "the descriptor limit (" << old.rlim_max << ") is too low for the crowd";
    const QString key = freshKey();
    SingleInstance running(key);
    QStringList received;
    ASSERT_TRUE(running.listen([&](const QString &file) { received << file; }));

    int ready[2];
    // Without blocking, a read from the empty pipe returns at once, and the wait below can go on
    // running the event loop.
    ASSERT_EQ(::pipe2(ready, O_CLOEXEC | O_NONBLOCK), 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(running.socketPath());
    // The address is filled in before the fork, so the child has nothing to allocate.
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    const pid_t crowd = ::fork();
    ASSERT_GE(crowd, 0);
    if (crowd == 0) {
        // Only system calls here: the child of a threaded process.
        rlimit more{old.rlim_max, old.rlim_max};
        ::setrlimit(RLIMIT_NOFILE, &more);
        // The descriptors are deliberately not closed: every connection stays open until the child
        // is killed.
        for (int i = 0; i < kIdle; ++i) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
                ::_exit(1);
        }
        (void)!::write(ready[1], "r", 1);
        // Ending here would close the connections, so the child sleeps until SIGKILL.
        for (;;)
            ::pause();
    }
    // Lowered after the fork, so it binds only the listening program and not the child. The hard
    // limit stays as it was, which lets the soft one be raised again without special rights.
    const rlimit lower{1024, old.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lower), 0);
    QElapsedTimer waited;
    waited.start();
    char byte = 0;
    // Events have to run during the wait, so that connections are accepted and the child's next
    // connect() is not held up by a full queue. If the time runs out, byte stays 0 and the check
    // below fails.
    while (::read(ready[0], &byte, 1) != 1 && waited.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(byte, 'r') << "the crowd got all its connections in";

    // Handed over while the child still holds its connections, which is the moment that matters.
    const HandOver handed = SingleInstance(key).handOver(QStringLiteral("/books/REAL.ADD"));
    waitFor(received, 1);
    ::kill(crowd, SIGKILL);
    ::waitpid(crowd, nullptr, 0);
    ::setrlimit(RLIMIT_NOFILE, &old);
    ::close(ready[0]);
    ::close(ready[1]);
    // Checked only after the child is gone and the limit restored, so that a failure leaves
    // neither behind for the next test.
    EXPECT_TRUE(handed);
    EXPECT_EQ(received, QStringList{QStringLiteral("/books/REAL.ADD")});
}
