/*
 * Keeps printer settings as an ordered list of key and text pairs and turns that list into bytes
 * and back. toBytes() and fromBytes() mirror each other field by field, so a change to the layout
 * has to be made in both.
 */
#include "printsetup/PrinterSettingsBlock.h"

#include "common/LittleEndian.h"

namespace envelopia {
namespace {

// "EPSB", version, entry count, then each entry as a key (length byte and
// bytes) and a UTF-8 value (16-bit length and bytes).
constexpr char kMagic[4] = {'E', 'P', 'S', 'B'};

} // namespace

QString PrinterSettingsBlock::value(const QByteArray &key) const
{
    for (const auto &[k, v] : m_entries) {
        if (k == key)
            return v;
    }
    return {};
}

// A key already present keeps its position and gets the new value; otherwise the entry goes to the
// end. A new key is cut to 255 bytes because toBytes() stores its length in one byte.
void PrinterSettingsBlock::setValue(const QByteArray &key, const QString &value)
{
    for (auto &[k, v] : m_entries) {
        if (k == key) {
            v = value;
            return;
        }
    }
    m_entries.append({key.left(255), value});
}

QByteArray PrinterSettingsBlock::toBytes() const
{
    QByteArray bytes(kMagic, 4);
    writeInt16(bytes, 4, qint16(Version));
    writeInt16(bytes, 6, qint16(m_entries.size()));
    for (const auto &[key, value] : m_entries) {
        const QByteArray utf8 = value.toUtf8().left(0xFFFF);
        bytes.append(char(key.size()));
        bytes.append(key);
        QByteArray length;
        // A length of 40000 is written as the bit pattern of -25536, and the quint16 cast in
        // fromBytes() makes it 40000 again.
        writeInt16(length, 0, qint16(quint16(utf8.size())));
        bytes.append(length);
        bytes.append(utf8);
    }
    return bytes;
}

std::optional<PrinterSettingsBlock> PrinterSettingsBlock::fromBytes(QByteArrayView bytes)
{
    if (bytes.size() < 8 || bytes.first(4) != QByteArrayView(kMagic, 4))
        return std::nullopt;
    const auto version = quint16(readInt16(bytes, 4));
    if (version == 0 || version > Version)
        return std::nullopt;
    const auto count = quint16(readInt16(bytes, 6));
    PrinterSettingsBlock block;
    qsizetype at = 8;
    for (quint16 i = 0; i < count; ++i) {
        if (at + 1 > bytes.size())
            return std::nullopt;
        const qsizetype keyLength = quint8(bytes[at]);
        // The key and the two length bytes after it must both fit: a 4-byte key in the first entry
        // needs 8 + 1 + 4 + 2 = 15 bytes.
        if (at + 1 + keyLength + 2 > bytes.size())
            return std::nullopt;
        const QByteArray key = bytes.sliced(at + 1, keyLength).toByteArray();
        const qsizetype valueLength = quint16(readInt16(bytes, at + 1 + keyLength));
        at += 1 + keyLength + 2;
        if (at + valueLength > bytes.size())
            return std::nullopt;
        // Appended without setValue(), so unknown and repeated keys survive a round trip; value()
        // finds the first of them.
        block.m_entries.append({key, QString::fromUtf8(bytes.sliced(at, valueLength))});
        at += valueLength;
    }
    return block;
}

} // namespace envelopia
