#pragma once
// vCard files (versions 2.1, 3.0 and 4.0) into address-book entries, and a
// book out as vCard 3.0. An entry takes the name (FN, else N), the
// organisation, the postal address's street lines, "locality, region postal
// code" and country (the delivery label when there is no address), fitted
// into five lines of 40 characters; the telephone, fax, e-mail, other
// telephone and note go into the five optional fields in the order of the
// book's default captions (Phone, Fax, Email, Other Phone, Comments). No
// vCard library for Qt 6 is packaged for Debian 12, so the reader and writer
// are the program's own.
#include "addressbook/AddressRecord.h"
#include "exchange/ImportReport.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

class QIODevice;

namespace envelopia {

class TSortList;

struct VCardReading {
    QList<AddressRecord> entries;
    int cards = 0;       // whole cards read, with or without a name
    ImportReport report; // cards left out, lines cut or left out
    QString error;       // why nothing was read; empty when the file was
};

// Reads every whole card of the source from its start to its end, line by
// line (UTF-8 unless a byte-order mark says UTF-16, the text is not UTF-8 or
// a 2.1 property names its CHARSET), and hands each entry to `add` as its
// card ends; the address is composed in its country's order as seen from
// `sender`, the user's country code. A card without a name gives no entry,
// a card cut off or inside another is left out and reported. `entries` is
// left empty.
VCardReading readVCards(QIODevice &source, const QString &sender, const std::function<void(const AddressRecord &)> &add);
// The same over bytes in memory, the entries kept in `entries` (none when
// the file could not be read).
VCardReading readVCards(const QByteArray &bytes, const QString &sender = QStringLiteral("US"));
// Every entry of the list as a vCard 3.0, lines ended by CR LF and folded at
// 75 octets, UTF-8. The address lines go into the address's parts (street,
// locality, region, postcode, country) read by its country's format as seen
// from `sender`, and whole into the label. The book's captions of the
// optional fields say what each holds: a phone, fax or mobile number is
// written as TEL of that type, an e-mail address as EMAIL, notes as NOTE;
// a field whose caption names none of these ("Birthday") goes into the
// NOTE as "caption: text", never into a property it is not.
QByteArray writeVCards(const TSortList &book, const QString &sender = QStringLiteral("US"),
                       const QStringList &captions = {QStringLiteral("Phone"), QStringLiteral("Fax"),
                                                      QStringLiteral("Email"), QStringLiteral("Other Phone"),
                                                      QStringLiteral("Comments")});

} // namespace envelopia
