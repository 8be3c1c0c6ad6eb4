#include "exchange/ServerBook.h"

#include "addressbook/AddressBookFile.h"
#include "common/AtomicFile.h"
#include "common/RegularFile.h"
#include "exchange/DavConnection.h"
#include "exchange/DavMultistatus.h"
#include "exchange/ServerBookPush.h"
#include "exchange/VCard.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTime>
#include <algorithm>

namespace envelopia {
namespace {

constexpr qsizetype kCardsPerRequest = 100;
// Bounds no real book comes near: a server past them is not followed.
constexpr int kMostPages = 1000;
constexpr qsizetype kMostCards = 100000;
constexpr qsizetype kLargestCard = 1024 * 1024;

const QByteArray kListMembers = R"(<?xml version="1.0" encoding="utf-8"?>
<d:propfind xmlns:d="DAV:"><d:prop><d:getetag/><d:resourcetype/></d:prop></d:propfind>)";

QByteArray multiget(const QStringList &hrefs)
{
    QByteArray body = R"(<?xml version="1.0" encoding="utf-8"?>
<c:addressbook-multiget xmlns:d="DAV:" xmlns:c="urn:ietf:params:xml:ns:carddav"><d:prop><d:getetag/><c:address-data/></d:prop>)";
    for (const QString &href : hrefs)
        body += "<d:href>" + href.toHtmlEscaped().toUtf8() + "</d:href>";
    return body + "</c:addressbook-multiget>";
}

QByteArray syncCollection(const QString &token)
{
    return R"(<?xml version="1.0" encoding="utf-8"?>
<d:sync-collection xmlns:d="DAV:"><d:sync-token>)" +
           token.toHtmlEscaped().toUtf8() + R"(</d:sync-token><d:sync-level>1</d:sync-level><d:prop><d:getetag/></d:prop>
</d:sync-collection>)";
}

// The members of the collection: every resource but the collection itself
// and any collection inside it.
bool isMember(const DavResource &resource, const QUrl &collection)
{
    if (resource.collection)
        return false;
    const QString path = collection.resolved(QUrl(resource.href)).path();
    return path != collection.path() && path + u'/' != collection.path();
}

// The digest kept in the state for a book file's bytes.
QString digestOf(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}


} // namespace

QString writeServerBookState(const QString &bookPath, const ServerBookState &state)
{
    const AtomicWrite written = writeFileAtomically(serverStateFileOf(bookPath), serverStateBytes(state), FileAccess::OwnerOnly);
    return written ? QString() : QStringLiteral("%1: %2").arg(serverStateFileOf(bookPath), written.error);
}

