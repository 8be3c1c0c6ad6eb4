#pragma once
// Address files in LDIF (RFC 2849), as desktop mail programs export their
// address books: records of "attribute: value" lines (":: " base64, a line
// starting with a blank continues the one before, "#" notes), one record a
// person, blank lines between. The name (cn, else givenName and sn), the
// organisation (o), a postal address (the work attributes street, l, st,
// postalCode, c, else the home ones) and phone, fax, mail, mobile and
// description become an entry.
#include "addressbook/AddressRecord.h"
#include "exchange/ImportReport.h"

#include <QByteArray>
#include <QList>

namespace envelopia {

struct LdifReading {
    QList<AddressRecord> entries;
    int records = 0;     // records read, with or without a name
    ImportReport report; // what was cut or left out
};

// The address is composed in its country's order as seen from `sender`,
// the user's country code.
LdifReading readLdif(const QByteArray &bytes, const QString &sender = QStringLiteral("US"));
// True when the text starts as LDIF does ("version:" or "dn:", after notes
// and blank lines).
bool startsAsLdif(QByteArrayView head);

} // namespace envelopia
