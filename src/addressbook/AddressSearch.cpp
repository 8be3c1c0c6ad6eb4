#include "addressbook/AddressSearch.h"

#include "common/AddressText.h"

#include <array>

namespace envelopia {
namespace {

// Each UTF-16 unit folded for a search that ignores case and accents: the
// letter without its marks ("é", "ř", "ά" to "e", "r", "α"), then case
// folded. Letters that are no base letter with a mark but are searched as
// one (Polish "ł", Danish "ø") are listed. One unit gives one unit, so a
// line is compared in place.
char16_t unfolded(char16_t c)
{
    switch (c) {
    case u'ł': case u'Ł': return u'l';
    case u'ø': case u'Ø': return u'o';
    case u'đ': case u'Đ': return u'd';
    case u'ħ': case u'Ħ': return u'h';
    case u'ı': return u'i';
    default: break;
    }
    QChar base(c);
    while (base.decompositionTag() == QChar::Canonical) {
        const QString parts = base.decomposition();
        if (parts.isEmpty() || parts[0].isSurrogate())
            break;
        base = parts[0];
    }
    return base.toCaseFolded().unicode();
}

const std::array<char16_t, 65536> &foldTable()
{
    static const std::array<char16_t, 65536> table = [] {
        std::array<char16_t, 65536> t{};
        for (std::size_t c = 0; c < t.size(); ++c)
            t[c] = QChar::isSurrogate(char32_t(c)) ? char16_t(c) : unfolded(char16_t(c));
        return t;
    }();
    return table;
}

inline char16_t foldForSearch(char16_t c)
{
    return foldTable()[c];
}

// Whether `line`, folded as the search text is, holds `needle`; compares
// in place so a large book is searched without a copy of every line. The
// table is passed in so the loops look it up once.
bool containsFolded(QStringView line, QStringView needle, const std::array<char16_t, 65536> &fold)
{
    const qsizetype last = line.size() - needle.size();
    const char16_t first = needle[0].unicode();
    const char16_t *units = line.utf16();
    for (qsizetype start = 0; start <= last; ++start) {
        if (fold[units[start]] != first)
            continue;
        qsizetype i = 1;
        while (i < needle.size() && fold[units[start + i]] == needle[i].unicode())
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
    QString needle = text;
    if (!caseSensitive) {
        for (QChar &c : needle)
            c = QChar(foldForSearch(c.unicode()));
    }
    QList<qsizetype> found;
    if (needle.isEmpty())
        return found;
    const auto &fold = foldTable();
    for (qsizetype i = 0; i < list.count(); ++i) {
        const AddressRecord &r = list.record(i);
        for (int line = 0; line < 5; ++line) {
            const QString &field = r.fields[line];
            if (caseSensitive ? field.contains(needle) : containsFolded(field, needle, fold)) {
                found.append(i);
                break;
            }
        }
    }
    return found;
}

bool beginsWithTyped(QStringView text, QStringView typed)
{
    if (typed.size() > text.size())
        return false;
    const auto &fold = foldTable();
    for (qsizetype i = 0; i < typed.size(); ++i) {
        if (fold[text[i].unicode()] != fold[typed[i].unicode()])
            return false;
    }
    return true;
}

} // namespace envelopia
