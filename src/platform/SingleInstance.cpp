#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace envelopia {
namespace {

// A socket address for `path`, or nothing when the path does not fit.
bool socketAddress(const QString &path, sockaddr_un &address)
{
    const QByteArray encoded = QFile::encodeName(path);
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (encoded.isEmpty() || size_t(encoded.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    return true;
}

// Writes all of `bytes`; a reader that went away is a failure, not a signal.
bool sendAll(int fd, QByteArrayView bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t sent = ::send(fd, bytes.data() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        done += sent;
    }
    return true;
}

} // namespace

SingleInstance::SingleInstance(const QString &key, QObject *parent) : QObject(parent)
{
    const QString name = QStringLiteral("envelopia-")
                         + QString::fromLatin1(
                             QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(24));
    // The runtime folder is the user's own (mode 0700), so nobody else can
    // reach the socket.
    m_path = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + u'/' + name;
    sockaddr_un unused;
    if (!socketAddress(m_path, unused))
        m_path = QDir::tempPath() + u'/' + name;
}

SingleInstance::~SingleInstance()
{
    for (auto &[fd, connection] : m_connections) {
        delete connection.notifier;
        ::close(fd);
    }
    if (m_listener >= 0) {
        delete m_acceptNotifier;
        ::close(m_listener);
        ::unlink(QFile::encodeName(m_path).constData());
    }
}

bool SingleInstance::handOver(const QString &argument)
{
    sockaddr_un address;
    if (!socketAddress(m_path, address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // A running program that does not take the line within two seconds is
    // as good as none.
    const timeval limit{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    bool handed = false;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0)
        handed = sendAll(fd, argument.toUtf8() + '\n');
    ::close(fd);
    return handed;
}

bool SingleInstance::listen(std::function<void(const QString &)> received)
{
    m_received = std::move(received);
    sockaddr_un address;
    if (m_listener >= 0 || !socketAddress(m_path, address))
        return m_listener >= 0;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // A socket left behind by a program that crashed is taken over: the
    // hand-over before this found nobody listening on it.
    ::unlink(address.sun_path);
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        return false;
    }
    ::chmod(address.sun_path, S_IRUSR | S_IWUSR);
    m_listener = fd;
    m_acceptNotifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
    connect(m_acceptNotifier, &QSocketNotifier::activated, this, &SingleInstance::acceptPending);
    return true;
}

void SingleInstance::acceptPending()
{
    for (;;) {
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return; // EAGAIN: none left
        Connection &connection = m_connections[fd];
        connection.notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
        connect(connection.notifier, &QSocketNotifier::activated, this, [this, fd] { readFrom(fd); });
    }
}

void SingleInstance::readFrom(int fd)
{
    auto found = m_connections.find(fd);
    if (found == m_connections.end())
        return;
    bool ended = false;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got > 0) {
            found->second.pending.append(buffer, got);
            continue;
        }
        ended = got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        break;
    }
    // Each whole line is delivered; the receiver may run an event loop (a
    // question), so the connection is looked up anew after each.
    for (;;) {
        found = m_connections.find(fd);
        if (found == m_connections.end())
            return;
        QByteArray &pending = found->second.pending;
        const qsizetype end = pending.indexOf('\n');
        if (end < 0)
            break;
        const QByteArray line = pending.left(end);
        pending.remove(0, end + 1);
        deliver(line);
    }
    if (ended) {
        // The other start is done: a last line without its end counts too.
        const QByteArray rest = found->second.pending;
        closeConnection(fd);
        if (!rest.isEmpty())
            deliver(rest);
    }
}

void SingleInstance::closeConnection(int fd)
{
    auto found = m_connections.find(fd);
    if (found == m_connections.end())
        return;
    found->second.notifier->setEnabled(false);
    found->second.notifier->deleteLater();
    m_connections.erase(found);
    ::close(fd);
}

void SingleInstance::deliver(const QByteArray &line)
{
    if (m_received)
        m_received(QString::fromUtf8(line).trimmed());
}

} // namespace envelopia
