#pragma once
// The one text comparison of the address lists: the user's locale,
// without regard to letter case. Sorting, finding and the list controls
// all use it, so they always agree.
#include <QCollatorSortKey>
#include <QString>

#include <functional>
#include <vector>

namespace envelopia {

int compareText(const QString &a, const QString &b);
// Keys that compare as compareText does, cheaper when one text is compared
// many times (sorting): of `count` texts, `text(i)` each, with one look at
// the locale.
std::vector<QCollatorSortKey> collationKeys(qsizetype count, const std::function<QString(qsizetype)> &text);

} // namespace envelopia
