#include "addressbook/ReturnAddresses.h"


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

AddressRecord sampleReturnAddress()
{
    AddressRecord sample;
    sample.fields[0] = QStringLiteral("Sample Return Address");
    sample.fields[1] = QStringLiteral("500 Broadway");
    sample.fields[2] = QStringLiteral("AnyTown, USA  99000");
    return sample;
}

} // namespace envelopia
