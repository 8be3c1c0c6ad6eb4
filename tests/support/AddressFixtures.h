#pragma once
#include "addressbook/AddressRecord.h"

#include <initializer_list>

namespace envelopia::test {

// An address entry from its fields in order (Line 1 first).
inline AddressRecord entry(std::initializer_list<const char *> fields)
{
    AddressRecord r;
    int i = 0;
    for (const char *field : fields)
        r.fields[i++] = QString::fromUtf8(field);
    return r;
}

} // namespace envelopia::test
