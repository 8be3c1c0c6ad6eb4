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
#include "common/PostalAddress.h"
#include "exchange/ImportReport.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <optional>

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
// Where the entry a card gives came from, so an edit of the entry can be
// written back into the very property (and part) each line and field was
// read from. Properties are named by their name and their ordinal among the
// card's properties of that name (the second TEL is {"TEL", 1}); -1: none.
struct CardOrigin {
    struct Source {
        QByteArray property;
        int ordinal = -1;
    };
    std::optional<AddressRecord> entry; // none for a card without a name
    int fn = -1, n = -1, org = -1, adr = -1, label = -1;
    std::array<Source, 5> misc; // the optional fields' properties
    // The address as read: the first line's name, the organisation (when it
    // is not the first line), the ADR's streets and parts.
    PostalAddress address;
    bool composed = false; // the lines were composed from the ADR, not the label
};

// The first whole card of `card` with its entry's origin; nothing for a
// card without a name or no card.
std::optional<CardOrigin> readCardOrigin(const QByteArray &card, const QString &sender);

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
