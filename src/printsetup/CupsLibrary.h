#pragma once
// The CUPS calls of the printer service, from the CUPS library loaded at
// the first call: a start of the program that asks no queue anything does
// not load CUPS and what it brings (Kerberos, GnuTLS, Avahi). The toolkit's
// own print support loads it the same way when a printer is made.
#include <cups/cups.h>

namespace envelopia {

struct CupsLibrary {
    decltype(&cupsGetNamedDest) getNamedDest = nullptr;
    decltype(&cupsGetOption) getOption = nullptr;
    decltype(&cupsFreeDests) freeDests = nullptr;
    decltype(&cupsCopyDestInfo) copyDestInfo = nullptr;
    decltype(&cupsFindDestSupported) findDestSupported = nullptr;
    decltype(&cupsLocalizeDestValue) localizeDestValue = nullptr;
    decltype(&cupsFreeDestInfo) freeDestInfo = nullptr;
    decltype(&ippGetCount) getCount = nullptr;
    decltype(&ippGetString) getString = nullptr;

    // The library's calls, or nullptr when it cannot be loaded (then the
    // queues' details are unknown, as for a queue CUPS does not know).
    static const CupsLibrary *get();
};

} // namespace envelopia
