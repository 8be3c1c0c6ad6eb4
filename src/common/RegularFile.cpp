/*
 * Opens and reads files through POSIX calls, turning each refusal into an outcome plus a message
 * that names the path. `readRegularFile` relies on `openRegularFile`, which opens a descriptor
 * first, judges type and size on that descriptor, and only then hands it to the QFile. The size is
 * checked again after reading, since the file may have grown in between.
 */
#include "common/RegularFile.h"

#include "common/FileError.h"

#include <QFile>
#include <QLocale>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace envelopia {
namespace {

QString sizeText(qint64 bytes)
{
    // The C locale keeps the text the same for every user; units step by 1024, so 67108864 bytes
    // gives "64.0 MB".
    return QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

} // namespace

QString fileKindText(unsigned mode)
{
    return QLatin1String(S_ISREG(mode)    ? "a file"
                         : S_ISDIR(mode)  ? "a folder"
                         : S_ISFIFO(mode) ? "a pipe"
                         : S_ISSOCK(mode) ? "a socket"
                                          : "a device");
}

bool fileIsMissing(const QString &path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) != 0 && errno == ENOENT;
}

FileOpening openRegularFile(QFile &file, qint64 largest)
{
    const QString path = file.fileName();
    // Without O_NONBLOCK, opening a pipe waits until someone writes to it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // Saved at once, because building the message may itself change errno.
        const int error = errno;
        if (error == ENOENT)
            return {FileOpening::Missing, QStringLiteral("%1 does not exist").arg(path)};
        return {FileOpening::Unreadable, QStringLiteral("%1 cannot be read: %2").arg(path, systemErrorText(error))};
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return {FileOpening::NotRegular, QStringLiteral("%1 is not a regular file").arg(path)};
    }
    // A file of exactly `largest` bytes is accepted.
    if (status.st_size > largest) {
        ::close(fd);
        return {FileOpening::TooLarge, QStringLiteral("%1 is too large (%2; at most %3 are read)")
                                           .arg(path, sizeText(status.st_size), sizeText(largest))};
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // From here the QFile owns the descriptor and closes it; every earlier return has to close it
    // itself.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {FileOpening::Unreadable, QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString())};
    }
    return {};
}

std::optional<QByteArray> readRegularFile(const QString &path, qint64 largest, FileOpening *failure)
{
    QFile file(path);
    FileOpening opening = openRegularFile(file, largest);
    QByteArray bytes;
    if (opening) {
        // A file that grows while it is read still stops at the bound; the
        // buffer is sized by what the file holds, not by the bound.
        bytes = file.read(qMin(file.size(), largest) + 1);
        // The extra byte requested reveals growth: with `largest` and the size both 100, 101 bytes
        // are asked for, and receiving 101 means too large.
        if (bytes.size() > largest)
            opening = {FileOpening::TooLarge, QStringLiteral("%1 is too large (more than %2)").arg(path, sizeText(largest))};
        else if (file.error() != QFileDevice::NoError)
            opening = {FileOpening::Unreadable, QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString())};
    }
    // Written on success too, so a reused variable loses its old error.
    if (failure)
        *failure = opening;
    if (!opening)
        return std::nullopt;
    return bytes;
}

} // namespace envelopia
