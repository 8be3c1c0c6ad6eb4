/*
 * Finds, creates and deletes a letter's header and footer documents, which are direct children of
 * its QTextDocument. The object name, built from the part's rich-text word, is the link between a
 * part and its document, and every lookup goes through letterPart. Ownership stays with the
 * letter, so callers must not delete what they are handed.
 */
#include "letterwriter/LetterParts.h"

#include <QTextDocument>

namespace envelopia {
namespace {

QString objectName(LetterPart part)
{
    return QStringLiteral("letter part ") + QString::fromLatin1(letterPartWord(part));
}

} // namespace

QByteArray letterPartWord(LetterPart part)
{
    // The words must stay distinct: they also form the object names, and letterPartOfWord returns
    // the first match.
    switch (part) {
    case LetterPart::Header: return "header";
    case LetterPart::FirstHeader: return "headerf";
    case LetterPart::LeftHeader: return "headerl";
    case LetterPart::RightHeader: return "headerr";
    case LetterPart::Footer: return "footer";
    case LetterPart::FirstFooter: return "footerf";
    case LetterPart::LeftFooter: return "footerl";
    case LetterPart::RightFooter: return "footerr";
    }
    return {};
}

std::optional<LetterPart> letterPartOfWord(QByteArrayView word)
{
    for (const LetterPart part : kLetterParts) {
        if (letterPartWord(part) == word)
            return part;
    }
    return std::nullopt;
}

QTextDocument *letterPart(const QTextDocument &letter, LetterPart part)
{
    return letter.findChild<QTextDocument *>(objectName(part), Qt::FindDirectChildrenOnly);
}

QTextDocument &makeLetterPart(QTextDocument &letter, LetterPart part)
{
    // The old document goes first, or two children would share a name and letterPart could find
    // the wrong one. Pointers to the old part are invalid afterwards; deleting null does nothing.
    delete letterPart(letter, part);
    auto *document = new QTextDocument(&letter);
    document->setObjectName(objectName(part));
    document->setDefaultFont(letter.defaultFont());
    return *document;
}

void clearLetterParts(QTextDocument &letter)
{
    for (const LetterPart part : kLetterParts)
        delete letterPart(letter, part);
}

QTextDocument *letterPartForPage(const QTextDocument &letter, bool header, int page, bool facingPages)
{
    // Left (even) and right (odd) pages differ only on facing pages; without
    // them the right page's part, else the general one, serves every page,
    // as word processors print it.
    const auto find = [&](LetterPart general, LetterPart first, LetterPart left, LetterPart right) -> QTextDocument * {
        // The first page's own part goes before the side parts, even on facing pages.
        QTextDocument *own = page == 1 ? letterPart(letter, first) : nullptr;
        if (own)
            return own;
        if (!facingPages) {
            if (QTextDocument *part = letterPart(letter, general))
                return part;
            return letterPart(letter, right);
        }
        if (QTextDocument *side = letterPart(letter, page % 2 == 0 ? left : right))
            return side;
        // With facing pages, page 2 of a letter that has only right and general parts gets the
        // general one; with a right part alone it gets null.
        return letterPart(letter, general);
    };
    return header ? find(LetterPart::Header, LetterPart::FirstHeader, LetterPart::LeftHeader, LetterPart::RightHeader)
                  : find(LetterPart::Footer, LetterPart::FirstFooter, LetterPart::LeftFooter, LetterPart::RightFooter);
}

} // namespace envelopia
