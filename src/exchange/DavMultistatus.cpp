/*
 * Turns the XML body of a contacts server's reply into a list of resources, or into a reason in
 * words why there is none. readDavAnswer screens the reply by failure text and HTTP status, then
 * hands the body to readDavMultistatus, which walks the tree with one forward-only reader. That
 * reader is shared by reference with readResponse and, below it, readProp, so every level must
 * leave it at the end of the element it was given. Addresses pass through canonicalHref on the way
 * in, so entries can be compared as strings.
 */
#include "exchange/DavMultistatus.h"

#include <QUrl>

#include "exchange/DavConnection.h"

#include <QXmlStreamReader>

namespace envelopia {
namespace {

// XML reading turns every CR LF into LF; a card's lines end in CR LF (RFC
// 6350), as the server holds them, so they are put back: a card sent back
// keeps its unchanged lines byte for byte.
QByteArray withCardLineEnds(QByteArray card)
{
    // A carriage return written as a character reference survives XML reading; replacing here as
    // well would turn its CR LF into CR CR LF.
    if (card.contains('\r'))
        return card;
    return card.replace('\n', "\r\n");
}

} // namespace

namespace {

const QString kDav = QStringLiteral("DAV:");
const QString kCardDav = QStringLiteral("urn:ietf:params:xml:ns:carddav");

// "HTTP/1.1 404 Not Found" gives 404.
int statusCode(const QString &line)
{
    // Text without a number in second place gives 0, the same value as no status at all.
    return line.section(u' ', 1, 1, QString::SectionSkipEmpty).toInt();
}

// Compares the namespace, not the prefix, so "D:href" and "d:href" both match when bound to DAV:.
bool isDav(const QXmlStreamReader &xml, QLatin1StringView name)
{
    return xml.namespaceUri() == kDav && xml.name() == name;
}

// Expects the reader on the start of a prop element. Each branch must consume its child whole, or
// the loop would step into the child and end at the wrong closing tag.
void readProp(QXmlStreamReader &xml, DavResource &resource)
{
    while (xml.readNextStartElement()) {
        if (isDav(xml, QLatin1StringView("getetag"))) {
            // An element nested inside this text raises a reader error, which makes
            // readDavMultistatus reject the whole answer.
            resource.etag = xml.readElementText().trimmed();
        } else if (isDav(xml, QLatin1StringView("displayname"))) {
            resource.displayName = xml.readElementText().trimmed();
        } else if (isDav(xml, QLatin1StringView("resourcetype"))) {
            while (xml.readNextStartElement()) {
                if (isDav(xml, QLatin1StringView("collection")))
                    resource.collection = true;
                else if (xml.namespaceUri() == kCardDav && xml.name() == QLatin1StringView("addressbook"))
                    resource.addressBook = true;
                xml.skipCurrentElement();
            }
        } else if (isDav(xml, QLatin1StringView("current-user-principal")) ||
                   (xml.namespaceUri() == kCardDav && xml.name() == QLatin1StringView("addressbook-home-set"))) {
            // The branch admits two names in two namespaces, so the namespace alone tells which
            // field to fill. The first non-empty href wins.
            QString &target = xml.namespaceUri() == kDav ? resource.principal : resource.homeSet;
            while (xml.readNextStartElement()) {
                if (isDav(xml, QLatin1StringView("href")) && target.isEmpty())
                    target = xml.readElementText().trimmed();
                else
                    xml.skipCurrentElement();
            }
        } else if (xml.namespaceUri() == kCardDav && xml.name() == QLatin1StringView("address-data")) {
            resource.addressData = withCardLineEnds(xml.readElementText().toUtf8());
        } else {
            xml.skipCurrentElement();
        }
    }
}

DavResource readResponse(QXmlStreamReader &xml)
{
    DavResource resource;
    while (xml.readNextStartElement()) {
        if (isDav(xml, QLatin1StringView("href"))) {
            resource.href = canonicalHref(xml.readElementText().trimmed());
        } else if (isDav(xml, QLatin1StringView("status"))) {
            // A response of its own (a member gone, in a sync report).
            resource.status = statusCode(xml.readElementText());
        } else if (isDav(xml, QLatin1StringView("propstat"))) {
            // Gathered apart because the status may follow the prop element; only then is it known
            // whether the values count.
            DavResource found;
            int status = 0;
            while (xml.readNextStartElement()) {
                if (isDav(xml, QLatin1StringView("prop")))
                    readProp(xml, found);
                else if (isDav(xml, QLatin1StringView("status")))
                    status = statusCode(xml.readElementText());
                else
                    xml.skipCurrentElement();
            }
            // Only the properties the server has are taken.
            if (status == 200) {
                // An empty value does not erase one taken from an earlier propstat.
                resource.etag = found.etag.isEmpty() ? resource.etag : found.etag;
                resource.collection = resource.collection || found.collection;
                resource.addressBook = resource.addressBook || found.addressBook;
                resource.displayName = found.displayName.isEmpty() ? resource.displayName : found.displayName;
                resource.principal = found.principal.isEmpty() ? resource.principal : found.principal;
                resource.homeSet = found.homeSet.isEmpty() ? resource.homeSet : found.homeSet;
                if (!found.addressData.isEmpty())
                    resource.addressData = found.addressData;
            }
            // 200 wins in either order: 404 then 200 gives 200, and 200 then 404 stays 200.
            // Without a 200, the first non-zero status stays.
            if (resource.status == 0 || status == 200)
                resource.status = status;
        } else {
            xml.skipCurrentElement();
        }
    }
    return resource;
}

} // namespace

QString canonicalHref(const QString &href)
{
    // Decoded first, so "%c3%bc", "%C3%BC" and "ü" come to the same.
    const QUrl url = QUrl::fromEncoded(QUrl::fromPercentEncoding(href.toUtf8()).toUtf8(), QUrl::TolerantMode);
    QString out = url.toString(QUrl::FullyEncoded | QUrl::RemoveScheme | QUrl::RemoveAuthority);
    return out.isEmpty() ? href : out;
}

std::optional<DavMultistatus> readDavMultistatus(const QByteArray &text, QString *error)
{
    QXmlStreamReader xml(text);
    DavMultistatus out;
    if (!xml.readNextStartElement() || !isDav(xml, QLatin1StringView("multistatus"))) {
        if (error)
            *error = QStringLiteral("the server's answer is no WebDAV multi-status");
        return std::nullopt;
    }
    while (xml.readNextStartElement()) {
        if (isDav(xml, QLatin1StringView("response")))
            out.resources.append(readResponse(xml));
        else if (isDav(xml, QLatin1StringView("sync-token")))
            out.syncToken = xml.readElementText().trimmed();
        else
            xml.skipCurrentElement();
    }
    // The loop also ends on a reader error, so a body cut off midway must be caught here;
    // otherwise its missing entries would look like resources the server doesn't list.
    if (xml.hasError()) {
        if (error)
            *error = QStringLiteral("the server's answer is not well-formed XML (%1)").arg(xml.errorString());
        return std::nullopt;
    }
    return out;
}

std::optional<DavMultistatus> readDavAnswer(const DavReply &reply, QString &why)
{
    // Tested first, since a reply without an answer has status 0 and would get a status text
    // instead of the real cause.
    if (!reply.failure.isEmpty()) {
        why = reply.failure;
        return std::nullopt;
    }
    if (reply.status >= 300 && reply.status < 400) {
        why = QStringLiteral("the server says the book has moved to %1; sync with that address").arg(reply.location);
        return std::nullopt;
    }
    // Even a plain 200 is refused: only 207 announces a multi-status body.
    if (reply.status != 207) {
        why = davStatusText(reply.status);
        return std::nullopt;
    }
    return readDavMultistatus(reply.body, &why);
}

} // namespace envelopia
