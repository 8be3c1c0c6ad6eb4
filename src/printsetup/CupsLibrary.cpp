/*
 * Loads the CUPS library on first use and fills a table of function pointers from it. Callers get
 * the table through get() and must check for nullptr before using it.
 */
#include "printsetup/CupsLibrary.h"

#include <QLibrary>

namespace envelopia {
namespace {

// Call is deduced from the field, whose type comes from the CUPS header, so the cast matches the
// declared signature.
template <class Call>
bool resolve(QLibrary &library, const char *name, Call &call)
{
    call = reinterpret_cast<Call>(library.resolve(name));
    return call != nullptr;
}

} // namespace

const CupsLibrary *CupsLibrary::get()
{
    // Initialised once, even with several threads calling; a failed load is remembered too and not
    // tried again.
    static const CupsLibrary *const loaded = []() -> const CupsLibrary * {
        // Kept loaded for the life of the program, as the toolkit keeps it.
        static QLibrary library(QStringLiteral("cups"), 2);
        static CupsLibrary calls;
        if (!library.load())
            return nullptr;
        // Stops at the first missing name; a partly filled table is not handed out.
        const bool all = resolve(library, "cupsGetNamedDest", calls.getNamedDest)
                         && resolve(library, "cupsGetOption", calls.getOption)
                         && resolve(library, "cupsFreeDests", calls.freeDests)
                         && resolve(library, "cupsCopyDestInfo", calls.copyDestInfo)
                         && resolve(library, "cupsFindDestSupported", calls.findDestSupported)
                         && resolve(library, "cupsLocalizeDestValue", calls.localizeDestValue)
                         && resolve(library, "cupsFreeDestInfo", calls.freeDestInfo)
                         && resolve(library, "ippGetCount", calls.getCount)
                         && resolve(library, "ippGetString", calls.getString);
        return all ? &calls : nullptr;
    }();
    return loaded;
}

} // namespace envelopia
