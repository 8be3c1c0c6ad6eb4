#pragma once
// "envelopia --sync BOOK.ADD [--server URL --user NAME]": brings the copy of
// a server's address book up to date without a window (a cron job before a
// print run). With --server the book is first made the copy of that
// collection. The password comes from the secret store, else from standard
// input when that is not a terminal, else it is asked for on the terminal
// without echo; one that worked is kept in the secret store for the next run.
// A server certificate no authority vouches for stops the sync with its key's
// fingerprint, until the same command is given --accept-key with it.
#include "core/AppFolders.h"
#include "platform/SecretStore.h"

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QUrl>
#include <functional>
#include <variant>

namespace envelopia {

struct SyncCommandLine {
    QString book;
    QUrl server; // empty: the one the book's state names
    QString user;
    // The fingerprint of a server key the user accepts (one no authority
    // vouches for); kept once it matches the key the server shows.
    QString acceptedKey;
};

std::variant<SyncCommandLine, QString> parseSyncArguments(const QStringList &arguments);
QString syncUsage();
// `password`: asked for only when the sync goes ahead and `secrets` has none.
int runSync(const SyncCommandLine &request, const AppFolders &folders, SecretStore &secrets,
            const std::function<QString()> &password, QTextStream &out, QTextStream &err);

} // namespace envelopia
