#pragma once
// The changes made in a server book's copy, sent to the server before the
// sync brings the server's book: new entries as new cards, changed ones
// into the cards they are closest to, deleted ones deleted; each kept in
// the state as pending before it goes out (ServerBook writes the state).
#include "exchange/ServerBook.h"

#include <QByteArray>
#include <QString>

namespace envelopia {

class DavConnection;

struct Pushed {
    int sent = 0;
    int conflicts = 0;
    QString error; // the first refusal or failure; what came before it is sent
    bool readOnly = false; // the server refused to take changes
    QString refusedRequest;
};

// `book`: the copy's bytes; `state` takes what was sent and what waits.
Pushed pushLocalChanges(const DavConnection &server, const QString &bookPath, const QByteArray &book,
                        ServerBookState &state, const QString &sender);

} // namespace envelopia
