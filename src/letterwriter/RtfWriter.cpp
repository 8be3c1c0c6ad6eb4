/*
 * Turns a text document and its page into RTF bytes. A writer walks the frames down to tables,
 * paragraphs and fragments and appends each piece to one body buffer, while fonts and colours get
 * their numbers from shared tables on first use. The font and colour tables stand at the front of
 * the output but can only be put together once the headers, footers and body have been written.
 * Headers and footers are documents of their own and take the same walk, with the writer's
 * document and buffer swapped meanwhile.
 */
#include "letterwriter/RtfWriter.h"

#include "common/Cp1252.h"
#include "letterwriter/HiddenText.h"
#include "letterwriter/LetterFields.h"
#include "letterwriter/LetterParts.h"
#include "letterwriter/PictureSource.h"
#include "letterwriter/RtfCodePages.h"
#include "letterwriter/RtfReader.h"
#include "letterwriter/SectionBreaks.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <utility>

namespace envelopia {
namespace {

// Pictures larger than this are written as raw bytes, smaller ones as the
// hexadecimal digits every reader takes.
constexpr qsizetype kBinaryPictureBytes = 1 << 20;

// Collects the fonts and colours a document uses, in order of first use.
class Tables {
public:
    // The position in the list is the number written after \f, so entries must not be removed or
    // reordered once text has been written. An unknown family is added at the end.
    int font(const QString &family)
    {
        const qsizetype i = m_fonts.indexOf(family);
        if (i >= 0)
            return int(i);
        m_fonts.append(family);
        return int(m_fonts.size() - 1);
    }
    // Index 0 is the automatic colour.
    int colour(const QColor &colour)
    {
        // The mask drops the alpha byte, so colours that differ only in transparency share one
        // entry. Results are one above the list position: the first colour sits at 0 and is
        // returned as 1, which after the append is simply the new size.
        const QRgb rgb = colour.rgb() & 0xFFFFFF;
        const qsizetype i = m_colours.indexOf(rgb);
        if (i >= 0)
            return int(i) + 1;
        m_colours.append(rgb);
        return int(m_colours.size());
    }
    QByteArray header() const;
    // The code pages fonts' names were read in, to write them back in.
    void setFontCodePages(const QVariantMap &pages) { m_fontCodePages = pages; }

private:
    QStringList m_fonts;
    // Font family name to code page number; a family without an entry is read as page 0.
    QVariantMap m_fontCodePages;
    QList<QRgb> m_colours;
};

QByteArray escaped(QStringView text)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\t') {
            // The space ends the control word and is swallowed by the reader; without it a
            // following letter would become part of the word. Tab and newline must be tested
            // before the branch for control characters, which would drop them.
            out += "\\tab ";
        } else if (u == QChar::LineSeparator || u == '\n') {
            out += "\\line ";
        } else if (u == QChar::Nbsp) {
            out += "\\~";
        } else if (u >= 0x20 && u < 0x80) {
            out += char(u);
        } else if (u < 0x20) {
            continue; // control characters have no place in a letter
        } else if (u == 0x00B7) {
            out += "\\u183?"; // the middle dot: as a byte, the Symbol font's bullet
        } else if (nonCp1252Characters(QStringView(&c, 1)).isEmpty()) {
            // One byte as two hexadecimal digits: é is E9 in code page 1252 and becomes \'e9.
            out += "\\'" + toCp1252(QStringView(&c, 1)).toHex();
        } else {
            // \uN takes a signed 16-bit number; '?' is what an old reader shows.
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return out;
}

QByteArray Tables::header() const
{
    QByteArray out = "{\\fonttbl";
    for (qsizetype i = 0; i < m_fonts.size(); ++i) {
        // A name beyond Western text goes back in the code page it came in,
        // as readers of font tables expect it, when that page holds it.
        const int page = m_fontCodePages.value(m_fonts[i]).toInt();
        const QByteArray bytes = page > 0 ? rtf::encodedInCodePage(m_fonts[i], page) : QByteArray();
        if (!bytes.isEmpty() && rtf::charsetOfCodePage(page) != 0) {
            QByteArray name;
            // Backslash and braces are written as hexadecimal too, since in a double-byte code
            // page the second byte of a character can have their values and would otherwise be
            // read as syntax.
            for (const char b : bytes)
                name += uchar(b) < 0x80 && b != '\\' && b != '{' && b != '}' ? QByteArray(1, b)
                                                                           : "\\'" + QByteArray(1, b).toHex();
            out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset" + QByteArray::number(rtf::charsetOfCodePage(page))
                   + ' ' + name + ";}";
        } else {
            out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 " + escaped(m_fonts[i]) + ";}";
        }
    }
    // The lone semicolon is the empty entry 0, the automatic colour, which is why the first
    // collected colour is number 1.
    out += "}\r\n{\\colortbl;";
    for (QRgb rgb : m_colours)
        out += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" + QByteArray::number(qGreen(rgb)) + "\\blue"
               + QByteArray::number(qBlue(rgb)) + ';';
    out += "}\r\n";
    return out;
}

