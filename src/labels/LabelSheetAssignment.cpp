/*
 * Keeps a sheet as a list of print entries and a plan whose slots point into that list by index.
 * Placing an address adds its entry first and then stores the index in one slot or in the empty
 * ones. Clearing resets slots and leaves the entries, so indexes held elsewhere stay valid.
 */
#include "labels/LabelSheetAssignment.h"

#include <cmath>

namespace envelopia {
namespace {

TPrintObj entryFrom(const QStringList &lines, int count, int length)
{
    TPrintObj entry;
    // A box with fewer lines leaves the remaining entry lines at their defaults.
    for (int i = 0; i < count && i < lines.size(); ++i)
        entry.lines[std::size_t(i)] = lines[i].left(length);
    return entry;
}

} // namespace

QString labelShortText(const QString &firstLine, double labelWidth)
{
    // A label 2.625 inches wide gives 7.875, rounded to 8 characters.
    return firstLine.left(int(std::lround(labelWidth * 3)));
}

void LabelSheetAssignment::assign(int n, const QStringList &boxLines, LabelAlignment alignment)
{
    // Checked before the list is touched, so a label number off the sheet adds no entry.
    if (n < 1 || n > m_labels)
        return;
    m_printList.add(boxLines.value(0), entryFrom(boxLines, TPrintObj::LineCount, TPrintObj::LineCapacity));
    m_plan[std::size_t(n - 1)] = {int(m_printList.count() - 1), alignment};
}

QList<int> LabelSheetAssignment::fill(const QStringList &boxLines, LabelAlignment alignment)
{
    // The lines as a single placement copies them: a typed line is never
    // cut shorter on a filled sheet than on one label.
    m_printList.add(boxLines.value(0), entryFrom(boxLines, TPrintObj::LineCount, TPrintObj::LineCapacity));
    const int entry = int(m_printList.count() - 1);
    QList<int> filled;
    for (int n = 1; n <= m_labels; ++n) {
        SheetSlot &slot = m_plan[std::size_t(n - 1)];
        if (slot.entry == -1) {
            slot.entry = entry;
            filled << n;
        }
        // Set outside the test, so labels filled earlier are realigned too.
        slot.alignment = alignment;
    }
    return filled;
}

void LabelSheetAssignment::clearLabel(int n)
{
    if (n >= 1 && n <= m_labels)
        m_plan[std::size_t(n - 1)] = {};
}

void LabelSheetAssignment::clear()
{
    m_plan = {};
}

QList<QStringList> LabelSheetAssignment::addresses() const
{
    QList<QStringList> out;
    // Entries that no slot uses any more are returned as well; skipping them would shift the
    // indexes the plan holds.
    for (qsizetype i = 0; i < m_printList.count(); ++i)
        out << m_printList.entry(i).addressText();
    return out;
}

} // namespace envelopia