QByteArray serverStateBytes(const ServerBookState &state)
{
    QJsonArray cards;
    for (const ServerCard &card : state.cards)
    {
        QJsonObject object{{QStringLiteral("href"), card.href},
                           {QStringLiteral("etag"), card.etag},
                           {QStringLiteral("vcard"), QString::fromUtf8(card.vcard)}};
        if (!card.pending.isEmpty())
            object.insert(QStringLiteral("pending"), card.pending);
        cards.append(object);
    }
    const QJsonObject root{{QStringLiteral("collection"), state.collection.toString()},
                           {QStringLiteral("user"), state.user},
                           {QStringLiteral("syncToken"), state.syncToken},
                           {QStringLiteral("bookDigest"), state.bookDigest},
                           {QStringLiteral("priorBookDigest"), state.priorBookDigest},
                           {QStringLiteral("cards"), cards}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

namespace {

// The digest of the book file, read in pieces (a large book is never held
// whole for it); "none" when there is no book, empty when it cannot be read.
QString digestOfBookAt(const QString &path, FileOpening *opening = nullptr)
{
    QFile file(path);
    const FileOpening opened = openRegularFile(file, kLargestBook);
    if (opening)
        *opening = opened;
    if (!opened)
        return opened.outcome == FileOpening::Missing ? QStringLiteral("none") : QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

// The copy and its state as one change: the state, with the digests of the
// book to come and of the one it replaces (`priorDigest`, as
// digestOfBookAt gave it), is written, then the book. `state` takes both.
QString writeCopy(const QString &bookPath, ServerBookState &state, const QList<AddressRecord> &entries,
                  const QString &priorDigest)
{
    const QByteArray book =
        addressFileBytes(entries, AddressCaptions::defaults().list(), QTime::currentTime().toString(Qt::TextDate));
    state.bookDigest = digestOf(book);
    state.priorBookDigest = priorDigest;
    if (const QString problem = writeServerBookState(bookPath, state); !problem.isEmpty())
        return problem + QStringLiteral("; the copy is as it was");
    if (const AtomicWrite written = writeFileAtomically(bookPath, book); !written)
        return QStringLiteral("Cannot write %1: %2; it is made again at the next sync").arg(bookPath, written.error);
    return QString();
}

// The entries the kept cards give, in their order.
QList<AddressRecord> entriesOfCards(const QList<ServerCard> &cards, const QString &sender)
{
    QList<AddressRecord> entries;
    for (const ServerCard &card : cards)
        entries << readVCards(card.vcard, sender).entries;
    return entries;
}

// What the server says is there: every member (a whole listing), or only
// those changed and gone since a token (`whole` false).
struct Listing {
    QList<DavResource> present;
    QStringList gone;
    QString token;
    bool whole = true;
};

// The changes since `token` (all members for an empty one), following a
// truncated answer (507 on the collection) from the token it gives;
// nothing when the server has no sync report or refuses the token.
std::optional<Listing> changesSince(const DavConnection &server, const QUrl &collection, QString token,
                                    QString *endless)
{
    Listing out;
    out.whole = token.isEmpty();
    for (int page = 0;; ++page) {
        QString why;
        const std::optional<DavMultistatus> answer =
            readDavAnswer(server.send("REPORT", collection, syncCollection(token), {"Depth: 1"}), why);
        if (!answer)
            return std::nullopt;
        bool truncated = false;
        for (const DavResource &resource : answer->resources) {
            const bool self = !isMember(resource, collection) && !resource.collection;
            if (resource.status == 507 && (self || resource.collection)) {
                truncated = true;
            } else if (resource.status == 404) {
                out.gone << resource.href;
            } else if (isMember(resource, collection) && resource.status == 200) {
                out.present << resource;
            }
        }
        if (answer->syncToken.isEmpty())
            return std::nullopt;
        // A server that gives the same page again, or pages without end,
        // would keep the sync going for ever.
        const bool same = answer->syncToken == token;
        token = answer->syncToken;
        if (!truncated)
            break;
        if (same || page + 1 >= kMostPages || out.present.size() + out.gone.size() > kMostCards) {
            *endless = QStringLiteral("the server's list of changes did not end (%1 pages, %2 cards%3); nothing was "
                                      "changed")
                           .arg(page + 1)
                           .arg(out.present.size() + out.gone.size())
                           .arg(same ? QStringLiteral(", the same page again") : QString());
            return std::nullopt;
        }
    }
    out.token = token;
    return out;
}

ServerSync failed(const QString &why)
{
    ServerSync out;
    out.error = why;
    return out;
}

} // namespace

QString serverStateFileOf(const QString &bookPath)
{
    return bookPath + QStringLiteral(".carddav");
}

QString serverPasswordKey(const QString &user, const QUrl &server)
{
    return QStringLiteral("contacts server %1 at %2").arg(user, serverOf(server));
}

std::optional<ServerBookState> readServerBookState(const QString &bookPath, QString *error)
{
    const QString path = serverStateFileOf(bookPath);
    // Opened as every file the program is handed: a pipe or a device in its
    // place is refused at once, never waited on or read without end.
    FileOpening opening;
    const std::optional<QByteArray> bytes = readRegularFile(path, kLargestImport, &opening);
    if (!bytes) {
        if (opening.outcome != FileOpening::Missing && error)
            *error = opening.error;
        return std::nullopt;
    }
    QString why;
    std::optional<ServerBookState> state = serverStateOf(*bytes, &why);
    if (!state && error)
        *error = QStringLiteral("%1 %2").arg(path, why);
    return state;
}

std::optional<ServerBookState> serverStateOf(const QByteArray &bytes, QString *error)
{
    const QJsonObject root = QJsonDocument::fromJson(bytes).object();
    ServerBookState state;
    state.collection = QUrl(root.value(QStringLiteral("collection")).toString());
    state.user = root.value(QStringLiteral("user")).toString();
    state.syncToken = root.value(QStringLiteral("syncToken")).toString();
    state.bookDigest = root.value(QStringLiteral("bookDigest")).toString();
    state.priorBookDigest = root.value(QStringLiteral("priorBookDigest")).toString();
    if (!state.collection.isValid() || state.collection.isEmpty()) {
        if (error)
            *error = QStringLiteral("names no server book");
        return std::nullopt;
    }
    for (const QJsonValue &value : root.value(QStringLiteral("cards")).toArray()) {
        const QJsonObject card = value.toObject();
        state.cards.append({canonicalHref(card.value(QStringLiteral("href")).toString()),
                            card.value(QStringLiteral("etag")).toString(),
                            card.value(QStringLiteral("vcard")).toString().toUtf8(),
                            card.value(QStringLiteral("pending")).toString()});
    }
    return state;
}

ServerSync syncServerBook(const QString &bookPath, const QUrl &collection, const DavConnection &server,
                          const QString &sender, const SyncProgress &progress)
{
    QString why;
    std::optional<ServerBookState> before = readServerBookState(bookPath, &why);
    if (!why.isEmpty())
        return failed(why);
    // A state of another collection is no last sync of this one.
    if (before && before->collection != collection)
        before.reset();
    // A sync cut short after its state was written and before its book: the
    // book is still the one it replaced (or none), and is made from the
    // state's cards, as that sync would have written it.
    // The book's digest as it is now (read once: nothing here changes it
    // until the copy is written at the end).
    FileOpening opening;
    QString bookDigest = digestOfBookAt(bookPath, &opening);
    if (before && !before->priorBookDigest.isEmpty() && before->priorBookDigest != before->bookDigest
        && bookDigest == before->priorBookDigest) {
        if (const QString problem = writeCopy(bookPath, *before, entriesOfCards(before->cards, sender), bookDigest);
            !problem.isEmpty())
            return failed(problem);
        bookDigest = before->bookDigest;
        opening = FileOpening{};
    }
    // What was changed here goes first; the pull then brings the server's
    // book, those changes included. A change that could not be sent stays in
    // the copy (and so waits for the next sync, also after a restart).
    int sent = 0;
    int conflicts = 0;
    bool untouched = false;
    bool readOnly = false;
    QString refusedRequest;
    if (before && opening.outcome != FileOpening::Missing) {
        if (!opening || bookDigest.isEmpty())
            return failed((opening ? QStringLiteral("%1 cannot be read").arg(bookPath) : opening.error)
                          + QStringLiteral("; the changes not sent stay in the copy"));
        // A copy as the last sync wrote it, with nothing waiting, holds
        // nothing to send, and is not read.
        untouched = !before->bookDigest.isEmpty() && bookDigest == before->bookDigest
                    && std::none_of(before->cards.cbegin(), before->cards.cend(),
                                    [](const ServerCard &card) { return !card.pending.isEmpty(); });
        QByteArray book;
        if (!untouched) {
            const std::optional<QByteArray> read = readRegularFile(bookPath, kLargestBook, &opening);
            if (!read)
                return failed(opening.error + QStringLiteral("; the changes not sent stay in the copy"));
            book = *read;
        }
        const Pushed pushed = untouched ? Pushed{} : pushLocalChanges(server, bookPath, book, *before, sender);
        sent = pushed.sent;
        conflicts = pushed.conflicts;
        // What was sent is kept at once: sent again, it would meet its own
        // change as a conflict.
        if (pushed.sent > 0 || pushed.conflicts > 0) {
            if (const QString problem = writeServerBookState(bookPath, *before); !problem.isEmpty())
                return failed(problem);
        }
        if (!pushed.error.isEmpty() && !pushed.readOnly)
            return failed(pushed.error + QStringLiteral("; the changes not sent stay in the copy"));
        readOnly = pushed.readOnly;
        refusedRequest = pushed.refusedRequest;
    }
    // The cards kept from the last sync, by their address on the server.
    QHash<QString, ServerCard> kept;
    if (before) {
        for (const ServerCard &card : before->cards)
            kept.insert(card.href, card);
    }

    // What changed since the last sync, else everything there is: by the
    // sync report, else by a listing of the members.
    const QString token = before ? before->syncToken : QString();
    QString endless;
    std::optional<Listing> listing = token.isEmpty() ? std::nullopt : changesSince(server, collection, token, &endless);
    if (!listing && endless.isEmpty())
        listing = changesSince(server, collection, QString(), &endless);
    if (!endless.isEmpty())
        return failed(endless);
    if (!listing) {
        const std::optional<DavMultistatus> members =
            readDavAnswer(server.send("PROPFIND", collection, kListMembers, {"Depth: 1"}), why);
        if (!members)
            return failed(why);
        listing = Listing{};
        for (const DavResource &resource : members->resources) {
            if (isMember(resource, collection) && resource.status == 200)
                listing->present << resource;
        }
        if (listing->present.size() > kMostCards)
            return failed(QStringLiteral("the server lists %1 cards, more than the %2 a copy holds; nothing was changed")
                              .arg(listing->present.size())
                              .arg(kMostCards));
    }

    ServerSync out;
    // A whole listing is the book; changes apply to the cards kept. Each
    // card's place in the list by its address, so a large book is merged
    // without a search per card.
    QList<ServerCard> cards;
    QHash<QString, qsizetype> placeOf;
    if (!listing->whole && before) {
        const QSet<QString> gone(listing->gone.cbegin(), listing->gone.cend());
        for (const ServerCard &card : before->cards) {
            if (gone.contains(card.href)) {
                ++out.removed;
                continue;
            }
            placeOf.insert(card.href, cards.size());
            cards.append(card);
        }
    }
    QStringList wanted;
    for (const DavResource &resource : listing->present) {
        const auto known = kept.constFind(resource.href);
        const bool same = known != kept.cend() && known->etag == resource.etag && !resource.etag.isEmpty();
        const auto at = placeOf.constFind(resource.href);
        if (same) {
            if (at == placeOf.cend()) {
                placeOf.insert(resource.href, cards.size());
                cards.append(*known);
            }
            continue;
        }
        if (at != placeOf.cend()) {
            cards[*at] = {resource.href, resource.etag, {}, {}};
        } else {
            placeOf.insert(resource.href, cards.size());
            cards.append({resource.href, resource.etag, {}, {}});
        }
        wanted << resource.href;
        ++(known == kept.cend() ? out.added : out.changed);
    }
    // Changes the server would not take stay as they were made here: a new
    // card it does not hold is kept all the same.
    for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
        if (it->pending == QLatin1String("new") && !placeOf.contains(it.key())) {
            placeOf.insert(it.key(), cards.size());
            cards.append(*it);
        }
    }
    if (listing->whole) {
        for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
            if (!placeOf.contains(it.key()))
                ++out.removed;
        }
    }

    // The new and changed cards, a batch at a time.
    QHash<QString, DavResource> fetched;
    for (qsizetype from = 0; from < wanted.size(); from += kCardsPerRequest) {
        if (progress)
            progress(int(from), int(wanted.size()));
        const std::optional<DavMultistatus> batch = readDavAnswer(
            server.send("REPORT", collection, multiget(wanted.mid(from, kCardsPerRequest)), {"Depth: 1"}), why);
        if (!batch)
            return failed(why);
        for (const DavResource &resource : batch->resources)
            fetched.insert(resource.href, resource);
    }
    // Nothing new on either side: the book stays as it is (only a new token
    // is kept).
    if (untouched && out.added == 0 && out.changed == 0 && out.removed == 0 && cards.size() == before->cards.size()) {
        if (listing->token != before->syncToken) {
            before->syncToken = listing->token;
            if (const QString problem = writeServerBookState(bookPath, *before); !problem.isEmpty())
                return failed(problem);
        }
        out.ok = true;
        out.total = int(cards.size());
        return out;
    }
    // A card the server did not send, or that is no card, is named and left
    // out; the others come all the same (it is asked for again next time).
    // Each card is read once, for its check and its entry.
    QList<AddressRecord> entries;
    QList<ServerCard> taken;
    taken.reserve(cards.size());
    for (ServerCard &card : cards) {
        VCardReading reading;
        if (card.vcard.isEmpty()) {
            const DavResource found = fetched.value(card.href);
            QString problem;
            if (found.status != 200 || found.addressData.isEmpty())
                problem = QStringLiteral("the server sent no card");
            else if (found.addressData.size() > kLargestCard)
                problem = QStringLiteral("larger than 1 MB");
            else if (reading = readVCards(found.addressData, sender); reading.cards != 1)
                problem = QStringLiteral("not one whole vCard");
            if (!problem.isEmpty()) {
                out.skipped << QStringLiteral("%1 (%2)").arg(card.href, problem);
                continue;
            }
            card.vcard = found.addressData;
            if (!found.etag.isEmpty())
                card.etag = found.etag;
        } else if (card.pending != QLatin1String("delete")) {
            reading = readVCards(card.vcard, sender);
        }
        // A deletion not sent: the entry stays out of the copy.
        entries << reading.entries;
        out.unsent += !card.pending.isEmpty();
        taken << card;
    }
    cards = std::move(taken);

    // The state first, naming the book it is about to be written as and the
    // book it replaces; a sync cut short between the two is finished by the
    // next one from the state's cards. A state that cannot be written leaves
    // the copy as it was.
    ServerBookState next{collection, server.user(), cards, listing->token, {}, {}};
    if (const QString problem = writeCopy(bookPath, next, entries, bookDigest); !problem.isEmpty())
        return failed(problem);
    out.ok = true;
    out.total = int(cards.size());
    out.sent = sent;
    out.conflicts = conflicts;
    out.readOnly = readOnly;
    out.refusedRequest = refusedRequest;
    return out;
}

} // namespace envelopia
