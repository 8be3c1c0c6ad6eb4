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

std::optional<QList<AddressRecord>> readAddressRecords(QByteArrayView bytes)
{
    if (bytes.size() < AddressRecord::ByteSize)
        return std::nullopt;
    if (AddressRecord::read(bytes).fields[0] != QLatin1String(kAddressBookSignature))
        return std::nullopt;
    QList<AddressRecord> records;
    for (qsizetype at = AddressRecord::ByteSize; at + AddressRecord::ByteSize <= bytes.size();
         at += AddressRecord::ByteSize)
        records.append(AddressRecord::read(bytes, at));
    return records;
}

} // namespace envelopia
