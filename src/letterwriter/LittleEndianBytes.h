#pragma once
// Little-endian numbers read from a metafile's bytes, every read checked
// against the end: a value past it reads as zero, so a damaged file draws
// less, never out of bounds.
#include <QByteArray>
#include <QColor>

namespace envelopia {

class LittleEndianBytes {
public:
    explicit LittleEndianBytes(const QByteArray &data) : m_data(data) {}
    bool has(qsizetype at, qsizetype count) const { return at >= 0 && count >= 0 && at + count <= m_data.size(); }
    uchar byte(qsizetype at) const { return has(at, 1) ? uchar(m_data[at]) : 0; }
    quint16 u16(qsizetype at) const { return has(at, 2) ? quint16(byte(at) | byte(at + 1) << 8) : 0; }
    qint16 s16(qsizetype at) const { return qint16(u16(at)); }
    quint32 u32(qsizetype at) const { return has(at, 4) ? quint32(u16(at)) | quint32(u16(at + 2)) << 16 : 0; }
    qint32 s32(qsizetype at) const { return qint32(u32(at)); }
    // A colour stored red, green, blue.
    QColor colour(qsizetype at) const { return QColor(byte(at), byte(at + 1), byte(at + 2)); }
    QByteArray slice(qsizetype at, qsizetype count) const { return has(at, count) ? m_data.mid(at, count) : QByteArray(); }

private:
    const QByteArray &m_data;
};

} // namespace envelopia
