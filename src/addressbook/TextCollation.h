#pragma once
// The one text comparison of the address lists: the user's locale,
// without regard to letter case. Sorting, finding and the list controls
// all use it, so they always agree.
#include <QCollatorSortKey>
#include <QString>

namespace envelopia {

int compareText(const QString &a, const QString &b);
// A key that compares as compareText does, cheaper when one text is
// compared many times (sorting).
QCollatorSortKey collationKey(const QString &text);

} // namespace envelopia
