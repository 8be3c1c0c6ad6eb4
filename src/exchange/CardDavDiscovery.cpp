#include "exchange/CardDavDiscovery.h"

#include "exchange/DavConnection.h"
#include "exchange/DavMultistatus.h"

#include <optional>

namespace envelopia {
namespace {

// One body serves every step; each step reads just the properties it needs from the answer.
const QByteArray kWhoAmI = R"(<?xml version="1.0" encoding="utf-8"?>
<d:propfind xmlns:d="DAV:" xmlns:c="urn:ietf:params:xml:ns:carddav"><d:prop><d:current-user-principal/><d:resourcetype/>
<d:displayname/><c:addressbook-home-set/></d:prop></d:propfind>)";

// One PROPFIND: the resources of the multi-status, or why there are none.
std::optional<DavMultistatus> ask(const DavConnection &connection, const QUrl &url, const QByteArray &depth, QUrl *reached,
                                  QString &why)
{
    return readDavAnswer(connection.sendWithinServer("PROPFIND", url, kWhoAmI, {"Depth: " + depth}, reached), why);
}

QString lastPathPart(const QUrl &url)
{
    // "/dav/anna/contacts/" gives "contacts", as empty parts are skipped; a path without parts
    // gives the host.
    const QStringList parts = url.path().split(u'/', Qt::SkipEmptyParts);
    return parts.isEmpty() ? url.host() : parts.last();
}

// Folders of the home looked into for books.
constexpr qsizetype kMostFolders = 50;

} // namespace

AddressBookDiscovery discoverAddressBooks(const QUrl &server, const DavConnection &connection)
{
    AddressBookDiscovery out;
    QString why;
    // The address given may be an address book already.
    QUrl start = server;
    if (start.path().isEmpty())
        start.setPath(QStringLiteral("/"));
    QUrl reached;
    if (start.path() != QLatin1String("/")) {
        if (const auto here = ask(connection, start, "0", &reached, why)) {
            for (const DavResource &r : here->resources) {
                if (r.addressBook) {
                    out.books.append({reached.resolved(QUrl(r.href)), r.displayName.isEmpty() ? lastPathPart(reached) : r.displayName});
                    return out;
                }
            }
        }
    }
    // Else: the well-known address, then the principal and its home.
    QUrl context = start;
    context.setPath(QStringLiteral("/.well-known/carddav"));
    std::optional<DavMultistatus> found = ask(connection, context, "0", &reached, why);
    if (!found) {
        context.setPath(start.path());
        found = ask(connection, context, "0", &reached, why);
    }
    if (!found) {
        out.error = why;
        return out;
    }
    QString principal;
    for (const DavResource &r : found->resources)
        principal = principal.isEmpty() ? r.principal : principal;
    if (principal.isEmpty()) {
        out.error = QStringLiteral("the server names no user principal for this login");
        return out;
    }
    const QUrl principalUrl = reached.resolved(QUrl(principal));
    const std::optional<DavMultistatus> me = ask(connection, principalUrl, "0", &reached, why);
    if (!me) {
        out.error = why;
        return out;
    }
    QString home;
    for (const DavResource &r : me->resources)
        home = home.isEmpty() ? r.homeSet : home;
    if (home.isEmpty()) {
        out.error = QStringLiteral("the server names no address-book home for this user");
        return out;
    }
    const QUrl homeUrl = reached.resolved(QUrl(home));
    const std::optional<DavMultistatus> books = ask(connection, homeUrl, "1", &reached, why);
    if (!books) {
        out.error = why;
        return out;
    }
    // The books in the home, and in folders of the home (a server that
    // keeps shared books in a folder of their own), a level deeper.
    QList<QUrl> folders;
    const QString homePath = reached.path();
    for (const DavResource &r : books->resources) {
        const QUrl url = reached.resolved(QUrl(r.href));
        if (r.addressBook)
            out.books.append({url, r.displayName.isEmpty() ? lastPathPart(url) : r.displayName});
        else if (r.collection && url.path() != homePath && url.path() + u'/' != homePath && folders.size() < kMostFolders)
            folders << url;
    }
    for (const QUrl &folder : std::as_const(folders)) {
        QUrl inner;
        QString ignored;
        const std::optional<DavMultistatus> nested = ask(connection, folder, "1", &inner, ignored);
        if (!nested)
            continue; // a folder this user may not look into holds no book of theirs
        for (const DavResource &r : nested->resources) {
            const QUrl url = inner.resolved(QUrl(r.href));
            if (r.addressBook)
                out.books.append({url, r.displayName.isEmpty() ? lastPathPart(url) : r.displayName});
        }
    }
    return out;
}

} // namespace envelopia
