#pragma once
// The return-address file (RETURN.RTN): its name and the entry a new list
// starts with. The list itself is ReturnAddressList.
#include "addressbook/AddressRecord.h"

namespace envelopia {

// The entry a new list starts with.
AddressRecord sampleReturnAddress();

// The shipped return-address file of the data folder.
inline constexpr char kReturnAddressFile[] = "RETURN.RTN";

} // namespace envelopia
