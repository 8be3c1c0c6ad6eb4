#pragma once
// Opening a book the disk search found: the file is checked before anything
// changes, made writable, loaded as the current book (the previous book
// comes back when it cannot be read) and, when it lies in the program
// folder, offered to be copied to the data folder.
#include <QString>

namespace envelopia {

struct AppContext;
class AddressBookDocument;

// The line an empty result list shows instead of a path.
inline constexpr char kNoMatchingFiles[] = "No matching files found";

// True when a book was loaded (the search window then closes); false when
// the path was refused with its message and nothing changed.
bool openFoundBook(AppContext &context, AddressBookDocument &document, const QString &path);

} // namespace envelopia
