#pragma once
// vCard files (versions 2.1, 3.0 and 4.0) into address-book entries, and a
// book out as vCard 3.0. An entry takes the name (FN, else N), the
// organisation, the postal address's street lines, "locality, region postal
// code" and country, cut to five lines of 40 characters; the telephone, fax,
// e-mail, other telephone and note go into the five optional fields in the
// order of the book's default captions (Phone, Fax, Email, Other Phone,
// Comments). No vCard library for Qt 6 is packaged for Debian 12, so the
// reader and writer are the program's own.
#include "addressbook/AddressRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace envelopia {

class TSortList;

struct VCardReading {
    QList<AddressRecord> entries;
    int cards = 0;        // cards found, with or without a name
    bool unfinished = false; // the file ended inside a card (no END:VCARD)
};

// Reads every card of the file's bytes (UTF-8 unless a 2.1 property names
// its CHARSET); a card without a name gives no entry.
VCardReading readVCards(const QByteArray &bytes);
// Every entry of the list as a vCard 3.0, lines ended by CR LF, UTF-8.
QByteArray writeVCards(const TSortList &book);

} // namespace envelopia
