#include "common/AtomicFile.h"

#include "common/FileError.h"
#include "common/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace envelopia {
namespace {

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// The file a name stands for, through symbolic links: a link stays a link
// and the file it names is replaced. A loop is refused before this.
QString throughLinks(const QString &path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 64 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.filePath();
}

QString randomLetters()
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString letters;
    for (int i = 0; i < 6; ++i)
        letters += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)]);
    return letters;
}

// The temporary file as a device: every byte goes to the file descriptor
// with the system's reason kept when one does not (the toolkit's file gives
// a write cut short by a full disk as "Unknown error"). Buffered, pieces
// gather until 64 KiB.
class FileSink : public QIODevice {
public:
    void start(int fd, bool buffered)
    {
        m_fd = fd;
        m_buffered = buffered;
        QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    QString reason() const { return m_reason; }
    int handle() const { return m_fd; }
    bool flushBuffer()
    {
        const bool written = m_reason.isEmpty() && writeRaw(m_buffer.constData(), m_buffer.size());
        m_buffer.clear();
        return written;
    }
    // Closes the descriptor; false with the reason when it fails.
    bool finish()
    {
        const bool closed = m_fd < 0 || ::close(m_fd) == 0;
        if (!closed && m_reason.isEmpty())
            m_reason = systemErrorText(errno);
        m_fd = -1;
        QIODevice::close();
        return closed;
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 length) override
    {
        if (!m_reason.isEmpty())
            return -1;
        if (m_buffered && m_buffer.size() + length <= kBufferSize) {
            m_buffer.append(data, length);
            return length;
        }
        if (!flushBuffer() || !writeRaw(data, length))
            return -1;
        return length;
    }

private:
    static constexpr qint64 kBufferSize = 64 * 1024;

    bool writeRaw(const char *data, qint64 length)
    {
        qint64 done = 0;
        while (done < length) {
            const ssize_t written = ::write(m_fd, data + done, size_t(length - done));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                m_reason = systemErrorText(written < 0 ? errno : ENOSPC);
                setErrorString(m_reason);
                return false;
            }
            done += written;
        }
        return true;
    }

    int m_fd = -1;
    bool m_buffered = false;
    QByteArray m_buffer;
    QString m_reason;
};

} // namespace

std::optional<QString> unreplaceableKind(const QString &path)
{
    struct stat info {};
    if (::stat(encoded(path).constData(), &info) != 0) {
        // A name not taken yet, or a link to one: the new file is made there.
        if (errno == ELOOP)
            return QStringLiteral("a loop of symbolic links");
        return std::nullopt;
    }
    if (S_ISREG(info.st_mode))
        return std::nullopt;
    return fileKindText(info.st_mode);
}

void removeStaleTemporaries(const QString &path)
{
    const QFileInfo target(path);
    const QDir folder = target.absoluteDir();
    const QString prefix = target.fileName() + QLatin1String(kTemporaryInfix);
    const QRegularExpression temporary(QStringLiteral("^%1[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(prefix)));
    const time_t stale = ::time(nullptr) - 60;
    const QStringList names =
        folder.entryList({prefix + QStringLiteral("??????")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const QString candidate = folder.filePath(name);
        struct stat info {};
        if (!temporary.match(name).hasMatch() || ::lstat(encoded(candidate).constData(), &info) != 0)
            continue;
        if (S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && info.st_mtime < stale)
            QFile::remove(candidate);
    }
}

struct AtomicFileWriter::Private {
    QString path;      // as given: named in the reasons
    QString finalPath; // the file replaced, through links
    QString temporaryPath;
    bool buffered = false;
    FileAccess access = FileAccess::AsUsual;
    FileSink file;
};

AtomicFileWriter::AtomicFileWriter(const QString &path, bool buffered, FileAccess access) : d(new Private)
{
    d->path = path;
    d->buffered = buffered;
    d->access = access;
}

AtomicFileWriter::~AtomicFileWriter()
{
    cancel();
    delete d;
}

AtomicWrite AtomicFileWriter::open()
{
    if (const std::optional<QString> kind = unreplaceableKind(d->path))
        return {AtomicWrite::NotCreated, QStringLiteral("it is %1, not a regular file").arg(*kind)};
    d->finalPath = throughLinks(d->path);
    removeStaleTemporaries(d->finalPath);
    // The mode as the system gives a new file (the user's umask), or the
    // old file's, which the new one takes over.
    struct stat old {};
    const bool replacing = ::stat(encoded(d->finalPath).constData(), &old) == 0;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        d->temporaryPath = d->finalPath + QLatin1String(kTemporaryInfix) + randomLetters();
        fd = ::open(encoded(d->temporaryPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                    d->access == FileAccess::OwnerOnly ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        const QString reason = systemErrorText(errno);
        d->temporaryPath.clear();
        return {AtomicWrite::NotCreated, reason};
    }
    if (d->access == FileAccess::OwnerOnly)
        (void)::fchmod(fd, S_IRUSR | S_IWUSR);
    else if (replacing)
        (void)::fchmod(fd, old.st_mode & 07777);
    d->file.start(fd, d->buffered);
    return {};
}

bool AtomicFileWriter::write(QByteArrayView bytes)
{
    return d->file.isOpen() && d->file.write(bytes.data(), bytes.size()) == bytes.size();
}

QIODevice *AtomicFileWriter::device()
{
    return &d->file;
}

QString AtomicFileWriter::failure() const
{
    return d->file.reason();
}

AtomicWrite AtomicFileWriter::commit()
{
    if (d->temporaryPath.isEmpty())
        return {AtomicWrite::NotWritten, QStringLiteral("the file was not opened")};
    // Some file systems take the space only when the data goes to the disk
    // (delayed allocation, network shares): that is the last moment to say
    // the file is not there and keep the old one.
    QString reason;
    if (!d->file.flushBuffer())
        reason = d->file.reason();
    else if (::fsync(d->file.handle()) != 0)
        reason = systemErrorText(errno);
    else if (!d->file.finish())
        reason = d->file.reason();
    if (reason.isEmpty()) {
        if (::rename(encoded(d->temporaryPath).constData(), encoded(d->finalPath).constData()) == 0) {
            d->temporaryPath.clear();
            return {};
        }
        reason = systemErrorText(errno);
    }
    cancel();
    return {AtomicWrite::NotWritten, reason};
}

void AtomicFileWriter::cancel()
{
    d->file.finish();
    if (!d->temporaryPath.isEmpty())
        ::unlink(encoded(d->temporaryPath).constData());
    d->temporaryPath.clear();
}

AtomicWrite writeFileAtomically(const QString &path, QByteArrayView bytes, FileAccess access)
{
    AtomicFileWriter file(path, false, access);
    if (AtomicWrite opened = file.open(); !opened)
        return opened;
    file.write(bytes);
    return file.commit();
}

void writeFileOrThrow(const QString &path, QByteArrayView bytes, const QString &what)
{
    if (const AtomicWrite written = writeFileAtomically(path, bytes); !written)
        throw FileError(QStringLiteral("Cannot write %1: %2").arg(what.isEmpty() ? path : what, written.error));
}

bool fileHolds(const QString &path, QByteArrayView bytes)
{
    QFile file(path);
    if (file.size() != bytes.size() || !file.open(QIODevice::ReadOnly))
        return false;
    return file.readAll() == bytes;
}

} // namespace envelopia
