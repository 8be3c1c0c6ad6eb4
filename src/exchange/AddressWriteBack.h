#pragma once
// An entry's five address lines, edited, taken back to the parts of the
// card they were composed from: a changed line changes only the part (or
// parts) it shows, so a changed street changes that street, a changed place
// line its locality, region and postcode, and the organisation line the
// organisation; nothing else of the address is read again.
#include "common/PostalAddress.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace envelopia {

// The entry's lines for `address` as the vCard reader makes them (composed
// in its country's order as seen from `sender`, fitted to five lines of 40).
QStringList entryLinesOf(const PostalAddress &address, const QString &sender);

// `old`: the parts the card gave; `after`: the five lines as the user left
// them. The new parts; nothing when the lines cannot be told apart into the
// old parts (the caller then reads them as a new address).
std::optional<PostalAddress> editedAddressParts(const PostalAddress &old, const QStringList &after,
                                                const QString &sender);

// Lines typed for an address no card gave (a new entry, or an edit too far
// from the old lines): the first is the name; the organisation is the line
// equal to `knownOrganisation`, else a line under the name without a digit
// followed by one with a digit (a street); the rest is read by the
// destination's format.
PostalAddress partsOfTypedLines(const QStringList &lines, const QString &sender, const QString &knownOrganisation = {});

} // namespace envelopia
