#pragma once
// The parts of a letter beside its body that word processors write: running
// headers and footers (a letterhead, a footer with the company's address),
// for every page, the first page, left or right pages. Each is a document of
// its own, kept as a child of the letter's document so that it travels with
// it: read from rich text, written back, shown in the preview and printed.
#include <QByteArray>
#include <QList>
#include <optional>

class QTextDocument;

namespace envelopia {

enum class LetterPart { Header, FirstHeader, LeftHeader, RightHeader, Footer, FirstFooter, LeftFooter, RightFooter };

inline constexpr LetterPart kLetterParts[] = {LetterPart::Header,      LetterPart::FirstHeader, LetterPart::LeftHeader,
                                             LetterPart::RightHeader, LetterPart::Footer,      LetterPart::FirstFooter,
                                             LetterPart::LeftFooter,  LetterPart::RightFooter};

// The rich-text word of a part ("header", "footerf"...) and back.
QByteArray letterPartWord(LetterPart part);
std::optional<LetterPart> letterPartOfWord(QByteArrayView word);

// The part's document, or null when the letter has none.
QTextDocument *letterPart(const QTextDocument &letter, LetterPart part);
// A new, empty document for the part (an old one is replaced).
QTextDocument &makeLetterPart(QTextDocument &letter, LetterPart part);
void clearLetterParts(QTextDocument &letter);
// The header or footer printed on page `page` (from 1): the first page's
// own when there is one, else the left or right page's, else the general one.
QTextDocument *letterPartForPage(const QTextDocument &letter, bool header, int page, bool facingPages = false);

} // namespace envelopia
