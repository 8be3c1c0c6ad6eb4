#pragma once
// The one text comparison of the address lists: the user's locale,
// without regard to letter case (or accents' case), by the Unicode
// collation of ICU. Sorting, finding and the list controls all use it, so
// they always agree.
#include <QString>

#include <functional>
#include <vector>

namespace envelopia {

int compareText(const QString &a, const QString &b);

// Sort keys of many texts that order them as compareText does, made with
// one look at the locale and kept in one block: two keys compare as bytes,
// most often by their first eight alone, without a look at the rest.
class CollationKeys {
public:
    CollationKeys() = default;
    // The keys of `count` texts, `text(i)` each.
    CollationKeys(qsizetype count, const std::function<QString(qsizetype)> &text);

    bool empty() const { return m_heads.empty(); }
    int compare(qsizetype a, qsizetype b) const
    {
        const quint64 headA = m_heads[std::size_t(a)];
        const quint64 headB = m_heads[std::size_t(b)];
        if (headA != headB)
            return headA < headB ? -1 : 1;
        return compareTails(a, b);
    }

private:
    int compareTails(qsizetype a, qsizetype b) const;

    // A key's first eight bytes as a big-endian number (zeros past its end),
    // so that numbers order as the bytes do.
    std::vector<quint64> m_heads;
    // Where each key's bytes past the first eight start in m_tails, and
    // where the last one ends; keys end with a zero byte, as ICU's do.
    std::vector<quint32> m_tailStarts;
    std::vector<char> m_tails;
};

} // namespace envelopia
