/*
 * Asks DNS which hosts take a domain's mail, and for a host's IPv4 address, through the system's
 * resolver library. Both lookups open a resolver state of their own with openResolver, send one
 * query, close the state and then work from the raw answer. Nothing is kept between calls, and a
 * call blocks its thread until the answer or the timeout.
 */
#include "letterwriter/MailExchangers.h"

#include <QHostAddress>
#include <algorithm>
#include <arpa/inet.h>
#include <netdb.h>
#include <arpa/nameser.h>
#include <netinet/in.h>
#include <resolv.h>
#include <vector>

namespace envelopia {

namespace {

// A resolver asking `dnsServer` ("address" or "address:port"), or the
// system's servers when it is empty. False, with the reason, when it cannot.
bool openResolver(struct __res_state &state, const QString &dnsServer, int timeoutSeconds, QString *error)
{
    // Once this succeeds the state must be closed: openResolver does so itself when it fails
    // further down, otherwise its caller does.
    if (res_ninit(&state) != 0) {
        *error = QStringLiteral("the resolver cannot be started");
        return false;
    }
    // The wait is split over two tries: a timeout of 5 gives 5 / 2 = 2 seconds for each, and never
    // less than 1.
    state.retrans = std::max(1, timeoutSeconds / 2);
    state.retry = 2;
    if (dnsServer.isEmpty())
        return true;
    const qsizetype colon = dnsServer.lastIndexOf(u':');
    const QString address = colon > 0 ? dnsServer.left(colon) : dnsServer;
    const int port = colon > 0 ? dnsServer.mid(colon + 1).toInt() : 53;
    const QHostAddress host(address);
    if (host.protocol() != QAbstractSocket::IPv4Protocol || port <= 0 || port > 65535) {
        res_nclose(&state);
        *error = QStringLiteral("the DNS server %1 is not an IPv4 address and port").arg(dnsServer);
        return false;
    }
    // The given server replaces the system's list. Port and address go in network byte order,
    // while toIPv4Address returns host order.
    state.nscount = 1;
    state.nsaddr_list[0].sin_family = AF_INET;
    state.nsaddr_list[0].sin_port = htons(quint16(port));
    state.nsaddr_list[0].sin_addr.s_addr = htonl(host.toIPv4Address());
    return true;
}

} // namespace

QString hostAddress(const QString &host, const QString &dnsServer, int timeoutSeconds)
{
    struct __res_state state {};
    QString error;
    if (!openResolver(state, dnsServer, timeoutSeconds, &error))
        return {};
    std::vector<unsigned char> answer(NS_MAXMSG);
    const QByteArray name = host.toUtf8();
    const int length = res_nquery(&state, name.constData(), ns_c_in, ns_t_a, answer.data(), int(answer.size()));
    res_nclose(&state);
    ns_msg message;
    if (length < 0 || ns_initparse(answer.data(), length, &message) != 0)
        return {};
    // The answer can also hold other records, such as an alias, so the first one of type A with
    // exactly four bytes is taken.
    for (int i = 0; i < ns_msg_count(message, ns_s_an); ++i) {
        ns_rr record;
        if (ns_parserr(&message, ns_s_an, i, &record) == 0 && ns_rr_type(record) == ns_t_a && ns_rr_rdlen(record) == 4) {
            const unsigned char *a = ns_rr_rdata(record);
            return QStringLiteral("%1.%2.%3.%4").arg(a[0]).arg(a[1]).arg(a[2]).arg(a[3]);
        }
    }
    return {};
}

ExchangerLookup mailExchangers(const QString &domain, const QString &dnsServer, int timeoutSeconds)
{
    ExchangerLookup result;
    struct __res_state state {};
    if (!openResolver(state, dnsServer, timeoutSeconds, &result.error))
        return result;
    std::vector<unsigned char> answer(NS_MAXMSG);
    const QByteArray name = domain.toUtf8();
    const int length = res_nquery(&state, name.constData(), ns_c_in, ns_t_mx, answer.data(), int(answer.size()));
    if (length < 0) {
        // The failure code lives in the resolver state, so it is read before the state is closed.
        const int failure = state.res_h_errno;
        res_nclose(&state);
        if (failure == HOST_NOT_FOUND) {
            result.error = QStringLiteral("the domain %1 does not exist").arg(domain);
            return result;
        }
        if (failure == NO_DATA) {
            result.hosts << domain; // no exchanger: the domain takes its own mail
            return result;
        }
        result.error = QStringLiteral("no answer from DNS for %1").arg(domain);
        return result;
    }
    ns_msg message;
    std::vector<std::pair<int, QString>> found;
    if (ns_initparse(answer.data(), length, &message) == 0) {
        for (int i = 0; i < ns_msg_count(message, ns_s_an); ++i) {
            ns_rr record;
            // Two bytes of preference and at least one of name make 3, the shortest record that
            // can be read here.
            if (ns_parserr(&message, ns_s_an, i, &record) != 0 || ns_rr_type(record) != ns_t_mx
                || ns_rr_rdlen(record) < 3)
                continue;
            const int preference = ns_get16(ns_rr_rdata(record));
            char host[NS_MAXDNAME];
            // Names in an answer may be compressed into references to earlier bytes, so expanding
            // one needs the bounds of the whole message.
            if (dn_expand(ns_msg_base(message), ns_msg_end(message), ns_rr_rdata(record) + 2, host, sizeof host) < 0)
                continue;
            found.emplace_back(preference, QString::fromUtf8(host));
        }
    }
    res_nclose(&state);
    // A null exchanger ("0 .") says the domain takes no mail at all.
    if (std::any_of(found.begin(), found.end(), [](const auto &mx) { return mx.second.isEmpty() || mx.second == u'.'; })) {
        result.error = QStringLiteral("the domain %1 accepts no mail").arg(domain);
        return result;
    }
    // Stable, so exchangers of equal preference keep the order of the answer: 20 b, 10 a, 20 c
    // becomes a, b, c.
    std::stable_sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[preference, host] : found)
        result.hosts << host;
    // An answer without a usable exchanger is treated like NO_DATA, so a result without an error
    // holds at least one host.
    if (result.hosts.isEmpty())
        result.hosts << domain;
    return result;
}

} // namespace envelopia
