#pragma once
// Whether the addresses land on their labels, measured with the printer's
// fonts before anything is printed: an address or return address that
// starts off the label, or an address with more lines than fit on a label
// even at the smallest size the print shrinks text to, would waste a sheet.
#include "labels/LabelSettings.h"

#include <QList>
#include <QStringList>

namespace envelopia {

class PrintCanvas;

// One sentence per problem; none when everything fits. `unitMode` is the
// program's unit (0 inches, 1 millimetres) for the lengths named. The
// canvas's font is left as it was.
QStringList labelFitProblems(PrintCanvas &canvas, const TLabelSettings &record, const QList<QStringList> &addresses,
                             const QStringList &returnLines, int unitMode);

} // namespace envelopia
