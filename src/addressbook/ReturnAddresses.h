#pragma once
// The return-address list (RETURN.RTN) as the envelope print path needs it.
#include "addressbook/AddressRecord.h"

namespace envelopia {

// The entry a slot's return-address name picks: the first whose first line
// equals it exactly, otherwise the last entry; empty for an empty list.
QStringList returnAddressLines(const QList<AddressRecord> &list, const QString &name);

// The entry a new list starts with.
AddressRecord sampleReturnAddress();

// The shipped return-address file of the data folder.
inline constexpr char kReturnAddressFile[] = "RETURN.RTN";


} // namespace envelopia
