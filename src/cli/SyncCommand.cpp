/*
 * Brings a local book up to date with an address book on a server. The parser yields a
 * SyncCommandLine; runSync then settles server, user and password and calls attemptSync, which
 * finds the collection if --server was given and synchronises it. If the attempt reports an
 * untrusted certificate key, runSync compares it with --accept-key, keeps it and tries once more.
 * The password is stored only after success, and a stored one is removed when the server refuses
 * it.
 */
#include "cli/SyncCommand.h"

#include "core/AppConfig.h"
#include "core/ConfigFile.h"
#include "core/SenderCountry.h"
#include "exchange/CardDavDiscovery.h"
#include "exchange/DavConnection.h"
#include "exchange/ServerBook.h"
#include "exchange/ServerKey.h"
#include "exchange/ServerSyncText.h"

#include <QFileInfo>

namespace envelopia {

QString syncUsage()
{
    return QStringLiteral("usage: envelopia --sync BOOK.ADD [--server URL --user NAME] [--accept-key FINGERPRINT]");
}

std::variant<SyncCommandLine, QString> parseSyncArguments(const QStringList &arguments)
{
    // The book is the one argument without a dash and may stand before, between or after the
    // options.
    SyncCommandLine request;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments[i];
        if (arg == QLatin1String("--server") || arg == QLatin1String("--user") || arg == QLatin1String("--accept-key")) {
            // An empty value is refused like a missing one, because later checks read an empty
            // server, user or key as "not given".
            if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty())
                return QStringLiteral("%1 needs a value").arg(arg);
            const QString value = arguments[++i];
            if (arg == QLatin1String("--user")) {
                request.user = value;
                continue;
            }
            if (arg == QLatin1String("--accept-key")) {
                request.acceptedKey = value;
                continue;
            }
            // Strict parsing leaves a malformed address invalid instead of repairing it, so the
            // check below can reject it.
            request.server = QUrl(value, QUrl::StrictMode);
            // A password in the address would be kept with the copy.
            if (!request.server.userInfo().isEmpty())
                return QStringLiteral("--server takes the address without a user or password in it; give --user");
            if (!request.server.isValid() || (request.server.scheme() != QLatin1String("https") &&
                                              request.server.scheme() != QLatin1String("http"))) {
                return QStringLiteral("--server takes an http or https address, not \"%1\"").arg(value);
            }
        } else if (arg.startsWith(u'-')) {
            return QStringLiteral("unknown option %1").arg(arg);
        } else if (request.book.isEmpty()) {
            request.book = arg;
        } else {
            return QStringLiteral("one book at a time, not \"%1\" too").arg(arg);
        }
    }
    if (request.book.isEmpty())
        return QStringLiteral("--sync needs the book to bring up to date");
    // The comparison is true when just one of the two is empty. Both missing is fine for a book
    // that is already a copy.
    if (request.server.isEmpty() != request.user.isEmpty())
        return QStringLiteral("--server and --user go together");
    // A collection's address ends with its slash.
    if (!request.server.isEmpty() && !request.server.path().isEmpty() && !request.server.path().endsWith(u'/'))
        request.server.setPath(request.server.path() + u'/');
    // By now a server path such as /dav/book has become /dav/book/, while a host alone keeps its
    // empty path.
    return request;
}

namespace {

// A fingerprint as typed: the hex digits alone, upper case.
QString digitsOf(const QString &fingerprint)
{
    // Separators and case do not count: "ab:cd 12" becomes "ABCD12". Letters beyond F are kept
    // too, so a typed prefix such as "SHA256:" prevents a match.
    QString digits;
    for (const QChar c : fingerprint) {
        if (c.isLetterOrNumber())
            digits += c.toUpper();
    }
    return digits;
}

// What one try leaves for runSync to decide on: whether to ask about a key, forget a password or
// stop. It counts as failed until a code is set.
struct Attempt {
    int exitCode = 1;
    bool loginRefused = false;
    QString untrustedKey; // the pin of a certificate no authority vouches for
    QUrl collection;      // the book's, once found
};

// The server is taken by value because discovery may replace it with the address of the book it
// found.
Attempt attemptSync(const SyncCommandLine &request, QUrl server, const QString &user, const QString &secret,
                    const QString &trustedKey, const QString &sender, QTextStream &out, QTextStream &err)
{
    Attempt attempt;
    const DavConnection connection(user, secret, trustedKey);
    // Every return goes through here, so the connection's refused login and untrusted key are read
    // after its requests and reach runSync on failure too.
    const auto endWith = [&](int code) {
        attempt.exitCode = code;
        attempt.loginRefused = connection.loginRefused();
        attempt.untrustedKey = connection.untrustedKey();
        return attempt;
    };
    // Discovery is only for an address given on the command line. Without one, the server is
    // already the collection stored with the copy.
    if (!request.server.isEmpty()) {
        // A host alone, or the user's home: the address book is looked for.
        const AddressBookDiscovery found = discoverAddressBooks(server, connection);
        if (!found.error.isEmpty()) {
            err << "envelopia: " << server.toDisplayString(QUrl::RemoveUserInfo) << ": " << found.error << Qt::endl;
            return endWith(1);
        }
        // Exactly one book is needed. With several, nothing is chosen for the user; their
        // addresses are listed for use with --server.
        if (found.books.size() != 1) {
            err << "envelopia: " << server.toDisplayString(QUrl::RemoveUserInfo)
                << (found.books.isEmpty() ? QStringLiteral(" has no address book for this user")
                                          : QStringLiteral(" has several address books; give --server one of:"))
                << Qt::endl;
            for (const FoundAddressBook &book : found.books)
                err << "  " << book.url.toDisplayString(QUrl::RemoveUserInfo) << "  (" << book.name << ")" << Qt::endl;
            return endWith(1);
        }
        server = found.books.first().url;
    }
    attempt.collection = server;
    const ServerSync sync = syncServerBook(request.book, server, connection, sender);
    if (!sync.ok) {
        err << "envelopia: " << server.toDisplayString(QUrl::RemoveUserInfo) << ": " << sync.error
            << "; the copy is as it was" << Qt::endl;
        return endWith(1);
    }
    // The summary is the result and goes to out. The notes after it go to err and leave the exit
    // code at 0: conflicts, a read-only server and skipped cards do not fail the sync.
    out << request.book << ": " << sync.total << " cards from " << server.toDisplayString(QUrl::RemoveUserInfo) << " ("
        << sync.added << " new, " << sync.changed << " changed, " << sync.removed << " removed; " << sync.sent
        << " changes of this copy sent)" << Qt::endl;
    if (sync.conflicts > 0)
        err << "envelopia: " << conflictsText(sync.conflicts) << Qt::endl;
    if (sync.readOnly)
        err << "envelopia: " << readOnlyText(sync.unsent, sync.refusedRequest) << Qt::endl;
    if (!sync.skipped.isEmpty())
        err << "envelopia: " << skippedCardsText(sync.skipped) << Qt::endl;
    return endWith(0);
}

} // namespace

