#pragma once
// The address book as a text file other programs read: a header line and one
// line per entry in list order, the ten fields quoted and comma-separated or
// tab-separated, lines ended by CR LF.
#include <QByteArray>
#include <QStringList>

namespace envelopia {

class TSortList;

enum class ExportType { Comma, Tab };
// Windows-1252 as the book stores it, or UTF-8 for programs that expect it.
enum class ExportEncoding { Windows1252, Utf8 };

// One line without its end. A quote inside a quoted field is doubled, so the
// file reads back into the same fields.
QString exportLine(const QStringList &fields, ExportType type);
// The header and every entry of the list, in its order.
QByteArray exportBook(const TSortList &book, ExportType type, ExportEncoding encoding);

} // namespace envelopia