// A control word with a length converted to twips. Nothing ends the number here, so the caller
// must go on with another control word, a space or a line break.
QByteArray twips(const char *word, double units)
{
    return QByteArray(word) + QByteArray::number(unitsToTwips(units));
}

class Writer {
public:
    // Only the address is kept, so the document must outlive the writer.
    Writer(const QTextDocument &document) : m_document(&document) {}
    QByteArray body() const { return m_body; }
    // A header or footer as its group, its fonts and colours in the
    // letter's tables.
    QByteArray partGroup(const QByteArray &word, const QTextDocument &part);
    Tables &tables() { return m_tables; }
    void frame(const QTextFrame *frame, bool inTable);

private:
    // With inTable the paragraph is marked as a cell's and starts no section; with last it gets no
    // closing \par.
    void block(const QTextBlock &block, bool inTable, bool last);
    void paragraphFormat(const QTextBlockFormat &format, bool inTable);
    void fragment(const QTextFragment &fragment);
    QByteArray characterAttributes(const QTextCharFormat &format);
    void picture(const QTextImageFormat &format);
    void table(const QTextTable *table);

    const QTextDocument *m_document; // the letter, or the part being written
    // Shared by the letter and its headers and footers, so a font or colour number means the same
    // in all of them.
    Tables m_tables;
    QByteArray m_body;
};

// While the part is written, m_document points to it, so that default font, picture resources,
// text width and the root frame test in frame() are the part's own. The letter's body is set aside
// and put back, and m_tables stays as it is, so the part's fonts and colours add to the letter's.
QByteArray Writer::partGroup(const QByteArray &word, const QTextDocument &part)
{
    const QTextDocument *letter = std::exchange(m_document, &part);
    QByteArray body = std::exchange(m_body, QByteArray());
    frame(part.rootFrame(), false);
    QByteArray group = "{\\" + word + ' ' + m_body + "}\r\n";
    m_body = std::move(body);
    m_document = letter;
    return group;
}

void Writer::frame(const QTextFrame *frame, bool inTable)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (const QTextFrame *child = it.currentFrame()) {
            if (const auto *t = qobject_cast<const QTextTable *>(child))
                table(t);
            else
                this->frame(child, inTable);
        } else {
            auto next = it;
            ++next;
            // Being last in its frame is not enough to go without \par: the last paragraph of a
            // frame nested in the text is followed by more text and needs its mark, or the two
            // would run together.
            block(it.currentBlock(), inTable, next.atEnd() && (inTable || frame == m_document->rootFrame()));
        }
    }
}

