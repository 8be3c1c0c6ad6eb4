/*
 * Copies book entries into print entries, so that a print job can be picked, ordered and read out
 * as plain address lines without touching the book. Keys tie each print entry to its book entry
 * when picking and removing, while sorting looks only at the first line.
 */
#include "exchange/PrintList.h"

#include "addressbook/LastWordKey.h"
#include "addressbook/SortList.h"
#include "addressbook/TextCollation.h"

namespace envelopia {

TPrintObj TPrintObj::fromAddress(const AddressRecord &entry)
{
    TPrintObj obj;
    // The sixth slot stays empty, and blank lines keep their place.
    for (int i = 0; i < 5; ++i)
        obj.lines[std::size_t(i)] = entry.fields[std::size_t(i)].left(CopiedLineLength);
    return obj;
}

TPrintObj TPrintObj::fromAddressText(const AddressRecord &entry)
{
    TPrintObj obj;
    const QStringList text = entry.addressText();
    for (qsizetype i = 0; i < text.size() && i < LineCount; ++i)
        obj.lines[std::size_t(i)] = text[i].left(CopiedLineLength);
    return obj;
}

QStringList TPrintObj::addressText() const
{
    QStringList text;
    for (const QString &line : lines) {
        if (!line.isEmpty())
            text << line;
    }
    return text;
}

qsizetype TPrintList::indexOfKey(const QString &key) const
{
    for (qsizetype i = 0; i < count(); ++i) {
        if (text(i) == key)
            return i;
    }
    return -1;
}

int TPrintList::addPicked(const TSortList &book, const QStringList &keys)
{
    int added = 0;
    for (const QString &key : keys) {
        // Checked against the growing list, so a key repeated in `keys` is added once: A, B, A on
        // an empty list adds two.
        if (indexOfKey(key) >= 0)
            continue;
        const qsizetype at = book.indexOfKey(key);
        // What was added before the unknown key stays in the list.
        if (at < 0)
            break;
        add(key, TPrintObj::fromAddressText(book.record(at)));
        ++added;
    }
    return added;
}

void TPrintList::addAll(const TSortList &book)
{
    clear();
    for (qsizetype i = 0; i < book.count(); ++i)
        add(book.text(i), TPrintObj::fromAddress(book.record(i)));
}

void TPrintList::removeKeys(const QStringList &keys)
{
    for (const QString &key : keys) {
        // Removes the first entry with this key; a key not in the list is passed over.
        if (const qsizetype at = indexOfKey(key); at >= 0)
            remove(at);
    }
}

QString TPrintList::sortText(qsizetype index) const
{
    const QString &line1 = entry(index).lines[0];
    return sortKey() == SortByLastWord ? lastWordKey(line1, LastWordVariant::PrintList) : line1;
}

int TPrintList::compareEntries(qsizetype a, qsizetype b) const
{
    return compareText(sortText(a), sortText(b));
}

void TPrintList::sortBy(PrintListOrder order)
{
    // Leaves the current order alone; an earlier sort is not undone.
    if (order == PrintListOrder::AsPicked)
        return;
    // The key must be set before sorting, because sortText reads it to choose what is compared.
    setSortKey(order == PrintListOrder::LastWord ? SortByLastWord : SortByLine1);
    sort();
}

QList<QStringList> TPrintList::addresses() const
{
    QList<QStringList> out;
    out.reserve(count());
    // An entry whose lines are all empty still gives an empty list, so positions match the
    // entries.
    for (qsizetype i = 0; i < count(); ++i)
        out.append(entry(i).addressText());
    return out;
}

} // namespace envelopia
