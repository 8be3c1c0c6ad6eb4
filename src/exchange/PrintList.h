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

struct TPrintObj {
    static constexpr int LineCount = 6;
    static constexpr int LineCapacity = 75;
    static constexpr int CopiedLineLength = 40;

    std::array<QString, LineCount> lines;

    // Lines 1 to 5 of a book entry.
    static TPrintObj fromAddress(const AddressRecord &entry);
    // The address text: the non-empty lines in order.
    QStringList addressText() const;
};

class TPrintList : public TSortableList<TPrintObj> {
public:
    void add(QString key, const TPrintObj &entry) { TSortableList::add(std::move(key), std::make_unique<TPrintObj>(entry)); }
    const TPrintObj &entry(qsizetype index) const { return *object(index); }
};

} // namespace envelopia
