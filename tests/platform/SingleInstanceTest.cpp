#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace envelopia;

namespace {

QString freshKey()
{
    return QStringLiteral("/tmp/test-data-folder-") + QUuid::createUuid().toString();
}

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
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(path);
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
                    && ::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) == bytes.size();
    ::close(fd);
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
        SingleInstance running(key);
        ASSERT_TRUE(running.listen([](const QString &) {}));
        path = running.socketPath();
        EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                  QFile::Permissions()) << "only the user reaches it";
    }
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(SingleInstance(key).handOver(QStringLiteral("/books/CLUB.ADD")));
}

TEST(SingleInstance, aSocketLeftByACrashedProgramIsTakenOver)
{
    const QString key = freshKey();
    SingleInstance crashed(key);
    // A bound socket whose program is gone: the file stays, nobody listens.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(crashed.socketPath());
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    const int left = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(::bind(left, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ::close(left);
    ASSERT_TRUE(QFileInfo::exists(crashed.socketPath()));

    SingleInstance next(key);
    EXPECT_FALSE(next.handOver(QString())) << "a socket nobody listens on is no running program";
    QStringList received;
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
    waitFor(received, 3);
    EXPECT_EQ(received, (QStringList{QStringLiteral("/books/A.ADD"), QStringLiteral("/books/B.ADD"),
                                     QStringLiteral("/books/C.ADD")}));
    // A client that connects and says nothing hands nothing over.
    EXPECT_TRUE(sendRaw(running.socketPath(), QByteArray()));
    EXPECT_TRUE(sendRaw(running.socketPath(), "/books/D.ADD\n"));
    waitFor(received, 4);
    EXPECT_EQ(received.value(3), QStringLiteral("/books/D.ADD"));
    EXPECT_EQ(received.size(), 4);
}
