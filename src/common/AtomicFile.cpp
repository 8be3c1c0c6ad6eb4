#include "common/AtomicFile.h"

#include "common/FileError.h"

#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <unistd.h>

namespace envelopia {
namespace {

// Writes every byte straight to the file. The toolkit reports a write that
// stopped part-way (the disk filled in the middle of it) as a short count
// with no reason; writing the rest again fails at once with the system's.
bool writeAll(QSaveFile &file, QByteArrayView bytes, QString &reason)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qint64 written = file.write(bytes.data() + done, bytes.size() - done);
        if (written <= 0) {
            reason = file.errorString();
            return false;
        }
        done += written;
    }
    return true;
}

} // namespace

struct AtomicFileWriter::Private {
    explicit Private(const QString &path) : file(path) {}
    QSaveFile file;
    QString reason; // why a piece was not written
};

AtomicFileWriter::AtomicFileWriter(const QString &path) : d(new Private(path)) {}

AtomicFileWriter::~AtomicFileWriter()
{
    if (d->file.isOpen())
        d->file.cancelWriting();
    delete d;
}

AtomicWrite AtomicFileWriter::open()
{
    // Unbuffered: a small file would otherwise sit in the device's buffer
    // until commit(), whose flush failure (a full disk) the toolkit does not
    // report, and the empty temporary file would replace the old one.
    if (!d->file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return {AtomicWrite::NotCreated, d->file.errorString()};
    return {};
}

bool AtomicFileWriter::write(QByteArrayView bytes)
{
    return d->reason.isEmpty() && writeAll(d->file, bytes, d->reason);
}

AtomicWrite AtomicFileWriter::commit()
{
    QSaveFile &file = d->file;
    if (!d->reason.isEmpty()) {
        file.cancelWriting();
        return {AtomicWrite::NotWritten, d->reason};
    }
    // Some file systems take the space only when the data goes to the disk
    // (delayed allocation, network shares): that is the last moment to say
    // the file is not there and keep the old one.
    if (!file.flush() || ::fsync(file.handle()) != 0) {
        const QString reason = file.error() != QFileDevice::NoError ? file.errorString() : systemErrorText(errno);
        file.cancelWriting();
        return {AtomicWrite::NotWritten, reason};
    }
    if (!file.commit() || file.error() != QFileDevice::NoError)
        return {AtomicWrite::NotWritten, file.errorString()};
    return {};
}

AtomicWrite writeFileAtomically(const QString &path, QByteArrayView bytes)
{
    AtomicFileWriter file(path);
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