int runSync(const SyncCommandLine &request, const AppFolders &folders, SecretStore &secrets,
            const std::function<QString()> &password, QTextStream &out, QTextStream &err)
{
    QString problem;
    // No state and no problem means the book is not a server copy; a problem means its state could
    // not be told, and the run stops.
    const std::optional<ServerBookState> state = readServerBookState(request.book, &problem);
    if (!problem.isEmpty()) {
        err << "envelopia: " << problem << Qt::endl;
        return 1;
    }
    QUrl server = request.server;
    QString user = request.user;
    // Without --server the copy's stored collection and user are used, so a repeated sync needs
    // only the book's name.
    if (server.isEmpty()) {
        if (!state) {
            err << "envelopia: " << request.book << " is no copy of a server's address book; give --server URL "
                << "and --user NAME to make it one" << Qt::endl;
            return 1;
        }
        server = state->collection;
        user = state->user;
    } else if (!state && QFileInfo::exists(request.book)) {
        // A book of this computer is never written over by a server's.
        err << "envelopia: " << request.book << " is an address book of this computer; name a new book for the "
            << "server's copy" << Qt::endl;
        return 1;
    }
    // Built from user and server, so the reading here and the removal or writing below concern the
    // same entry.
    const QString key = serverPasswordKey(user, server);
    const std::optional<QString> kept = secrets.read(key);
    // password() is called only when the store has none, so a kept password lets the command run
    // without input.
    const QString secret = kept ? *kept : password();
    // Defaults come first and the configuration file is read over them, so settings the file lacks
    // still have values for senderCountry.
    AppConfig config = AppConfig::defaults(folders.dataFolder);
    ConfigFile(folders.configPath).read(config);
    const QString sender = senderCountry(config);
    const QString keysFile = folders.dataFile(QString::fromLatin1(kTrustedServerKeysFile));

    // The first try uses the key kept for this server by an earlier run, if there is one.
    Attempt attempt = attemptSync(request, server, user, secret, trustedServerKey(keysFile, server), sender, out, err);
    if (!attempt.untrustedKey.isEmpty()) {
        const QString fingerprint = fingerprintText(attempt.untrustedKey);
        // Both sides are reduced to bare digits, so colons, spaces or lower case in the typed key
        // do not matter. --accept-key is looked at only when the server's key is untrusted.
        if (request.acceptedKey.isEmpty() || digitsOf(request.acceptedKey) != digitsOf(fingerprint)) {
            err << "envelopia: the key of " << server.host() << "'s certificate has the SHA-256 fingerprint\n  "
                << fingerprint << "\nIf its administrator confirms it, run the same command with --accept-key "
                << fingerprint << Qt::endl;
            return 1;
        }
        QString why;
        // The key is kept before the second try; if it cannot be stored, the run ends without
        // connecting again.
        if (!keepTrustedServerKey(keysFile, server, attempt.untrustedKey, &why)) {
            err << "envelopia: the accepted key could not be kept: " << why << Qt::endl;
            return 1;
        }
        // The result replaces the first one, so the checks below judge the second try. There is no
        // third.
        attempt = attemptSync(request, server, user, secret, attempt.untrustedKey, sender, out, err);
    }
    if (attempt.exitCode != 0) {
        // Only a refused login removes the kept password; other failures, such as an unreachable
        // server, leave it for the next run.
        if (kept && attempt.loginRefused) {
            err << "envelopia: the password kept in the secret store for " << user
                << " was refused; it is forgotten, give the new one on standard input" << Qt::endl;
            secrets.remove(key);
        }
        return attempt.exitCode;
    }
    // Reached only after a successful sync, so a mistyped password is not stored. Failing to store
    // it is a warning, because the book is already up to date.
    if (!kept && !secrets.write(key, secret))
        err << "envelopia: no secret store kept the password; it will be asked for again" << Qt::endl;
    return 0;
}

} // namespace envelopia
