#include "exchange/ServerBook.h"

#include "addressbook/AddressBookFile.h"
#include "common/AtomicFile.h"
#include "common/FileError.h"
#include "common/RegularFile.h"
#include "exchange/DavConnection.h"
#include "exchange/DavMultistatus.h"
#include "exchange/ServerCardEdit.h"
#include "exchange/VCard.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTime>
#include <QUuid>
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

// The state written beside the book, for its owner's eyes only; the
// reason when it could not be.
QString writeState(const QString &bookPath, const ServerBookState &state)
{
    const AtomicWrite written = writeFileAtomically(serverStateFileOf(bookPath), serverStateBytes(state), FileAccess::OwnerOnly);
    return written ? QString() : QStringLiteral("%1: %2").arg(serverStateFileOf(bookPath), written.error);
}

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
    if (const QString problem = writeState(bookPath, state); !problem.isEmpty())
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

// Why a request that changes a card did not: no answer, or the server's refusal.
QString refusalOf(const DavReply &reply)
{
    return reply.failure.isEmpty() ? davStatusText(reply.status) : reply.failure;
}

ServerSync failed(const QString &why)
{
    ServerSync out;
    out.error = why;
    return out;
}

// The entry each kept card gives (none for a card without a name).
std::optional<AddressRecord> entryOf(const ServerCard &card, const QString &sender)
{
    const VCardReading read = readVCards(card.vcard, sender);
    return read.entries.isEmpty() ? std::nullopt : std::optional<AddressRecord>(read.entries.first());
}

// How alike two entries are: the lines and fields both hold and hold alike.
int likeness(const AddressRecord &a, const AddressRecord &b)
{
    int same = 0;
    for (std::size_t i = 0; i < a.fields.size(); ++i)
        same += !a.fields[i].isEmpty() && a.fields[i] == b.fields[i];
    return same;
}

int filled(const AddressRecord &a)
{
    return int(std::count_if(a.fields.cbegin(), a.fields.cend(), [](const QString &f) { return !f.isEmpty(); }));
}

// For each entry, the card (by its place among `given`) it is an edit of,
// or -1 for a new one: the closest card not yet matched, alike in two
// fields at least (or in one, for a card that gives no more than two). The
// most alike pairs are taken first, ties in the book's and the cards' order.
QList<qsizetype> closestCards(const QList<AddressRecord> &entries, const QList<std::optional<AddressRecord>> &given,
                              const QList<bool> &matched)
{
    struct Pair {
        int score;
        qsizetype entry;
        qsizetype card;
    };
    QList<Pair> pairs;
    for (qsizetype e = 0; e < entries.size(); ++e) {
        for (qsizetype c = 0; c < given.size(); ++c) {
            if (matched[c] || !given[c])
                continue;
            const int score = likeness(entries[e], *given[c]);
            if (score >= 2 || (score >= 1 && filled(*given[c]) <= 2))
                pairs.append({score, e, c});
        }
    }
    std::stable_sort(pairs.begin(), pairs.end(), [](const Pair &a, const Pair &b) { return a.score > b.score; });
    QList<qsizetype> cardOf(entries.size(), -1);
    QList<bool> taken = matched;
    for (const Pair &pair : std::as_const(pairs)) {
        if (cardOf[pair.entry] >= 0 || taken[pair.card])
            continue;
        cardOf[pair.entry] = pair.card;
        taken[pair.card] = true;
    }
    return cardOf;
}

struct Pushed {
    int sent = 0;
    int conflicts = 0;
    QString error; // the first refusal or failure; what came before it is sent
    bool readOnly = false; // the server refused to take changes
    QString refusedRequest;
};

