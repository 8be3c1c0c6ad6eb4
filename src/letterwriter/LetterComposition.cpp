/*
 * Builds a new letter through one cursor that moves from top to bottom, so the order of the calls
 * is the order on the page. The address lines come from LetterAddresses and the date arrives as
 * finished text, such as longDateText or shortDateText returns.
 */
#include "letterwriter/LetterComposition.h"

#include <QLocale>
#include <QTextCursor>
#include <QTextDocument>

namespace envelopia {

QTextCharFormat startupFormat(const StartupFont &font)
{
    QTextCharFormat f;
    f.setFontFamilies({font.name});
    f.setFontPointSize(font.size);
    f.setFontWeight(font.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(font.italic);
    return f;
}

QString longDateText(QDate date)
{
    return QLocale::system().toString(date, QLocale::LongFormat);
}

QString shortDateText(QDate date)
{
    return QLocale::system().toString(date, QLocale::ShortFormat);
}

void composeNewLetter(QTextDocument &document, const LetterAddresses &addresses, const StartupFont &font,
                      const QString &date)
{
    document.clear();
    QTextCursor cursor(&document);
    QTextCharFormat heading;
    heading.setFontFamilies({QStringLiteral("Times New Roman")});
    heading.setFontPointSize(12);
    heading.setFontWeight(QFont::Bold);
    // Each item is a paragraph of its own: its text, then its paragraph end,
    // which carries the attributes on to the next paragraph.
    const auto paragraph = [&cursor](const QString &text, const QTextCharFormat &format) {
        // The block's own character format gives an empty paragraph its font, as inserting an
        // empty string leaves no text to carry one.
        cursor.setBlockCharFormat(format);
        cursor.insertText(text, format);
        cursor.insertBlock(QTextBlockFormat(), format);
    };
    for (const QString &line : addresses.returnLines) {
        // Empty slots leave no gap: three filled lines give three paragraphs.
        if (!line.isEmpty())
            paragraph(line, heading);
    }
    paragraph(date, heading);
    cursor.insertBlock(QTextBlockFormat(), heading);
    const QTextCharFormat body = startupFormat(font);
    paragraph(QString(), body);
    for (const QString &line : addresses.deliveryLines) {
        if (!line.isEmpty())
            paragraph(line, body);
    }
    cursor.insertBlock(QTextBlockFormat(), body);
    cursor.insertBlock(QTextBlockFormat(), body);
    cursor.setBlockCharFormat(body);
    // Must come last, since each insertion above marks the document as modified.
    document.setModified(false);
}

} // namespace envelopia
