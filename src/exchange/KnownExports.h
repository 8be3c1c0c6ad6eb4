#pragma once
// The contact exports users have, recognised by their header rows: a web-mail
// service's contacts CSV, a desktop mail client's CSV, the address-book CSV
// of a desktop mail program, and this program's own export. Each maps to the
// five address lines (name, company, street lines, the place, the country
// when it is not the user's own) and the five optional fields in the order
// of the book's default captions (phone, fax, e-mail, other phone, note).
#include "exchange/ImportMapping.h"


namespace envelopia {

struct KnownExport {
    QString description; // "a web-mail contacts export"
    // The plain field lists the mapping window starts from; the user may
    // change them.
    ImportMapping shown;
    // What the import does while the lists are as shown: the same fields,
    // composed per record (home address when the business one is empty,
    // the lines in the order of the address's country, the country only
    // when foreign).
    ImportMapping mapping;
};

// The export whose header this is, if any. `sender` is the user's country
// code: the addresses are composed as seen from there.
std::optional<KnownExport> recogniseExport(const QStringList &header, const QString &sender);

} // namespace envelopia
