/*
 * Gives the address list its numbered keys, its lookups and the comparison behind its sort orders.
 * For a sort, prepareSort() fills m_sortKeys, compareEntries() reads them and finishSort() empties
 * them again.
 */
#include "addressbook/SortList.h"

#include "addressbook/LastWordKey.h"

namespace envelopia {

QString TSortList::field(qsizetype index, int slot) const
{
    if (index < 0 || index >= count() || slot < 0 || slot >= AddressRecord::FieldCount)
        return {};
    return record(index).fields[slot];
}

TAddressObj &TSortList::append(const AddressRecord &entry)
{
    // The explicit copy selects the overload that moves; passing `entry` itself would call this
    // one again.
    return append(AddressRecord(entry));
}

TAddressObj &TSortList::append(AddressRecord &&entry)
{
    add(nextKey(), std::make_unique<TAddressObj>(TAddressObj{std::move(entry)}));
    return *object(count() - 1);
}

qsizetype TSortList::indexOfKey(const QString &key) const
{
    for (qsizetype i = 0; i < count(); ++i) {
        if (text(i) == key)
            return i;
    }
    return -1;
}

QString TSortList::sortText(qsizetype index) const
{
    switch (sortKey()) {
    case SortByLine1: case SortByLine2: case SortByLine3: case SortByLine4:
        // SortByLine3 gives 3 - 1 = 2, the index of the third line.
        return record(index).fields[sortKey() - SortByLine1];
    case SortByLastWord: return lastWordKey(record(index).fields[0]);
    default: return text(index);
    }
}

int TSortList::compareEntries(qsizetype a, qsizetype b) const
{
    // Without prepared keys the two texts are built and compared on the spot.
    if (!m_sortKeys.empty())
        return m_sortKeys.compare(a, b);
    return compareText(sortText(a), sortText(b));
}

void TSortList::prepareSort()
{
    // Each entry's collation key is made once instead of at every comparison.
    m_sortKeys = CollationKeys(count(), [this](qsizetype i) { return sortText(i); });
}

void TSortList::finishSort()
{
    // The keys go by position, so once entries have moved or changed, old keys would stand for the
    // wrong texts.
    m_sortKeys = CollationKeys();
}

} // namespace envelopia
