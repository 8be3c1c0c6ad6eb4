#pragma once
// The note and prefix lists the program ships, used when the user's list
// files are missing.
#include <QStringList>

namespace envelopia {

QStringList builtinNoteList();
QStringList builtinPrefixList();

// The list files hold one entry a line, CR LF, in Windows-1252 - or, when an
// entry needs another script, in UTF-8 after a byte-order mark that tells
// the file's form.
QByteArray listFileBytes(const QStringList &entries);
inline constexpr char kUtf8ListMark[] = "\xEF\xBB\xBF";

} // namespace envelopia