void Writer::paragraphFormat(const QTextBlockFormat &format, bool inTable)
{
    // \pard resets the paragraph properties, so each paragraph states its own in full and values
    // left out below fall back to the defaults, not to the previous paragraph's.
    m_body += "\\pard";
    if (inTable)
        m_body += "\\intbl";
    switch (format.alignment() & Qt::AlignHorizontal_Mask) {
    case Qt::AlignHCenter: m_body += "\\qc"; break;
    case Qt::AlignRight: m_body += "\\qr"; break;
    case Qt::AlignJustify: m_body += "\\qj"; break;
    default: m_body += "\\ql"; break;
    }
    if (format.leftMargin() != 0)
        m_body += twips("\\li", format.leftMargin());
    if (format.rightMargin() != 0)
        m_body += twips("\\ri", format.rightMargin());
    if (format.textIndent() != 0)
        m_body += twips("\\fi", format.textIndent());
    // The kind of a tab stop is a word before its \tx and holds for that stop only; a left tab has
    // no such word.
    for (const QTextOption::Tab &tab : format.tabPositions()) {
        if (tab.type == QTextOption::RightTab)
            m_body += "\\tqr";
        else if (tab.type == QTextOption::CenterTab)
            m_body += "\\tqc";
        m_body += twips("\\tx", tab.position);
    }
    // Outside tables block() has already written a section start as \sect, so \pagebb would ask
    // for a second break. In a cell no section is written, and the paragraph's own page break
    // counts.
    if ((format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) && (inTable || sectionStart(format) == SectionStart::None))
        m_body += "\\pagebb";
    if (format.topMargin() > 0)
        m_body += twips("\\sb", format.topMargin());
    if (format.bottomMargin() > 0)
        m_body += twips("\\sa", format.bottomMargin());
    // Proportional heights are percentages and 240 stands for a single line, so 150 becomes
    // \sl360\slmult1, while 100 is the default and is left out. The minus sign makes a height
    // exact; without it the value is a minimum.
    switch (format.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        if (format.lineHeight() != 100)
            m_body += "\\sl" + QByteArray::number(qRound(format.lineHeight() * 240 / 100)) + "\\slmult1";
        break;
    case QTextBlockFormat::FixedHeight: m_body += "\\sl-" + QByteArray::number(unitsToTwips(format.lineHeight())) + "\\slmult0"; break;
    case QTextBlockFormat::MinimumHeight: m_body += twips("\\sl", format.lineHeight()) + "\\slmult0"; break;
    default: break;
    }
    m_body += ' ';
}

void Writer::block(const QTextBlock &block, bool inTable, bool last)
{
    // A section starts here: the break is the section's, not a page break
    // of the paragraph.
    // A table's cells are inside one section.
    const SectionStart section = inTable ? SectionStart::None : sectionStart(block.blockFormat());
    if (section != SectionStart::None)
        m_body += section == SectionStart::NewPage ? "\\sect\\sectd " : "\\sect\\sectd\\sbknone ";
    paragraphFormat(block.blockFormat(), inTable);
    for (auto it = block.begin(); !it.atEnd(); ++it)
        fragment(it.fragment());
    // Hidden text kept with the paragraph, not with a fragment, goes after the visible text and
    // before the paragraph mark.
    if (const QString hidden = hiddenText(block.blockFormat()); !hidden.isEmpty())
        m_body += "{\\v " + escaped(hidden) + '}';
    // An empty paragraph keeps its character attributes (its line height)
    // by carrying them to its paragraph mark.
    if (block.text().isEmpty())
        m_body += "\\plain" + characterAttributes(block.charFormat()) + ' ';
    // A cell mark ends a cell's last paragraph; the document's last
    // paragraph has no mark.
    if (!last)
        m_body += "\\par";
    m_body += "\r\n";
}

// Returns the words without a closing space, so callers can add \v or must add the space
// themselves. Whatever the format leaves unset comes from the current document's default font.
// Calling this also enters the font and colours in the tables.
QByteArray Writer::characterAttributes(const QTextCharFormat &format)
{
    const QFont font = format.font().resolve(m_document->defaultFont());
    QByteArray out = "\\f" + QByteArray::number(m_tables.font(font.family()));
    // A font sized in pixels reports a point size of -1, and 12 is used then. \fs counts half
    // points: 10.5 becomes \fs21.
    const double size = font.pointSizeF() > 0 ? font.pointSizeF() : 12.0;
    out += "\\fs" + QByteArray::number(qRound(size * 2));
    if (font.bold())
        out += "\\b";
    if (font.italic())
        out += "\\i";
    if (font.underline())
        out += "\\ul";
    if (font.strikeOut())
        out += "\\strike";
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        out += "\\cf" + QByteArray::number(m_tables.colour(format.foreground().color()));
    // A brush without a style paints nothing but still has a colour, which would otherwise be
    // written as a real background.
    if (format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush)
        out += "\\chcbpat" + QByteArray::number(m_tables.colour(format.background().color()));
    return out;
}

