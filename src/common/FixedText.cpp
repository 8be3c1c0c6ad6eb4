#include "common/FixedText.h"

#include "common/Cp1252.h"
#include "common/LittleEndian.h"

#include <algorithm>

namespace envelopia {

QString readFixedText(QByteArrayView record, qsizetype offset, int capacity)
{
    if (offset < 0 || offset >= record.size())
        return {};
    qsizetype length = std::min<qsizetype>(readUInt8(record, offset), capacity);
    length = std::min(length, record.size() - offset - 1);
    return fromCp1252(record.sliced(offset + 1, length));
}

void writeFixedText(QByteArray &record, qsizetype offset, int capacity, const QString &text)
{
    const QByteArray bytes = toCp1252(text).left(capacity);
    const qsizetype end = offset + fixedTextSize(capacity);
    if (record.size() < end)
        record.append(end - record.size(), '\0');
    writeUInt8(record, offset, quint8(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), record.begin() + offset + 1);
    std::fill(record.begin() + offset + 1 + bytes.size(), record.begin() + end, '\0');
}

} // namespace envelopia
