#pragma once
// The note list (NOTELIST.TXT) and the prefix list (TITLES.TXT): one item a
// line, CR LF after every line, 8-bit text, kept exactly as typed.
#include <QString>
#include <QStringList>
#include <optional>

namespace envelopia {

inline constexpr char kNoteListFile[] = "NOTELIST.TXT";
inline constexpr char kPrefixListFile[] = "TITLES.TXT";

// The items of a list file; nothing when the file is missing or unreadable.
std::optional<QStringList> readListFile(const QString &path);
// Replaces the file; throws FileError when it cannot be written.
void writeListFile(const QString &path, const QStringList &items);
// The bytes of a list file are the items, each followed by CR LF; a text
// box's lines come back from them unchanged (an empty text box is no items).
QStringList listItemsOfText(const QString &text);

// "NONE" in any case stands for no note.
bool isNoNote(const QString &item);

} // namespace envelopia