void Writer::fragment(const QTextFragment &fragment)
{
    const QTextCharFormat format = fragment.charFormat();
    if (format.isImageFormat()) {
        // Neighbouring pictures of equal format form one fragment with one character for each, so
        // the picture is written once per character.
        for (int i = 0; i < fragment.length(); ++i)
            picture(format.toImageFormat());
        return;
    }
    // The hidden text precedes the visible run it belongs to, in a group of its own so that \v
    // ends at the brace and does not hide the run.
    if (const QString hidden = hiddenText(format); !hidden.isEmpty())
        m_body += "{\\plain" + characterAttributes(format) + "\\v " + escaped(hidden) + '}';
    const QByteArray run = "{\\plain" + characterAttributes(format) + ' ' + escaped(fragment.text()) + '}';
    // A field's text goes back as the field's result, after its instruction.
    if (const QString instruction = fieldInstruction(format); !instruction.isEmpty())
        m_body += "{\\field{\\*\\fldinst " + escaped(instruction) + "}{\\fldrslt " + run + "}}";
    else
        m_body += run;
}

void Writer::picture(const QTextImageFormat &format)
{
    const QVariant resource = m_document->resource(QTextDocument::ImageResource, QUrl(format.name()));
    QImage image = resource.value<QImage>();
    if (image.isNull())
        image = QImage(format.name());
    // The kept source bytes are enough to write a picture whose image cannot be loaded; only when
    // both are lacking is nothing written.
    std::optional<PictureSource> source = pictureSource(format);
    if (image.isNull() && !source)
        return;
    // A picture read from a form the letter writer knows goes back in that
    // form, byte for byte; others are written as PNG, or as JPEG when a PNG
    // would be more than any reader takes.
    if (!source) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        source = PictureSource{PictureForm::Png, png};
        if (png.size() > RtfLimits{}.maxPictureBytes) {
            QByteArray jpeg;
            QBuffer jpegBuffer(&jpeg);
            jpegBuffer.open(QIODevice::WriteOnly);
            // JPEG has no transparency, so the image is brought to a format without alpha before
            // it is saved.
            image.convertToFormat(QImage::Format_RGB32).save(&jpegBuffer, "JPEG", 90);
            source = PictureSource{PictureForm::Jpeg, jpeg};
        }
    }
    const double width = format.width() > 0 ? format.width() : image.width();
    const double height = format.height() > 0 ? format.height() : image.height();
    QByteArray kind;
    QSize extent = image.size();
    switch (source->form) {
    case PictureForm::Png: kind = "\\pngblip"; break;
    case PictureForm::Jpeg: kind = "\\jpegblip"; break;
    case PictureForm::Wmf:
    case PictureForm::Emf:
        // A metafile's extent is in hundredths of a millimetre.
        kind = source->form == PictureForm::Wmf ? "\\wmetafile8" : "\\emfblip";
        // An inch is 1440 twips or 2540 hundredths of a millimetre, so a width of 2880 twips gives
        // 5080.
        extent = QSize(qRound(width * kTwipsPerDocumentUnit * 2540 / 1440),
                       qRound(height * kTwipsPerDocumentUnit * 2540 / 1440));
        break;
    }
    m_body += "{\\pict" + kind + "\\picw" + QByteArray::number(extent.width()) + "\\pich"
              + QByteArray::number(extent.height()) + twips("\\picwgoal", width) + twips("\\pichgoal", height)
              + "\r\n";
    if (source->data.size() > kBinaryPictureBytes) {
        // A photo's bytes as they are (\bin): hexadecimal would double the
        // file.
        m_body += "\\bin" + QByteArray::number(source->data.size()) + ' ';
        // The count must match the data exactly, with a single space between them: the bytes may
        // hold braces and backslashes, and a reader can only pass over them by counting.
        m_body += source->data;
    } else {
        const QByteArray hex = source->data.toHex();
        // Lines hold 128 digits and a two-byte break. For 300 digits that is three lines of 128,
        // 128 and 44 with 6 bytes of breaks; the reserve adds 4 + 4, which leaves room for the
        // closing brace too.
        m_body.reserve(m_body.size() + hex.size() + hex.size() / 64 + 4);
        for (qsizetype i = 0; i < hex.size(); i += 128) {
            m_body += QByteArrayView(hex).sliced(i, std::min<qsizetype>(128, hex.size() - i));
            m_body += "\r\n";
        }
    }
    m_body += '}';
}

