#pragma once
// Little-endian readers and writers for the stored records. Reads past the
// end of a buffer give zero instead of touching memory outside it, so that a
// short or damaged file can never make a reader run off its buffer.
#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

namespace envelopia {

quint8 readUInt8(QByteArrayView data, qsizetype offset);
qint16 readInt16(QByteArrayView data, qsizetype offset);
qint32 readInt32(QByteArrayView data, qsizetype offset);
float readFloat32(QByteArrayView data, qsizetype offset);

// Writers grow the buffer with zero bytes when it is too short.
void writeUInt8(QByteArray &data, qsizetype offset, quint8 value);
void writeInt16(QByteArray &data, qsizetype offset, qint16 value);
void writeInt32(QByteArray &data, qsizetype offset, qint32 value);
void writeFloat32(QByteArray &data, qsizetype offset, float value);

} // namespace envelopia
