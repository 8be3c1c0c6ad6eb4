#pragma once
// The mail exchangers of a domain from DNS, best first (lowest preference);
// the domain itself when it has none, as mail delivery does; an error for a
// null exchanger ("0 .": the domain accepts no mail). The DNS server
// is the system's unless one is given ("address" or "address:port").
#include <QString>
#include <QStringList>

namespace envelopia {

struct ExchangerLookup {
    QStringList hosts;
    QString error; // set when the lookup itself failed
};

ExchangerLookup mailExchangers(const QString &domain, const QString &dnsServer = {}, int timeoutSeconds = 5);

// The first IPv4 address of a host from the given DNS server; empty when it
// has none. (Without a DNS server of its own the system resolves hosts.)
QString hostAddress(const QString &host, const QString &dnsServer, int timeoutSeconds = 5);

} // namespace envelopia
