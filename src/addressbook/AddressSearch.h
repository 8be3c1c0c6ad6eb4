#pragma once
// Finds the entries whose address lines contain a text.
#include "addressbook/SortList.h"

namespace envelopia {

// The search text as compared: upper case for the letters a to z only,
// unless the search is case sensitive.
QString searchTextAsCompared(const QString &text, bool caseSensitive);

// Indexes of the entries, in list order, with Line 1 to Line 5 holding the
// text (the optional fields are not searched); each entry once. Unless the
// search is case sensitive, case and accents do not count: "lodz" finds
// "Łódź", "dvorak" finds "Dvořák", "παπα" finds "Παπαδόπουλος".
QList<qsizetype> searchAddresses(const TSortList &list, const QString &text, bool caseSensitive);

// Whether `text` begins with `typed`, case and accents not counting as in
// the search ("luk" begins "Łukasz"): what typing in a list jumps by.
bool beginsWithTyped(QStringView text, QStringView typed);

} // namespace envelopia
