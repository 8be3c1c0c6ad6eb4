#pragma once
// What a sync tells the user, the same in the window and on the command line.
#include <QString>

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

} // namespace envelopia
