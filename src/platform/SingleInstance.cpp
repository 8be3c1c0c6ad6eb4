#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace envelopia {
namespace {

using Clock = std::chrono::steady_clock;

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

// The program at the other end runs as this user: nobody else is handed
// the user's file names or may hand files to the user's program.
bool peerIsThisUser(int fd)
{
    ucred peer{};
    socklen_t length = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == ::getuid();
}

// A real folder (no link) that this user owns and nobody else can enter.
bool isPrivateFolder(const QString &folder)
{
    struct stat info {};
    return !folder.isEmpty() && ::lstat(QFile::encodeName(folder).constData(), &info) == 0 && S_ISDIR(info.st_mode)
        && info.st_uid == ::getuid() && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

QString fallbackFolder()
{
    return QDir::tempPath() + QStringLiteral("/envelopia-%1").arg(::getuid());
}

// A folder of this user's alone for the socket when the runtime folder is
// not usable (its path too long for a socket, or someone else's): made with
// mode 0700, or taken only when it is private. Another user who made the
// name first gets nothing: empty.
QString privateFolder()
{
    const QString folder = fallbackFolder();
    ::mkdir(QFile::encodeName(folder).constData(), S_IRWXU);
    return isPrivateFolder(folder) ? folder : QString();
}

// True when a program answers on the socket at `address`.
bool somebodyListens(const sockaddr_un &address)
{
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (probe < 0)
        return false;
    const int connected = ::connect(probe, reinterpret_cast<const sockaddr *>(&address), sizeof address);
    const bool answers = connected == 0 || errno == EAGAIN; // EAGAIN: there, with its queue full
    ::close(probe);
    return answers;
}

} // namespace

SingleInstance::SingleInstance(const QString &key, QObject *parent) : QObject(parent)
{
    const QString name = QStringLiteral("envelopia-")
                         + QString::fromLatin1(
                             QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(24));
    // The runtime folder is the user's own (mode 0700), so nobody else can
    // reach the socket. Without one, the toolkit names a folder in the
    // temporary folder that another user may have made first: it is used
    // only when it is private, as is the fallback.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    sockaddr_un unused;
    if (isPrivateFolder(runtime) && socketAddress(runtime + u'/' + name, unused)) {
        m_path = runtime + u'/' + name;
        return;
    }
    const QString folder = privateFolder();
    if (!folder.isEmpty() && socketAddress(folder + u'/' + name, unused)) {
        m_path = folder + u'/' + name;
        return;
    }
    m_problem = QStringLiteral("there is no folder of yours alone for the socket it asks through: %1 is someone "
                               "else's or open to others%2. Remove it, or set XDG_RUNTIME_DIR to a folder only you "
                               "can enter, and start Envelopia again.")
                    .arg(fallbackFolder(),
                         runtime.isEmpty() || runtime == fallbackFolder()
                             ? QString()
                             : QStringLiteral(", and so is %1 (or its path is too long)").arg(runtime));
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

HandOver SingleInstance::handOver(const QString &argument)
{
    sockaddr_un address;
    if (!socketAddress(m_path, address))
        return {HandOver::NobodyRuns};
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return {HandOver::NobodyRuns};
    // A running program that does not take the line within two seconds
    // does not answer.
    const timeval limit{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    HandOver result{HandOver::NobodyRuns};
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0) {
        if (!peerIsThisUser(fd))
            result.outcome = HandOver::NobodyRuns;
        else if (sendAll(fd, QFile::encodeName(argument).toPercentEncoding() + '\n'))
            result.outcome = HandOver::Handed;
        else
            result.outcome = HandOver::NoAnswer;
    } else if (errno != ENOENT && errno != ECONNREFUSED) {
        result.outcome = HandOver::NoAnswer; // there, but its queue stayed full
    }
    ::close(fd);
    return result;
}

bool SingleInstance::listen(std::function<void(const QString &)> received)
{
    m_received = std::move(received);
    sockaddr_un address;
    if (m_listener >= 0 || !socketAddress(m_path, address))
        return m_listener >= 0;
    // A socket left behind by a program that crashed is taken over; one a
    // running program answers on never is.
    if (somebodyListens(address)) {
        m_problem = QStringLiteral("another Envelopia started for this data folder at the same time");
        return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        m_problem = QStringLiteral("no socket could be made: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    ::unlink(address.sun_path);
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 || ::listen(fd, 64) != 0) {
        m_problem = QStringLiteral("the socket %1 could not be made: %2")
                        .arg(m_path, QString::fromLocal8Bit(std::strerror(errno)));
        ::close(fd);
        return false;
    }
    ::chmod(address.sun_path, S_IRUSR | S_IWUSR);
    m_listener = fd;
    m_acceptNotifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
    connect(m_acceptNotifier, &QSocketNotifier::activated, this, &SingleInstance::acceptPending);
    m_idleCheck = new QTimer(this);
    m_idleCheck->setInterval(std::chrono::milliseconds(500));
    connect(m_idleCheck, &QTimer::timeout, this, &SingleInstance::closeIdleConnections);
    m_acceptAgain = new QTimer(this);
    m_acceptAgain->setSingleShot(true);
    m_acceptAgain->setInterval(std::chrono::milliseconds(200));
    connect(m_acceptAgain, &QTimer::timeout, this, [this] { m_acceptNotifier->setEnabled(true); });
    return true;
}

void SingleInstance::acceptPending()
{
    for (;;) {
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // Out of descriptors: the waiting client stays queued. The
                // listener rests a moment instead of being woken at once
                // again, and the oldest connection makes room.
                closeOldestConnection();
                m_acceptNotifier->setEnabled(false);
                m_acceptAgain->start();
            }
            return; // EAGAIN: none left
        }
        if (!peerIsThisUser(fd)) {
            ::close(fd);
            continue;
        }
        if (m_connections.size() >= size_t(kMostConnections))
            closeOldestConnection();
        Connection &connection = m_connections[fd];
        connection.lastHeard = Clock::now();
        connection.notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
        connect(connection.notifier, &QSocketNotifier::activated, this, [this, fd] { readFrom(fd); });
        if (!m_idleCheck->isActive())
            m_idleCheck->start();
        // A start sends its line right after connecting: it is taken now,
        // before a crowd of other connections could push this one out.
        readFrom(fd);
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
            found->second.lastHeard = Clock::now();
            if (found->second.pending.size() > kLongestLine && !found->second.pending.contains('\n')) {
                // No file name is this long: whatever it is, it is dropped.
                closeConnection(fd);
                return;
            }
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
    if (m_connections.empty() && m_idleCheck)
        m_idleCheck->stop();
}

void SingleInstance::closeIdleConnections()
{
    const auto now = Clock::now();
    std::vector<int> idle;
    for (const auto &[fd, connection] : m_connections) {
        if (now - connection.lastHeard > kIdleLimit)
            idle.push_back(fd);
    }
    for (const int fd : idle)
        closeConnection(fd);
}

void SingleInstance::closeOldestConnection()
{
    auto oldest = m_connections.end();
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it) {
        if (oldest == m_connections.end() || it->second.lastHeard < oldest->second.lastHeard)
            oldest = it;
    }
    if (oldest != m_connections.end())
        closeConnection(oldest->first);
}

void SingleInstance::deliver(const QByteArray &line)
{
    QByteArray name = QByteArray::fromPercentEncoding(line);
    if (name.endsWith('\r'))
        name.chop(1);
    if (m_received)
        m_received(QFile::decodeName(name));
}

} // namespace envelopia
