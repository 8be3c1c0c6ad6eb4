#pragma once
// An address's lines composed from its parts in the order its country
// writes them, as seen from the sender's country, and lines split back into
// parts. The addressee's name comes first and the organisation next, as
// the book keeps them; the parts below follow the destination's format
// (its Latin one when the address is written in Latin letters). A domestic
// address keeps the case it was written in and has no country line; a
// foreign one has the parts its country's post writes in capitals in
// capitals and ends in the country's name in capitals.
#include <QString>
#include <QStringList>

namespace envelopia {

struct PostalAddress {
    QString name;
    QString organisation;
    QStringList streets;
    QString dependentLocality;
    QString locality;
    QString region;
    QString postcode;
    QString sortingCode;
    QString country; // as written; empty for the sender's own

    bool operator==(const PostalAddress &) const = default;
};

struct ComposedAddress {
    QStringList lines;
    // Set when the lines had to be made fewer to fit: the street lines were
    // joined into one, the organisation was left out.
    bool streetsJoined = false;
    bool organisationLeftOut = false;
};

// `sender` is the sender's country code ("US"); `maxLines` the lines the
// address may take: the street lines are joined first, then the
// organisation left out; the country line is always kept.
ComposedAddress composeAddress(const PostalAddress &address, const QString &sender, int maxLines = 5);
// The parts of an address's lines, the name on the first: a last line that
// names a country is the country; the place lines at the foot are read by
// the destination's format; what is between is the street.
PostalAddress splitAddress(const QStringList &lines, const QString &sender);
// The destination's country code: the sender's for an address without a
// country, empty for a country the table does not know.
QString destinationOf(const PostalAddress &address, const QString &sender);

} // namespace envelopia
