#include "common/AtomicFile.h"

#include "common/FileError.h"

#include <QFile>
#include <QSaveFile>

namespace envelopia {

AtomicWrite writeFileAtomically(const QString &path, QByteArrayView bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {AtomicWrite::NotCreated, file.errorString()};
    if (file.write(bytes.data(), bytes.size()) != bytes.size() || !file.commit())
        return {AtomicWrite::NotWritten, file.errorString()};
    return {};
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
