#include "addressbook/ReturnAddresses.h"

#include "addressbook/AddressBookFile.h"

#include <QFile>

namespace envelopia {

QStringList returnAddressLines(const QList<AddressRecord> &list, const QString &name)
{
    if (list.isEmpty())
        return {};
    const AddressRecord *chosen = &list.last();
    for (const AddressRecord &entry : list) {
        if (entry.fields[0] == name) {
            chosen = &entry;
            break;
        }
    }
    return chosen->addressText();
}

QList<AddressRecord> readReturnList(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return {sampleReturnAddress()};
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return readAddressRecords(file.readAll()).value_or(QList<AddressRecord>{});
}

AddressRecord sampleReturnAddress()
{
    AddressRecord sample;
    sample.fields[0] = QStringLiteral("Sample Return Address");
    sample.fields[1] = QStringLiteral("500 Broadway");
    sample.fields[2] = QStringLiteral("AnyTown, USA  99000");
    return sample;
}

} // namespace envelopia