// The changes made to the copy since the last sync, sent to the server:
// an entry no card gives is new (PUT, If-None-Match), an entry a card no
// longer gives exactly is an edit of the card it is closest to (PUT,
// If-Match of its tag), a card no entry gives any more was deleted (DELETE,
// If-Match). A card changed on the server meanwhile (412) is never
// overwritten: the user's edit goes beside it as a card of its own, its
// name marked as a conflict. Each change is kept in the state before it
// goes out, and one a sync cut short left there is settled first, so a
// change is never sent twice and never meets itself as a conflict.
Pushed pushLocalChanges(const DavConnection &server, const QString &bookPath, const QByteArray &book,
                        ServerBookState &state, const QString &sender)
{
    Pushed out;
    const std::optional<QList<AddressRecord>> local = readAddressRecords(book);
    if (!local) {
        out.error = QStringLiteral("%1 is not an Envelopia address book").arg(bookPath);
        return out;
    }
    const auto keep = [&] {
        if (const QString problem = writeState(bookPath, state); !problem.isEmpty()) {
            out.error = problem;
            return false;
        }
        return true;
    };
    const auto put = [&](const QUrl &url, const QByteArray &card, const QByteArray &condition) {
        return server.send("PUT", url, card, {condition, "Content-Type: text/vcard; charset=utf-8"});
    };
    const auto urlOf = [&](const ServerCard &card) { return state.collection.resolved(QUrl(card.href)); };
    // A refusal: true when it ends the sending with an error; false for one
    // of a book this user may only read (403, 405), after which the changes
    // are only kept, waiting in the copy.
    const auto refusalEnds = [&](const DavReply &reply, const QByteArray &method, const QString &href) {
        out.error = refusalOf(reply);
        if (reply.failure.isEmpty() && (reply.status == 403 || reply.status == 405)) {
            out.readOnly = true;
            out.refusedRequest = QStringLiteral("%1 %2 (%3)").arg(QString::fromLatin1(method), href).arg(reply.status);
        }
        return !out.readOnly;
    };
    // Once the server has refused a change as read-only, the others are
    // only kept, pending, for a later sync.
    const auto holding = [&] { return out.readOnly; };
    // A new card under an address of its own, kept as pending first.
    const auto sendNew = [&](AddressRecord entry, bool conflict) -> bool {
        if (conflict)
            entry.fields[0] = AddressRecord::fitted(entry.fields[0] + QStringLiteral(" (conflict)"));
        const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QUrl url = state.collection.resolved(QUrl(uid + QStringLiteral(".vcf")));
        state.cards.append({canonicalHref(url.path(QUrl::FullyEncoded)), QString(), newServerCard(entry, uid, sender), QStringLiteral("new")});
        if (holding())
            return true;
        if (!keep())
            return false;
        const DavReply reply = put(url, state.cards.last().vcard, "If-None-Match: *");
        if (!reply.failure.isEmpty() || reply.status < 200 || reply.status >= 300)
            return !refusalEnds(reply, "PUT", state.cards.last().href);
        state.cards.last().pending.clear();
        ++out.sent;
        return true;
    };

    // Changes a sync cut short had kept but perhaps not sent.
    for (qsizetype i = state.cards.size() - 1; i >= 0 && !holding(); --i) {
        ServerCard &card = state.cards[i];
        if (card.pending.isEmpty())
            continue;
        if (card.pending == QLatin1String("new")) {
            // Already there (412): the earlier send made it.
            const DavReply reply = put(urlOf(card), card.vcard, "If-None-Match: *");
            if (reply.status != 412 && (!reply.failure.isEmpty() || reply.status < 200 || reply.status >= 300)) {
                if (refusalEnds(reply, "PUT", card.href))
                    return out;
                continue;
            }
            card.pending.clear();
            ++out.sent;
        } else if (card.pending == QLatin1String("delete")) {
            const DavReply reply = server.send("DELETE", urlOf(card), {}, {"If-Match: " + card.etag.toUtf8()});
            if (reply.status == 412) {
                ++out.conflicts; // changed there meanwhile: it stays, and comes back at the pull
                card.pending.clear();
                continue;
            }
            if (!reply.failure.isEmpty() || (reply.status >= 300 && reply.status != 404)) {
                if (refusalEnds(reply, "DELETE", card.href))
                    return out;
                continue;
            }
            state.cards.removeAt(i);
            ++out.sent;
        } else {
            DavReply reply = put(urlOf(card), card.vcard, "If-Match: " + card.etag.toUtf8());
            if (reply.status == 412) {
                // Either the earlier send made it, or another client changed
                // the card: the server's card tells which.
                const DavReply there = server.send("GET", urlOf(card));
                const std::optional<AddressRecord> theirs =
                    there.status == 200 ? entryOf({card.href, {}, there.body, {}}, sender) : std::nullopt;
                const std::optional<AddressRecord> ours = entryOf(card, sender);
                if (!theirs || !ours || theirs->fields != ours->fields) {
                    ++out.conflicts;
                    const AddressRecord mine = ours.value_or(AddressRecord{});
                    card.pending.clear();
                    if (ours && !sendNew(mine, true))
                        return out;
                    continue;
                }
            } else if (!reply.failure.isEmpty() || reply.status < 200 || reply.status >= 300) {
                if (refusalEnds(reply, "PUT", card.href))
                    return out;
                continue;
            }
            card.pending.clear();
            card.etag.clear(); // fetched again with the server's own tag
            ++out.sent;
        }
    }
    if (!keep())
        return out;

    QList<std::optional<AddressRecord>> given;
    for (const ServerCard &card : state.cards)
        given << entryOf(card, sender);
    QList<bool> matched(state.cards.size(), false);
    // The cards by the entry they give, so a large book is matched without
    // a search per entry; a card given twice is matched once per entry.
    QHash<QStringList, QList<qsizetype>> cardsGiving;
    for (qsizetype i = given.size() - 1; i >= 0; --i) {
        if (given[i])
            cardsGiving[QStringList(given[i]->fields.cbegin(), given[i]->fields.cend())].append(i);
    }
    QList<AddressRecord> unmatched;
    for (const AddressRecord &entry : *local) {
        const auto same = cardsGiving.find(QStringList(entry.fields.cbegin(), entry.fields.cend()));
        if (same != cardsGiving.end() && !same->isEmpty())
            matched[same->takeLast()] = true;
        else
            unmatched << entry;
    }
    // Each changed entry is the card whose entry it is closest to: a
    // rename is an edit of its card, and entries of the same name keep
    // their own cards.
    const QList<qsizetype> cardOf = closestCards(unmatched, given, matched);
    // The deleted cards are known before new ones are added to the list.
    QList<bool> edited = matched;
    for (const qsizetype card : cardOf) {
        if (card >= 0)
            edited[card] = true;
    }
    QList<qsizetype> deleted;
    for (qsizetype i = 0; i < given.size(); ++i) {
        if (!edited[i] && given[i])
            deleted << i;
    }
    for (qsizetype e = 0; e < unmatched.size(); ++e) {
        const AddressRecord &entry = unmatched[e];
        const qsizetype at = cardOf[e];
        if (at < 0) {
            if (!sendNew(entry, false))
                return out;
            continue;
        }
        ServerCard &card = state.cards[at];
        const QByteArray edited = editedServerCard(card.vcard, *given[at], entry, sender);
        const ServerCard unchanged = card;
        card.vcard = edited;
        card.pending = QStringLiteral("edit");
        if (holding())
            continue;
        if (!keep())
            return out;
        const DavReply reply = put(urlOf(card), edited, "If-Match: " + card.etag.toUtf8());
        if (reply.status == 412) {
            // Changed on the server meanwhile: both are kept.
            state.cards[at] = unchanged;
            ++out.conflicts;
            if (!sendNew(entry, true))
                return out;
            continue;
        }
        if (!reply.failure.isEmpty() || reply.status < 200 || reply.status >= 300) {
            if (refusalEnds(reply, "PUT", state.cards[at].href))
                return out;
            continue;
        }
        state.cards[at].pending.clear();
        state.cards[at].etag.clear(); // fetched again with the server's own tag
        ++out.sent;
    }
    // Cards whose entries were deleted here (a card without a name has no
    // entry to delete and stays); from the last, so the places stay.
    for (auto it = deleted.crbegin(); it != deleted.crend(); ++it) {
        const qsizetype i = *it;
        state.cards[i].pending = QStringLiteral("delete");
        if (holding())
            continue;
        if (!keep())
            return out;
        const DavReply reply = server.send("DELETE", urlOf(state.cards[i]), {}, {"If-Match: " + state.cards[i].etag.toUtf8()});
        if (reply.status == 412) {
            state.cards[i].pending.clear();
            ++out.conflicts; // changed there meanwhile: it stays, and comes back at the pull
            continue;
        }
        if (!reply.failure.isEmpty() || (reply.status >= 300 && reply.status != 404)) {
            if (refusalEnds(reply, "DELETE", state.cards[i].href))
                return out;
            continue;
        }
        state.cards.removeAt(i);
        ++out.sent;
    }
    if (holding())
        keep();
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
            if (const QString problem = writeState(bookPath, *before); !problem.isEmpty())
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
            if (const QString problem = writeState(bookPath, *before); !problem.isEmpty())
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
