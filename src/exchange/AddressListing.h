#pragma once
// The paper listing of a whole address book: each entry's five lines with
// its optional fields and their captions, ruled, never split across pages.
#include "core/FileHelpers.h"

#include <QStringList>
#include <functional>

namespace envelopia {

class PrintCanvas;
class TSortList;

enum class ListingResult { Printed, Cancelled };

// `cancelled` is asked before each entry; a cancelled job is abandoned and
// leaves nothing. A printer failure aborts the job and is thrown.
ListingResult PrintAddressListing(PrintCanvas &canvas, const TSortList &book, const QStringList &captions,
                                  const std::function<bool()> &cancelled = {}, const PumpEvents &pump = {});

} // namespace envelopia
