#include "addressbook/TextCollation.h"

#include <QCollator>

namespace envelopia {
namespace {

const QCollator &collator()
{
    thread_local const QCollator instance = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return instance;
}

} // namespace

int compareText(const QString &a, const QString &b)
{
    return collator().compare(a, b);
}

QCollatorSortKey collationKey(const QString &text)
{
    return collator().sortKey(text);
}

} // namespace envelopia
