#pragma once
// A backup copy of the current address book in another folder: checked,
// asked about, written whole (a temporary file renamed over the target)
// and compared with the book before it is reported as saved.
#include <QString>

namespace envelopia {

struct AppContext;

enum class BackupResult { Saved, Refused, Failed };

// Every question and message goes through the context's dialogs; a saved
// backup's folder becomes "Address Backup Dir".
BackupResult backUpBook(AppContext &context, const QString &book, const QString &folder);

} // namespace envelopia
