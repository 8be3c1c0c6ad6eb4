#pragma once
// Prints a letter page by page on a print canvas: the text in the page's
// margins, laid out for the printer's resolution; the letter's own header
// and footer (a letterhead) at their distances from the paper's edges; and,
// when the letter has no footer of its own, from the second page on "page N"
// in Arial 10 centred in the footer area, one text height below its top.
// The first page carries no number.
#include "letterwriter/LetterPage.h"

#include <QRect>
#include <memory>

class QTextDocument;

namespace envelopia {

class PrintCanvas;

// A copy of the document laid out in pages of the page's text area at
// `dotsPerInch`; its page count is the letter's.
std::shared_ptr<const QTextDocument> layOutLetter(const QTextDocument &document, const LetterPage &page,
                                                  int dotsPerInch);

// A header or footer laid out at the text area's width, as tall as it is.
std::shared_ptr<const QTextDocument> layOutPart(const QTextDocument &part, const LetterPage &page, int dotsPerInch);

// The footer area of a page in the canvas's units, relative to the paper.
QRect footerArea(const LetterPage &page, int dotsPerInch);

// Prints the whole letter as one job; returns the pages printed. Throws
// PrintError when the job cannot start.
// The page the letter's body takes: its margins, grown where a header or
// footer needs more room than they leave.
LetterPage bodyPage(const QTextDocument &document, const LetterPage &page);
int printLetter(const QTextDocument &document, const LetterPage &page, PrintCanvas &canvas, const QString &title);

} // namespace envelopia
