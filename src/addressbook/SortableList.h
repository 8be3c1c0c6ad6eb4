#pragma once
// TSortableList: entries of a text key and an owned object, kept in the
// order they were added until an explicit sort. The sort is the quicksort
// the program has always used (not stable: equal entries may swap).
#include "addressbook/TextCollation.h"

#include <QString>
#include <memory>
#include <vector>

namespace envelopia {

template <class Object>
class TSortableList {
public:
    struct Entry {
        QString text;
        std::unique_ptr<Object> object;
    };

    TSortableList() = default;
    TSortableList(TSortableList &&) = default;
    TSortableList &operator=(TSortableList &&) = default;
    virtual ~TSortableList() = default;

    qsizetype count() const { return qsizetype(m_entries.size()); }
    const QString &text(qsizetype index) const { return m_entries[std::size_t(index)].text; }
    Object *object(qsizetype index) const { return m_entries[std::size_t(index)].object.get(); }

    void add(QString text, std::unique_ptr<Object> object)
    {
        m_entries.push_back({std::move(text), std::move(object)});
    }
    void remove(qsizetype index) { m_entries.erase(m_entries.begin() + index); }
    void clear() { m_entries.clear(); }
    void replaceObject(qsizetype index, std::unique_ptr<Object> object)
    {
        m_entries[std::size_t(index)].object = std::move(object);
    }

    quint8 sortKey() const { return m_sortKey; }
    // Stored only: the order changes at the next sort.
    void setSortKey(quint8 key) { m_sortKey = key; }
    bool ascending() const { return m_ascending; }
    void setAscending(bool ascending) { m_ascending = ascending; }

    // The first entry whose text equals `text` under the list's comparison.
    qsizetype find(const QString &text) const
    {
        for (qsizetype i = 0; i < count(); ++i) {
            if (compareText(m_entries[std::size_t(i)].text, text) == 0)
                return i;
        }
        return -1;
    }

    // Sorts once by the current sort key, then leaves the list unsorted.
    void sort()
    {
        if (count() < 2)
            return;
        prepareSort();
        quickSort(0, count() - 1);
        finishSort();
    }

protected:
    // The order of two entries under the sort key, before `ascending`.
    virtual int compareEntries(qsizetype a, qsizetype b) const { return compareText(text(a), text(b)); }
    // Lets a list compute per-entry sort data once before sorting; the data
    // must move with the entries through swapEntries.
    virtual void prepareSort() {}
    virtual void finishSort() {}
    virtual void swapEntries(qsizetype a, qsizetype b) { std::swap(m_entries[std::size_t(a)], m_entries[std::size_t(b)]); }

private:
    int compare(qsizetype a, qsizetype b) const
    {
        const int order = compareEntries(a, b);
        return m_ascending ? order : -order;
    }

    void quickSort(qsizetype left, qsizetype right)
    {
        do {
            qsizetype i = left;
            qsizetype j = right;
            qsizetype pivot = (left + right) / 2;
            do {
                while (compare(i, pivot) < 0)
                    ++i;
                while (compare(j, pivot) > 0)
                    --j;
                if (i <= j) {
                    if (i != j)
                        swapEntries(i, j);
                    if (pivot == i)
                        pivot = j;
                    else if (pivot == j)
                        pivot = i;
                    ++i;
                    --j;
                }
            } while (i <= j);
            if (left < j)
                quickSort(left, j);
            left = i;
        } while (left < right);
    }

    std::vector<Entry> m_entries;
    quint8 m_sortKey = 0;
    bool m_ascending = true;
};

} // namespace envelopia
