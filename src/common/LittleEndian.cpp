/*
 * Moves numbers between byte buffers and host values. The typed functions all go through readRaw
 * or writeRaw, which hold the bounds handling and the byte order in one place.
 */
#include "common/LittleEndian.h"

#include <bit>
#include <cstring>
#include <QtEndian>

namespace envelopia {
namespace {

template <typename T>
T readRaw(QByteArrayView data, qsizetype offset)
{
    // A value that is only partly inside the buffer also reads as zero: a 32-bit read at offset 6
    // of 8 bytes gives 0, not the two bytes present.
    if (offset < 0 || offset + qsizetype(sizeof(T)) > data.size())
        return T{};
    return qFromLittleEndian<T>(data.data() + offset);
}

template <typename T>
void writeRaw(QByteArray &data, qsizetype offset, T value)
{
    // Negative offsets are the caller's to avoid; the assertion is compiled out of release builds.
    Q_ASSERT(offset >= 0);
    const qsizetype end = offset + qsizetype(sizeof(T));
    // Writing 16 bits at offset 34 of an empty buffer makes it 36 bytes long.
    if (data.size() < end)
        data.append(end - data.size(), '\0');
    qToLittleEndian<T>(value, data.data() + offset);
}

} // namespace

quint8 readUInt8(QByteArrayView data, qsizetype offset) { return readRaw<quint8>(data, offset); }
qint16 readInt16(QByteArrayView data, qsizetype offset) { return readRaw<qint16>(data, offset); }
qint32 readInt32(QByteArrayView data, qsizetype offset) { return readRaw<qint32>(data, offset); }

float readFloat32(QByteArrayView data, qsizetype offset)
{
    // Carries the bit pattern over unchanged; a cast would convert the number instead.
    return std::bit_cast<float>(readRaw<quint32>(data, offset));
}

void writeUInt8(QByteArray &data, qsizetype offset, quint8 value) { writeRaw(data, offset, value); }
void writeInt16(QByteArray &data, qsizetype offset, qint16 value) { writeRaw(data, offset, value); }
void writeInt32(QByteArray &data, qsizetype offset, qint32 value) { writeRaw(data, offset, value); }

void writeFloat32(QByteArray &data, qsizetype offset, float value)
{
    writeRaw(data, offset, std::bit_cast<quint32>(value));
}

} // namespace envelopia
