#pragma once
// The print list: addresses picked for printing envelopes, labels or a
// listing. Each entry holds up to six lines (five are ever filled, cut to
// 40 characters) and is keyed by the entry key of the book entry it came
// from, or by its first line where the label window says so.
#include "addressbook/AddressRecord.h"
#include "addressbook/SortableList.h"

#include <QStringList>
#include <array>

namespace envelopia {

class TSortList;

struct TPrintObj {
    static constexpr int LineCount = 6;
    static constexpr int LineCapacity = 75;
    static constexpr int CopiedLineLength = 40;

    std::array<QString, LineCount> lines;

    // Lines 1 to 5 of a book entry slot by slot, empty lines kept.
    static TPrintObj fromAddress(const AddressRecord &entry);
    // The entry's address text packed into the first slots, empty lines
    // left out.
    static TPrintObj fromAddressText(const AddressRecord &entry);
    // The address text: the non-empty lines in order.
    QStringList addressText() const;
};

// How a print job is ordered before it prints.
enum class PrintListOrder { AsPicked, FirstLine, LastWord };

class TPrintList : public TSortableList<TPrintObj> {
public:
    void add(QString key, const TPrintObj &entry) { TSortableList::add(std::move(key), std::make_unique<TPrintObj>(entry)); }
    const TPrintObj &entry(qsizetype index) const { return *object(index); }
    qsizetype indexOfKey(const QString &key) const;

    // Adds the book entries of `keys`, in order, that are not yet in the list
    // (their address text packed); stops at the first key the book does not
    // hold. Returns how many were added.
    int addPicked(const TSortList &book, const QStringList &keys);
    // Replaces the list by every book entry, line for line.
    void addAll(const TSortList &book);
    // Removes the entries of `keys`.
    void removeKeys(const QStringList &keys);
    // Sorts by Line 1 or by the print-list last-word key of Line 1.
    void sortBy(PrintListOrder order);
    // Every entry's address text, in the list's order.
    QList<QStringList> addresses() const;

protected:
    int compareEntries(qsizetype a, qsizetype b) const override;

private:
    QString sortText(qsizetype index) const;
};

} // namespace envelopia
