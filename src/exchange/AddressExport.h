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

struct ExportText {
    QByteArray bytes;
    // Fields whose tabs or line breaks became blanks (tab type only).
    int fieldsChanged = 0;
    // Windows-1252 was asked for a book holding other scripts: the file was
    // written in UTF-8 instead, so no character is lost.
    bool writtenAsUtf8Instead = false;
};

// One line without its end. A quote inside a quoted field is doubled, so the
// file reads back into the same fields; in the tab type a tab or line break
// inside a field becomes a blank, so the columns never shift.
QString exportLine(const QStringList &fields, ExportType type, int *fieldsChanged = nullptr);
// The header and every entry of the list, in its order.
ExportText exportBook(const TSortList &book, ExportType type, ExportEncoding encoding);
// "N Lines saved to PATH", and the fields changed when there were any.
QString exportSummary(qsizetype lines, const QString &path, int fieldsChanged, bool writtenAsUtf8Instead = false);
// The note for a book exported in UTF-8 although Windows-1252 was asked.
QString utf8InsteadNote();

} // namespace envelopia
