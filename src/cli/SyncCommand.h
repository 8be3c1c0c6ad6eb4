#pragma once
// "envelopia --sync BOOK.ADD [--server URL --user NAME]": brings the copy of
// a server's address book up to date without a window (a cron job before a
// print run). With --server the book is first made the copy of that
// collection. The password comes from standard input when that is not a
// terminal, else it is asked for on the terminal without echo.
#include "core/AppFolders.h"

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
};

std::variant<SyncCommandLine, QString> parseSyncArguments(const QStringList &arguments);
QString syncUsage();
// `password`: asked for only when the sync goes ahead.
int runSync(const SyncCommandLine &request, const AppFolders &folders, const std::function<QString()> &password,
            QTextStream &out, QTextStream &err);

} // namespace envelopia
