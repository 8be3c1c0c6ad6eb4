#pragma once
#include <QString>

namespace envelopia {

// The key that sorts a name line by its last word: the last word that is
// not a suffix (Jr., Inc., III ...), cut to six characters, then the line
// up to and including the blank before it.
enum class LastWordVariant {
    AddressBook, // the line trimmed, four characters against the long suffix list
    PrintList,   // the line as it is, three characters against the short list
};
QString lastWordKey(const QString &line, LastWordVariant variant = LastWordVariant::AddressBook);

} // namespace envelopia
