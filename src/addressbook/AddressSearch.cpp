#include "addressbook/AddressSearch.h"

#include "common/AddressText.h"

namespace envelopia {
namespace {

inline char16_t foldAscii(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
}

// Whether `line`, folded as the search text is, holds `needle`; compares
// in place so a large book is searched without a copy of every line.
bool containsFolded(QStringView line, QStringView needle, bool caseSensitive)
{
    if (caseSensitive)
        return line.contains(needle);
    const qsizetype last = line.size() - needle.size();
    for (qsizetype start = 0; start <= last; ++start) {
        qsizetype i = 0;
        while (i < needle.size() && foldAscii(line[start + i].unicode()) == needle[i].unicode())
            ++i;
        if (i == needle.size())
            return true;
    }
    return false;
}

} // namespace

QString searchTextAsCompared(const QString &text, bool caseSensitive)
{
    return caseSensitive ? text : upperAsciiLetters(text);
}

QList<qsizetype> searchAddresses(const TSortList &list, const QString &text, bool caseSensitive)
{
    const QString needle = searchTextAsCompared(text, caseSensitive);
    QList<qsizetype> found;
    if (needle.isEmpty())
        return found;
    for (qsizetype i = 0; i < list.count(); ++i) {
        const AddressRecord &r = list.record(i);
        for (int line = 0; line < 5; ++line) {
            if (containsFolded(r.fields[line], needle, caseSensitive)) {
                found.append(i);
                break;
            }
        }
    }
    return found;
}

} // namespace envelopia
