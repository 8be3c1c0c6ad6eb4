/*
 * Moves an entry's fields between memory and adjacent slots of equal width, and answers questions
 * about their texts.
 */
#include "addressbook/AddressRecord.h"

#include "common/Cp1252.h"

#include <algorithm>

namespace envelopia {

AddressRecord AddressRecord::read(QByteArrayView data, qsizetype offset, TextForm form)
{
    AddressRecord record;
    // The slot width depends on the form: for a record at byte 410, field 3 starts at 410 + 3 * 41
    // = 533 in Windows-1252.
    for (int i = 0; i < FieldCount; ++i)
        record.fields[i] = readFixedText(data, offset + i * fixedTextSize(FieldCapacity, form), FieldCapacity, form);
    return record;
}

void AddressRecord::write(QByteArray &data, qsizetype offset, TextForm form) const
{
    for (int i = 0; i < FieldCount; ++i)
        writeFixedText(data, offset + i * fixedTextSize(FieldCapacity, form), FieldCapacity, fields[i], form);
}

bool AddressRecord::fitsCp1252() const
{
    // The namespace is needed, since the member of the same name hides the free function.
    return std::all_of(fields.begin(), fields.end(), [](const QString &field) { return envelopia::fitsCp1252(field); });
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
