#pragma once
// TSortableList: entries of a text key and an owned object, kept in the
// order they were added until an explicit sort. The sort is the quicksort
// the program has always used, with equal entries kept in their order (a
// book saved twice keeps its same-name entries where they were, so a copy
// of a server's book never ties an entry to another one's card).
#include "addressbook/TextCollation.h"

#include <QString>
#include <algorithm>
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
    // Room for `count` entries in all, so a large book is not moved while it
    // is read.
    void reserve(qsizetype count) { m_entries.reserve(std::size_t(std::max<qsizetype>(count, 0))); }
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
    // The quicksort runs on the entries' positions and the entries move once
    // at the end: the same order as moving them at every exchange, less work.
    void sort()
    {
        if (count() < 2)
            return;
        prepareSort();
        m_order.resize(m_entries.size());
        for (std::size_t i = 0; i < m_order.size(); ++i)
            m_order[i] = qsizetype(i);
        quickSort(0, count() - 1);
        std::vector<Entry> sorted;
        sorted.reserve(m_entries.size());
        for (const qsizetype from : m_order)
            sorted.push_back(std::move(m_entries[std::size_t(from)]));
        m_entries.swap(sorted);
        m_order.clear();
        m_order.shrink_to_fit();
        finishSort();
    }

protected:
    // The order of two entries under the sort key, before `ascending`; while
    // sorting, `a` and `b` are the entries' places before the sort began.
    virtual int compareEntries(qsizetype a, qsizetype b) const { return compareText(text(a), text(b)); }
    // Lets a list compute per-entry sort data once before sorting, by the
    // entries' places then (they do not move until the sort ends).
    virtual void prepareSort() {}
    virtual void finishSort() {}

private:
    // The entries at places a and b of the order being sorted.
    int compare(qsizetype a, qsizetype b) const
    {
        const qsizetype first = m_order[std::size_t(a)];
        const qsizetype second = m_order[std::size_t(b)];
        const int order = compareEntries(first, second);
        if (order != 0)
            return m_ascending ? order : -order;
        return first < second ? -1 : first > second ? 1 : 0;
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
                        std::swap(m_order[std::size_t(i)], m_order[std::size_t(j)]);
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
    std::vector<qsizetype> m_order; // only while sorting
    quint8 m_sortKey = 0;
    bool m_ascending = true;
};

} // namespace envelopia