void Writer::table(const QTextTable *table)
{
    const QTextTableFormat format = table->format();
    const QList<QTextLength> widths = format.columnWidthConstraints();
    // Without a layout width set, Qt reports -1, and a fixed width stands in, so that columns
    // still get a positive share.
    const double textWidth = m_document->textWidth() > 0 ? m_document->textWidth() : 624;
    QByteArray rowDefinition = "\\trowd\\trgaph108";
    double right = 0;
    for (int c = 0; c < table->columns(); ++c) {
        double w = textWidth / table->columns();
        if (c < widths.size() && widths[c].type() == QTextLength::FixedLength)
            w = widths[c].rawValue();
        else if (c < widths.size() && widths[c].type() == QTextLength::PercentageLength)
            w = textWidth * widths[c].rawValue() / 100;
        // \cellx gives a cell's right edge, not its width, hence the running sum: three columns of
        // 100 units end at 100, 200 and 300.
        right += w;
        rowDefinition += twips("\\cellx", right);
    }
    for (int r = 0; r < table->rows(); ++r) {
        m_body += rowDefinition + "\r\n";
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // cellAt returns the same cell for every position a merged cell covers. Its content is
            // written at its first position only, and the others get an empty cell, so that each
            // row has as many \cell marks as the definition has \cellx edges.
            if (cell.row() == r && cell.column() == c) {
                for (auto it = cell.begin(); !it.atEnd(); ++it) {
                    auto next = it;
                    ++next;
                    if (it.currentFrame())
                        continue; // nested tables are flattened away
                    block(it.currentBlock(), true, next.atEnd());
                }
            } else {
                m_body += "\\pard\\intbl ";
            }
            m_body += "\\cell ";
        }
        m_body += "\\row\r\n";
    }
    // Clears the in-table property, so that what follows the last row is not taken for another
    // cell.
    m_body += "\\pard\r\n";
}

} // namespace

QByteArray writeRtf(const QTextDocument &document, const LetterPage &page)
{
    Writer writer(document);
    // Must come before anything is written: the first family entered gets number 0, the one \deff0
    // names as the default font.
    writer.tables().font(document.defaultFont().family());
    // The headers and footers the letter came with go back before its body.
    QByteArray parts;
    bool firstPage = false;
    for (const LetterPart part : kLetterParts) {
        if (const QTextDocument *own = letterPart(document, part)) {
            parts += writer.partGroup(letterPartWord(part), *own);
            // A first-page header or footer only takes effect with \titlepg, which is added below
            // when either exists.
            firstPage = firstPage || part == LetterPart::FirstHeader || part == LetterPart::FirstFooter;
        }
    }
    writer.frame(document.rootFrame(), false);
    // Needed only by header(), which uses the pages to encode font names, so it has to be set
    // before that call.
    writer.tables().setFontCodePages(document.property(rtf::kFontCodePagesProperty).toMap());
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\r\n";
    out += writer.tables().header();
    // The page's numbers go out unconverted, so they must already be in twips.
    out += "\\paperw" + QByteArray::number(page.width) + "\\paperh" + QByteArray::number(page.height) + "\\margl"
           + QByteArray::number(page.left) + "\\margr" + QByteArray::number(page.right) + "\\margt"
           + QByteArray::number(page.top) + "\\margb" + QByteArray::number(page.bottom) + "\\headery"
           + QByteArray::number(page.header) + "\\footery" + QByteArray::number(page.footer)
           + (firstPage ? "\\titlepg" : "") + (page.facingPages ? "\\facingp" : "") + "\r\n";
    out += parts;
    out += writer.body();
    out += "}\r\n";
    return out;
}

} // namespace envelopia
