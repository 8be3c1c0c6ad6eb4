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

// A line that is wider than its label even in the smallest print: printed,
// it is cut at the label's edge.
struct LabelOverflow {
    qsizetype entry = 0; // index into the addresses
    QString line;
};
// Every such line of `addresses` (the first of each entry), placed as
// `alignment` places them. The canvas's font is left as it was.
QList<LabelOverflow> labelOverflows(PrintCanvas &canvas, const TLabelSettings &record,
                                    const QList<QStringList> &addresses, int alignment = 0);
// "N addresses have a line too wide …", naming the first `named` of them
// by their first line and the line.
QString labelOverflowSentence(const QList<LabelOverflow> &overflows, const QList<QStringList> &addresses,
                              int named = 5);

// One sentence per problem; none when everything fits. `unitMode` is the
// program's unit (0 inches, 1 millimetres) for the lengths named. The
// canvas's font is left as it was.
QStringList labelFitProblems(PrintCanvas &canvas, const TLabelSettings &record, const QList<QStringList> &addresses,
                             const QStringList &returnLines, int unitMode);

} // namespace envelopia
