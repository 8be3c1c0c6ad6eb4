#pragma once
// The catalogue's own file (SHEETS.TXT shipped, MYSHEETS.TXT the user's):
// UTF-8 text, one sheet a line, fields separated by tabs - brand, code,
// description, paper, unit ("in" or "mm"), label width, height, corner
// radius, columns, rows, left, top, horizontal and vertical pitch - numbers
// with a decimal point. Lines starting with '#' and empty lines are notes.
#include "labels/SheetCatalogue.h"

#include <QByteArray>

namespace envelopia {

struct SheetTextReading {
    QList<SheetEntry> entries;
    int skipped = 0;      // lines that are no usable sheet
    QStringList problems; // "LINE: why", the first few
};
// `source` names the file in the entries and problems.
SheetTextReading readSheetText(QByteArrayView bytes, const QString &source);
// Lengths are written in the unit that gives them exactly: millimetres for
// A4 sheets, inches otherwise.
QByteArray sheetText(const QList<SheetEntry> &entries);
// Adds the entry to the user's file at `path` (one of the same brand and
// code is replaced). Throws FileError naming the file.
void addUserSheet(const QString &path, const SheetEntry &entry);

} // namespace envelopia
