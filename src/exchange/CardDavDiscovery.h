#pragma once
// The address books a user has on a contacts server, found from the
// server's address alone (RFC 6764 and RFC 6352 7.1): its /.well-known
// address, the user's principal, the principal's address-book home, the
// address books in it. An address that is an address book already is
// taken as it is.
#include <QList>
#include <QString>
#include <QUrl>

namespace envelopia {

class DavConnection;

struct FoundAddressBook {
    QUrl url;
    QString name; // the server's display name; the last path part when none
};

struct AddressBookDiscovery {
    QList<FoundAddressBook> books;
    QString error; // why none could be looked for
};

AddressBookDiscovery discoverAddressBooks(const QUrl &server, const DavConnection &connection);

} // namespace envelopia
