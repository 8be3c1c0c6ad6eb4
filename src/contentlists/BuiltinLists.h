#pragma once
// The note and prefix lists the program ships, used when the user's list
// files are missing.
#include <QStringList>

namespace envelopia {

QStringList builtinNoteList();
QStringList builtinPrefixList();

// The list files hold one entry a line, CR LF, 8-bit text.
QByteArray listFileBytes(const QStringList &entries);

} // namespace envelopia
