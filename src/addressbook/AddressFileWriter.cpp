/*
 * Builds a complete address file of 410-byte records in memory, header first, and then replaces
 * the file on disk in one step.
 */
#include "addressbook/AddressFileWriter.h"

#include "common/FileError.h"
#include "common/FixedText.h"

#include <QSaveFile>
#include <QTime>

namespace envelopia {
namespace {
constexpr int kCaptionCapacity = 20;
}

QByteArray addressFileBytes(const QList<AddressRecord> &entries, const QStringList &captions,
                            const QString &timeOfDay)
{
    QByteArray bytes(AddressRecord::ByteSize * (entries.size() + 1), '\0');
    const qsizetype slot = fixedTextSize(AddressRecord::FieldCapacity);
    writeFixedText(bytes, 0, AddressRecord::FieldCapacity, QString::fromLatin1(kAddressBookSignature));
    writeFixedText(bytes, slot, AddressRecord::FieldCapacity, timeOfDay);
    // The limit of five keeps the captions inside the header: a sixth would start at byte (5 + 5)
    // * 41 = 410, on top of the first entry.
    for (qsizetype i = 0; i < qMin<qsizetype>(captions.size(), 5); ++i)
        writeFixedText(bytes, (5 + i) * slot, AddressRecord::FieldCapacity, captions[i].left(kCaptionCapacity));
    for (qsizetype i = 0; i < entries.size(); ++i)
        entries[i].write(bytes, (i + 1) * AddressRecord::ByteSize);
    return bytes;
}

void writeAddressFile(const QString &path, const QList<AddressRecord> &entries, const QStringList &captions)
{
    const QByteArray bytes = addressFileBytes(entries, captions, QTime::currentTime().toString());
    QSaveFile file(path);
    // The tests stop at the first failure, so a short write never reaches commit(), the step that
    // puts the new file in the old one's place.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw FileError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

} // namespace envelopia
