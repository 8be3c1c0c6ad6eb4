#include "cli/SyncCommand.h"

#include "core/AppConfig.h"
#include "core/ConfigFile.h"
#include "core/SenderCountry.h"
#include "exchange/CardDavDiscovery.h"
#include "exchange/DavConnection.h"
#include "exchange/ServerBook.h"

#include <QFileInfo>

namespace envelopia {

QString syncUsage()
{
    return QStringLiteral("usage: envelopia --sync BOOK.ADD [--server URL --user NAME]");
}

std::variant<SyncCommandLine, QString> parseSyncArguments(const QStringList &arguments)
{
    SyncCommandLine request;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments[i];
        if (arg == QLatin1String("--server") || arg == QLatin1String("--user")) {
            if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty())
                return QStringLiteral("%1 needs a value").arg(arg);
            const QString value = arguments[++i];
            if (arg == QLatin1String("--user")) {
                request.user = value;
                continue;
            }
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
    if (request.server.isEmpty() != request.user.isEmpty())
        return QStringLiteral("--server and --user go together");
    // A collection's address ends with its slash.
    if (!request.server.isEmpty() && !request.server.path().isEmpty() && !request.server.path().endsWith(u'/'))
        request.server.setPath(request.server.path() + u'/');
    return request;
}

int runSync(const SyncCommandLine &request, const AppFolders &folders, const std::function<QString()> &password,
            QTextStream &out, QTextStream &err)
{
    QString problem;
    const std::optional<ServerBookState> state = readServerBookState(request.book, &problem);
    if (!problem.isEmpty()) {
        err << "envelopia: " << problem << Qt::endl;
        return 1;
    }
    QUrl server = request.server;
    QString user = request.user;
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
    const QString secret = password();
    if (!request.server.isEmpty()) {
        // A host alone, or the user's home: the address book is looked for.
        const AddressBookDiscovery found = discoverAddressBooks(server, DavConnection(user, secret));
        if (!found.error.isEmpty()) {
            err << "envelopia: " << server.toDisplayString(QUrl::RemoveUserInfo) << ": " << found.error << Qt::endl;
            return 1;
        }
        if (found.books.size() != 1) {
            err << "envelopia: " << server.toDisplayString(QUrl::RemoveUserInfo)
                << (found.books.isEmpty() ? QStringLiteral(" has no address book for this user")
                                          : QStringLiteral(" has several address books; give --server one of:"))
                << Qt::endl;
            for (const FoundAddressBook &book : found.books)
                err << "  " << book.url.toDisplayString(QUrl::RemoveUserInfo) << "  (" << book.name << ")" << Qt::endl;
            return 1;
        }
        server = found.books.first().url;
    }
    AppConfig config = AppConfig::defaults(folders.dataFolder);
    ConfigFile(folders.configPath).read(config);
    const ServerSync sync = syncServerBook(request.book, server, user, secret, senderCountry(config));
    if (!sync.ok) {
        err << "envelopia: " << server.toDisplayString(QUrl::RemoveUserInfo) << ": " << sync.error
            << "; the copy is as it was" << Qt::endl;
        return 1;
    }
    out << request.book << ": " << sync.total << " cards from " << server.toDisplayString(QUrl::RemoveUserInfo) << " ("
        << sync.added << " new, " << sync.changed << " changed, " << sync.removed << " removed; " << sync.sent
        << " changes of this copy sent)" << Qt::endl;
    if (sync.conflicts > 0)
        err << "envelopia: " << sync.conflicts << " cards were changed on the server too: the server's cards are kept, "
            << "and the changes made here are beside them, marked \"(conflict)\"" << Qt::endl;
    return 0;
}

} // namespace envelopia
