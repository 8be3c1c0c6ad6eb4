#include "addressbook/AddressRecord.h"

#include "common/FixedText.h"

namespace envelopia {

AddressRecord AddressRecord::read(QByteArrayView data, qsizetype offset)
{
    AddressRecord record;
    for (int i = 0; i < FieldCount; ++i)
        record.fields[i] = readFixedText(data, offset + i * fixedTextSize(FieldCapacity), FieldCapacity);
    return record;
}

void AddressRecord::write(QByteArray &data, qsizetype offset) const
{
    for (int i = 0; i < FieldCount; ++i)
        writeFixedText(data, offset + i * fixedTextSize(FieldCapacity), FieldCapacity, fields[i]);
}

QStringList AddressRecord::addressText() const
{
    QStringList lines;
    for (int i = 0; i < 5; ++i) {
        if (!fields[i].isEmpty())
            lines << fields[i];
    }
    return lines;
}

} // namespace envelopia
