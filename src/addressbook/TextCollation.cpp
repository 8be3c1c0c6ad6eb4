#include "addressbook/TextCollation.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace envelopia {
namespace {

// The collator of the current default locale, made again only when that
// locale changes (a test or the user's settings may change it).
struct Collation {
    QLocale locale;
    QCollator collator;
    // The C locale has no collation of its own: its keys are the raw bytes,
    // which put capitals first whatever the case setting says. There the
    // text is case-folded first, so sorting and finding still agree.
    bool foldFirst = false;
};

const Collation &collation()
{
    thread_local Collation current{QLocale(QLocale::C), QCollator(QLocale(QLocale::C)), true};
    thread_local bool made = false;
    const QLocale locale;
    if (!made || current.locale != locale) {
        current.locale = locale;
        current.collator = QCollator(locale);
        current.collator.setCaseSensitivity(Qt::CaseInsensitive);
        current.foldFirst = locale.language() == QLocale::C;
        made = true;
    }
    return current;
}

} // namespace

int compareText(const QString &a, const QString &b)
{
    const Collation &c = collation();
    return c.foldFirst ? c.collator.compare(a.toCaseFolded(), b.toCaseFolded()) : c.collator.compare(a, b);
}

std::vector<QCollatorSortKey> collationKeys(qsizetype count, const std::function<QString(qsizetype)> &text)
{
    const Collation &c = collation();
    std::vector<QCollatorSortKey> keys;
    keys.reserve(std::size_t(std::max<qsizetype>(count, 0)));
    for (qsizetype i = 0; i < count; ++i)
        keys.push_back(c.collator.sortKey(c.foldFirst ? text(i).toCaseFolded() : text(i)));
    return keys;
}

} // namespace envelopia
