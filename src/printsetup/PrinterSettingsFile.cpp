/*
 * Converts a printer's three names and its settings block to and from one flat file image, and
 * compares names that may have been shortened on the way. The block is carried as plain bytes
 * here; its contents are not examined. The last two definitions supply the file names used for
 * such images.
 */
#include "printsetup/PrinterSettingsFile.h"

#include "common/Cp1252.h"
#include "common/LittleEndian.h"

#include <algorithm>

namespace envelopia {
namespace {

constexpr qsizetype kSizeOffset = 100;

void writeName(QByteArray &bytes, qsizetype offset, const QString &name)
{
    // The cut is made after the conversion because the field is counted in bytes. No closing zero
    // is written here: the zero-filled header from toBytes() supplies it for a shorter name.
    const QByteArray text = toCp1252(name).left(PrinterSettingsFile::NameSize);
    std::copy(text.begin(), text.end(), bytes.begin() + offset);
}

QString readName(QByteArrayView bytes, qsizetype offset)
{
    const QByteArrayView field = bytes.sliced(offset, PrinterSettingsFile::NameSize);
    const qsizetype zero = field.indexOf('\0');
    return fromCp1252(zero < 0 ? field : field.first(zero));
}

} // namespace

QByteArray PrinterSettingsFile::toBytes() const
{
    QByteArray bytes(HeaderSize, '\0');
    writeName(bytes, 0, device);
    writeName(bytes, NameSize, driver);
    writeName(bytes, 2 * NameSize, port);
    writeInt32(bytes, kSizeOffset, qint32(block.size()));
    return bytes + block;
}

std::variant<PrinterSettingsFile, QString> PrinterSettingsFile::fromBytes(QByteArrayView bytes)
{
    if (bytes.size() < HeaderSize)
        return QStringLiteral("the file is shorter than its %1-byte header").arg(HeaderSize);
    const qint32 size = readInt32(bytes, kSizeOffset);
    if (size < 0)
        return QStringLiteral("the file claims a negative settings size (%1)").arg(size);
    // A 110-byte file leaves 110 - 104 = 6 bytes for settings, so a claim of 7 is refused. Bytes
    // beyond the claimed size are ignored.
    if (qint64(size) > bytes.size() - HeaderSize)
        return QStringLiteral("the file claims %1 bytes of settings but holds %2").arg(size).arg(bytes.size() - HeaderSize);
    PrinterSettingsFile file;
    file.device = readName(bytes, 0);
    file.driver = readName(bytes, NameSize);
    file.port = readName(bytes, 2 * NameSize);
    file.block = bytes.sliced(HeaderSize, size).toByteArray();
    return file;
}

bool storedNameMatches(const QString &stored, const QString &installed)
{
    if (stored.isEmpty())
        return false;
    if (stored == installed)
        return true;
    // Only a name that fills its 33 bytes can have lost its end, so a stored "Laser" does not
    // match an installed "Laser 2".
    return toCp1252(stored).size() >= PrinterSettingsFile::NameSize && installed.startsWith(stored);
}

const QString kStartupPrinterSettings = QStringLiteral("PrnInit.dat");

QString printerSettingsFile(int slot)
{
    return QStringLiteral("PrnDrv%1.dat").arg(slot);
}

} // namespace envelopia
