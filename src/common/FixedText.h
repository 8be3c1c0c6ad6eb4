#pragma once
// The fixed text slot of every record: one length byte, then `capacity`
// bytes of which the first `length` are the text. A file's slots hold
// Windows-1252, one byte a character, or - in a file marked as the Unicode
// form - UTF-8, where the capacity counts bytes and a slot holds fewer
// characters of other scripts. Records without room for a file-wide marker
// mark each slot instead: a slot whose bytes start with the UTF-8 byte-order
// mark holds UTF-8, any other slot Windows-1252.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace envelopia {

// WideUtf8 is the Unicode form of books written now: a slot holds
// `capacity` characters of any script, in three bytes a character of room.
// Utf8 is the earlier one, whose capacity counted bytes; it is only read.
enum class TextForm { Cp1252, Utf8, MarkedSlot, WideUtf8 };

// The byte-order mark that starts a slot of UTF-8 in the marked-slot form.
inline constexpr char kUtf8SlotMark[] = "\xEF\xBB\xBF";
inline constexpr qsizetype kUtf8SlotMarkSize = 3;

// Bytes a slot of this capacity takes in a record.
constexpr qsizetype fixedTextSize(int capacity) { return qsizetype(capacity) + 1; }
constexpr qsizetype fixedTextSize(int capacity, TextForm form)
{
    return form == TextForm::WideUtf8 ? 3 * qsizetype(capacity) + 1 : fixedTextSize(capacity);
}

// A length byte above the capacity is read as the capacity; bytes missing at
// the end of a short buffer are not read.
QString readFixedText(QByteArrayView record, qsizetype offset, int capacity, TextForm form = TextForm::Cp1252);

// Longer text is cut to the capacity, never rejected - in UTF-8 at the end
// of the last whole character that fits; unused bytes are zeroed.
void writeFixedText(QByteArray &record, qsizetype offset, int capacity, const QString &text,
                    TextForm form = TextForm::Cp1252);

// How many code units of `text` a slot of `capacity` bytes keeps: the text
// is cut only between characters as the reader sees them (a letter with its
// accents, a surrogate pair, a flag stay whole).
qsizetype charactersThatFit(QStringView text, int capacity, TextForm form);
// The code units of `text` a slot of `capacity` bytes keeps in the form the
// text needs: `capacity` Western characters, fewer of other scripts.
// In the marked-slot form, other scripts also give up the mark's three bytes.
qsizetype slotCharacters(QStringView text, int capacity, TextForm form = TextForm::Utf8);
// `text` as a slot of `capacity` bytes in the form keeps it.
QString fittedToSlot(const QString &text, int capacity, TextForm form);
// The bytes `text` takes in the form.
qsizetype encodedSize(QStringView text, TextForm form);

} // namespace envelopia
