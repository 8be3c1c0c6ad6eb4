#pragma once
// Writes a text document as rich text (RTF 1.x) that word processors read:
// the font and colour tables, page size and margins, paragraphs with their
// alignment, indents and tab stops, character attributes, tables and
// pictures (in the form they were read in when it is one the reader knows,
// else PNG; raw bytes for a picture over a megabyte). Characters outside
// Windows-1252 are written as Unicode escapes, so no text is lost.
#include "letterwriter/LetterPage.h"

#include <QByteArray>

class QTextDocument;

namespace envelopia {

QByteArray writeRtf(const QTextDocument &document, const LetterPage &page);

} // namespace envelopia
