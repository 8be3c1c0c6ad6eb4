#pragma once
// An address book kept on a contacts server (CardDAV, RFC 6352) and its
// copy here: an ordinary book file, so every reader, printer and command
// uses it unchanged, with a state file beside it ("BOOK.ADD.carddav") that
// holds the collection's address, the user, and per card its address on the
// server, its entity tag and the whole vCard as the server holds it.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

namespace envelopia {

class DavConnection;

struct ServerCard {
    QString href;
    QString etag;
    QByteArray vcard;
    // A change about to go out, kept before it is sent so that a sync cut
    // short sends it again rather than twice: "new" (the card's own UID and
    // address chosen), "edit" (the card as sent, `etag` still the one it
    // replaces) or "delete"; empty when the server holds the card as kept.
    QString pending;
};

struct ServerBookState {
    QUrl collection;
    QString user;
    QList<ServerCard> cards;
    QString syncToken; // the collection's state at the last sync (RFC 6578); empty: none
    // The SHA-256 of the book file as the last sync wrote it: a copy that
    // still has it holds no change of its own to send. Empty: unknown.
    QString bookDigest;
    // The book's digest ("none": no book) before the last sync wrote it:
    // the state is written first, so a book that still has it was not
    // written yet (the sync was cut short) and is made from the cards.
    QString priorBookDigest;
};

QString serverStateFileOf(const QString &bookPath);
// The name a user's password for a contacts server is kept under in the
// secret store: one per user and server (scheme, host and port), so every
// book of that server shares it.
QString serverPasswordKey(const QString &user, const QUrl &server);
// Nothing when there is no state file; the reason in `error` when it is
// there but cannot be read.
std::optional<ServerBookState> readServerBookState(const QString &bookPath, QString *error = nullptr);
// Writes the state beside the book, for its owner's eyes only; the reason
// when it could not be written.
QString writeServerBookState(const QString &bookPath, const ServerBookState &state);
// The state file's bytes, and the state they hold (nothing when they name
// no server book): one home for the format.
QByteArray serverStateBytes(const ServerBookState &state);
std::optional<ServerBookState> serverStateOf(const QByteArray &bytes, QString *error = nullptr);

struct ServerSync {
    bool ok = false;
    QString error; // the server's reason (or the connection's) when not
    int added = 0, changed = 0, removed = 0, total = 0; // as the server's book came
    int sent = 0;      // changes made here that went to the server
    int conflicts = 0; // edits of cards changed there meanwhile, kept beside them
    // The server refused to take a change (403, 405): the book is one this
    // user may only read. The changes made here stay in the copy, not sent
    // (`unsent`), and the server's changes came all the same.
    bool readOnly = false;
    int unsent = 0;
    QString refusedRequest; // "PUT /alice/office/ann.vcf (403)"
    // Cards left out, each with why ("/alice/office/x.vcf (not one whole
    // vCard)"): the server sent none, or no card, or one over 1 MB.
    QStringList skipped;
};

// Sends what was changed in the copy since the last sync (see the pushing in
// the source), then brings the copy up to the server's book: the server is asked what changed
// since the last sync (sync-collection with the kept token, following a
// truncated answer), else the members' entity tags are compared with the
// ones kept; only new or changed cards are fetched (in batches). The book and its state are written only when everything
// came: on any failure the copy stays as it was. `sender`: the user's
// country code, for the order of the address lines.
// The connection's user is kept as the book's; what the connection met (a
// refused login, an unknown certificate) stays on it for the caller.
// `progress` hears, before each batch of cards is asked for, how many of
// the cards to fetch came so far.
using SyncProgress = std::function<void(int fetched, int toFetch)>;
ServerSync syncServerBook(const QString &bookPath, const QUrl &collection, const DavConnection &server,
                          const QString &sender, const SyncProgress &progress = {});

} // namespace envelopia
