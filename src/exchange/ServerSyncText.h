#pragma once
// What a sync tells the user, the same in the window and on the command line.
#include <QString>
#include <QStringList>

namespace envelopia {

// Edits of cards that were changed on the server meanwhile.
inline QString conflictsText(int conflicts)
{
    return (conflicts == 1 ? QStringLiteral("1 card was changed on the server too. The server's card is kept, and the "
                                            "change made here is beside it, marked \"(conflict)\"")
                           : QStringLiteral("%1 cards were changed on the server too. The server's cards are kept, and "
                                            "the changes made here are beside them, marked \"(conflict)\"")
                                 .arg(conflicts));
}

// Cards of the server that the copy leaves out, named.
inline QString skippedCardsText(const QStringList &skipped)
{
    return (skipped.size() == 1 ? QStringLiteral("1 card of the server was left out: ")
                                : QStringLiteral("%1 cards of the server were left out: ").arg(skipped.size()))
           + skipped.join(QStringLiteral(", "));
}

// A book the server would not let this user change, said once a sync.
inline QString readOnlyText(int unsent, const QString &refusedRequest)
{
    return QStringLiteral("The book is read-only on the server for this user (it refused %1): %2 made here %3 not "
                          "sent and %4 in the copy; the server's changes came all the same")
        .arg(refusedRequest, unsent == 1 ? QStringLiteral("1 change") : QStringLiteral("%1 changes").arg(unsent),
             unsent == 1 ? QStringLiteral("was") : QStringLiteral("were"),
             unsent == 1 ? QStringLiteral("stays") : QStringLiteral("stay"));
}

} // namespace envelopia
