#pragma once
// Fields of a letter (rich text's \field): the instruction ("PAGE",
// "NUMPAGES", "DATE", "HYPERLINK \"https://...\"") is kept on the text the
// field shows, so a save writes the field back and a print shows the live
// value: the page's number, the number of pages, today's date.
#include <QDate>
#include <QString>
#include <QTextFormat>

class QTextDocument;

namespace envelopia {

void markField(QTextCharFormat &format, const QString &instruction);
// Empty when the text is no field's.
QString fieldInstruction(const QTextFormat &format);
// The address of a HYPERLINK instruction; empty for any other.
QString hyperlinkAddress(const QString &instruction);
// Whether the document shows a field whose value a print fills in.
bool hasLiveFields(const QTextDocument &document);
// Each PAGE, NUMPAGES and DATE field's text replaced by its value for page
// `page` of `pages`, in the field's own format.
void fillLiveFields(QTextDocument &document, int page, int pages, const QDate &today);

} // namespace envelopia
