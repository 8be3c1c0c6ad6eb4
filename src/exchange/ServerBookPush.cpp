#include "exchange/ServerBookPush.h"

#include "addressbook/AddressBookFile.h"
#include "exchange/DavConnection.h"
#include "exchange/DavMultistatus.h"
#include "exchange/ServerCardEdit.h"
#include "exchange/VCard.h"

#include <QHash>
#include <QUuid>
#include <algorithm>

namespace envelopia {
namespace {

// Why a request that changes a card did not: no answer, or the server's refusal.
QString refusalOf(const DavReply &reply)
{
    return reply.failure.isEmpty() ? davStatusText(reply.status) : reply.failure;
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

} // namespace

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
        if (const QString problem = writeServerBookState(bookPath, state); !problem.isEmpty()) {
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

} // namespace envelopia
