/*
 * Sets three address lines of a default record; the first doubles as the name ReturnAddressList
 * looks up.
 */
#include "addressbook/ReturnAddresses.h"

namespace envelopia {

AddressRecord sampleReturnAddress()
{
    AddressRecord sample;
    sample.fields[0] = QStringLiteral("Sample Return Address");
    sample.fields[1] = QStringLiteral("500 Broadway");
    sample.fields[2] = QStringLiteral("AnyTown, USA  99000");
    return sample;
}

} // namespace envelopia
