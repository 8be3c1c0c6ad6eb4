#pragma once
// A WebDAV multi-status answer (RFC 4918 13) as a contacts server sends it
// to PROPFIND and to the address-book reports (RFC 6352, RFC 6578): one
// entry per resource with its address, tag, kind, status and card.
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace envelopia {

struct DavReply;

struct DavResource {
    QString href;        // as the server wrote it (a path, most often)
    QString etag;        // the entity tag, quotes included
    int status = 0;      // of the properties asked for (404: the resource is gone)
    bool collection = false;
    bool addressBook = false;
    QString displayName;
    QString principal; // current-user-principal's address
    QString homeSet;   // addressbook-home-set's address
    QByteArray addressData; // the vCard, when asked for
};

struct DavMultistatus {
    QList<DavResource> resources;
    QString syncToken; // of a sync report
};

// A member's address in one form, however a server or an older state wrote
// it: its path percent-encoded as the server sends it ("/anna/B%C3%BCro%20
// Kontakte/ann.vcf", never "/anna/Büro Kontakte/ann.vcf"), so one card is
// never two.
QString canonicalHref(const QString &href);

// Nothing, with the reason in `error`, when the text is no multi-status.
std::optional<DavMultistatus> readDavMultistatus(const QByteArray &xml, QString *error = nullptr);
// A server's reply read as a multi-status; nothing, with the reason in
// `why`, when no answer came, the server refused or sent the request on
// elsewhere, or the answer is no multi-status.
std::optional<DavMultistatus> readDavAnswer(const DavReply &reply, QString &why);

} // namespace envelopia
