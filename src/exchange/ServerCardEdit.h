#pragma once
// A server's card with an entry's change written into it: only the
// properties the changed part of the entry holds are written anew (the name
// and address: FN, N, ADR, LABEL; the optional fields: TEL, EMAIL, NOTE);
// every other line of the card (PHOTO, BDAY, UID, ORG, X- and unknown
// properties, grouped ones) stays byte for byte as the server holds it.
#include "addressbook/AddressRecord.h"

#include <QByteArray>
#include <QString>

namespace envelopia {

// The card of a new entry, with its own UID.
QByteArray newServerCard(const AddressRecord &entry, const QString &uid, const QString &sender);
// `before`: the entry as read from `stored`; `after`: as the user left it.
QByteArray editedServerCard(const QByteArray &stored, const AddressRecord &before, const AddressRecord &after,
                            const QString &sender);

} // namespace envelopia
