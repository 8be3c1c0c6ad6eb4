// The rich-text reader's second half: attributes become formats, and
// paragraphs, table cells and pictures go into the document.
#include "letterwriter/EnhancedMetafile.h"
#include "letterwriter/MetafilePicture.h"
#include "letterwriter/PictureDecoding.h"
#include "letterwriter/HiddenText.h"
#include "letterwriter/LetterFields.h"
#include "letterwriter/PictureSource.h"
#include "letterwriter/RtfReaderState.h"
#include "letterwriter/SectionBreaks.h"

#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <utility>

namespace envelopia::rtf {

QTextCharFormat Reader::charFormat(const CharState &s) const
{
    QTextCharFormat f;
    const QString family = m_fonts.value(s.font < 0 ? m_defaultFont : s.font);
    if (!family.isEmpty())
        f.setFontFamilies({family});
    f.setFontPointSize(s.size);
    f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(s.italic);
    f.setFontUnderline(s.underline);
    f.setFontStrikeOut(s.strike);
    if (s.foreground > 0 && s.foreground < m_colours.size() && m_colours[s.foreground].isValid())
        f.setForeground(m_colours[s.foreground]);
    if (s.background > 0 && s.background < m_colours.size() && m_colours[s.background].isValid())
        f.setBackground(m_colours[s.background]);
    if (!s.field.isEmpty())
        markField(f, s.field);
    return f;
}

QTextBlockFormat Reader::blockFormat(const ParaState &p) const
{
    QTextBlockFormat f;
    f.setAlignment(p.alignment);
    f.setLeftMargin(twipsToUnits(std::clamp(p.left, 0, 31680)));
    f.setRightMargin(twipsToUnits(std::clamp(p.right, 0, 31680)));
    f.setTextIndent(twipsToUnits(std::clamp(p.first, -31680, 31680)));
    if (!p.tabs.isEmpty())
        f.setTabPositions(p.tabs);
    if (p.pageBreakBefore)
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    if (p.spaceBefore > 0)
        f.setTopMargin(twipsToUnits(p.spaceBefore));
    if (p.spaceAfter > 0)
        f.setBottomMargin(twipsToUnits(p.spaceAfter));
    if (p.lineSpacing != 0 && p.lineMultiple)
        f.setLineHeight(std::clamp(std::abs(p.lineSpacing) * 100.0 / 240.0, 50.0, 500.0), QTextBlockFormat::ProportionalHeight);
    else if (p.lineSpacing < 0)
        f.setLineHeight(twipsToUnits(-p.lineSpacing), QTextBlockFormat::FixedHeight);
    else if (p.lineSpacing > 0)
        f.setLineHeight(twipsToUnits(p.lineSpacing), QTextBlockFormat::MinimumHeight);
    return f;
}

void Reader::flush()
{
    // A list paragraph's number goes with its first text, so it lands where
    // the text does (in a table cell when the text is one's).
    if (!m_listText.isEmpty() && !m_pending.isEmpty() && group().destination == Destination::Text)
        m_pending.prepend(std::exchange(m_listText, QString()));
    if (!m_limits.buildDocument) {
        m_pending.clear();
        m_hidden.clear();
        return;
    }
    if (m_pending.isEmpty())
        return;
    if (group().para.inTable)
        enterTableCell();
    else
        leaveTable();
    if (!m_hidden.isEmpty()) {
        // Hidden text rides on the first visible character after it.
        QTextCharFormat carrier = charFormat();
        keepHiddenText(carrier, std::exchange(m_hidden, QString()));
        m_cursor.insertText(m_pending.left(1), carrier);
        m_pending.remove(0, 1);
    }
    if (!m_pending.isEmpty())
        m_cursor.insertText(m_pending, charFormat());
    m_pending.clear();
    m_textGroup = group();
}

void Reader::applyParagraph()
{
    applyParagraph(group().para, group().chars);
}

void Reader::applyParagraph(const ParaState &para, const CharState &chars)
{
    QTextBlockFormat format = blockFormat(para);
    // Hidden text no visible text followed stays with its paragraph.
    if (!m_hidden.isEmpty())
        keepHiddenText(format, std::exchange(m_hidden, QString()));
    if (m_breakBeforeNext) {
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        m_breakBeforeNext = false;
    }
    if (m_sectionNext)
        markSectionStart(format, std::exchange(m_sectionNext, 0) == 1);
    m_cursor.setBlockFormat(format);
    if (m_cursor.block().text().isEmpty())
        m_cursor.setBlockCharFormat(charFormat(chars));
}

bool Reader::paragraphEmpty()
{
    return m_pending.isEmpty() && m_listText.isEmpty() && m_cursor.block().text().isEmpty() && m_notes.isEmpty();
}

void Reader::takeLoneListText()
{
    if (m_pending.isEmpty() && !m_listText.isEmpty() && group().destination == Destination::Text)
        m_pending = std::exchange(m_listText, QString());
}

void Reader::endParagraph()
{
    takeLoneListText();
    // Footnotes stay as text at the end of their paragraph.
    if (!m_notes.isEmpty() && group().destination == Destination::Text) {
        m_pending += QStringLiteral(" [") + m_notes.join(QStringLiteral("] [")) + u']';
        m_notes.clear();
    }
    flush();
    if (!m_limits.buildDocument)
        return;
    if (group().para.inTable)
        enterTableCell();
    else
        leaveTable();
    applyParagraph();
    m_cursor.insertBlock();
    m_textGroup.reset();
}

void Reader::enterTableCell()
{
    if (m_table && !m_rowEnded)
        return;
    if (!m_table) {
        const int columns = std::clamp(int(m_cellRights.size()), 1, m_limits.maxColumns);
        QTextTableFormat format;
        QList<QTextLength> widths;
        // The first cell starts at \trleft; a row written to start left of
        // the margin (office suites pull tables out by the cell padding)
        // starts at the margin instead, so its border stays on the page.
        int left = std::min(m_rowLeft, m_cellRights.value(0, 0));
        if (m_rowLeft > 0)
            format.setLeftMargin(twipsToUnits(m_rowLeft));
        for (int right : m_cellRights) {
            widths.append(QTextLength(QTextLength::FixedLength, twipsToUnits(std::max(right - left, 0))));
            left = right;
        }
        if (!widths.isEmpty())
            format.setColumnWidthConstraints(widths);
        format.setCellPadding(2);
        format.setBorder(1);
        // The paragraph mark before a table ends the paragraph the table
        // follows; Qt puts a table after the caret's paragraph, so the
        // empty paragraph the mark opened is given back first.
        const QTextBlock previous = m_cursor.block().previous();
        if (m_cursor.block().text().isEmpty() && previous.isValid() && !QTextCursor(previous).currentTable())
            m_cursor.deletePreviousChar();
        m_table = m_cursor.insertTable(1, columns, format);
        m_row = 0;
    } else {
        m_table->appendRows(1);
        ++m_row;
    }
    m_column = 0;
    m_rowEnded = false;
    m_cursor = m_table->cellAt(m_row, 0).firstCursorPosition();
}

void Reader::nextCell()
{
    takeLoneListText();
    flush();
    if (!m_limits.buildDocument)
        return;
    if (!m_table || m_rowEnded)
        enterTableCell();
    applyParagraph();
    if (m_column + 1 < m_table->columns()) {
        ++m_column;
        m_cursor = m_table->cellAt(m_row, m_column).firstCursorPosition();
    }
}

void Reader::endRow()
{
    flush();
    if (m_table)
        m_rowEnded = true;
}

void Reader::leaveTable()
{
    if (!m_table)
        return;
    m_cursor = QTextCursor(&m_document);
    m_cursor.setPosition(m_table->lastPosition() + 1);
    m_table = nullptr;
    m_rowEnded = false;
}

namespace {

// What stands for a picture the letter writer cannot draw: an empty frame
// of the picture's size, so the letter keeps its layout.
QImage emptyFrame(const Picture &picture, const QString &note = QString())
{
    const auto pixels = [](int goal, int fallback) {
        return std::clamp(goal > 0 ? goal / 15 : fallback, 1, 2000); // twips at 96 dots an inch
    };
    QImage frame(pixels(picture.goalWidth, picture.pixelWidth), pixels(picture.goalHeight, picture.pixelHeight),
                 QImage::Format_RGB32);
    frame.fill(Qt::white);
    QPainter painter(&frame);
    painter.setPen(QColor(0xa0, 0xa0, 0xa0));
    painter.drawRect(frame.rect().adjusted(0, 0, -1, -1));
    if (!note.isEmpty() && painter.fontMetrics().horizontalAdvance(note) < frame.width())
        painter.drawText(frame.rect(), Qt::AlignCenter, note);
    return frame;
}

} // namespace

void Reader::finishPicture()
{
    Picture picture = std::move(m_picture);
    m_picture = Picture{};
    if (picture.tooLarge) {
        // Refused with a word, never dropped in silence.
        if (m_problem.isEmpty())
            m_problem = QStringLiteral("it holds a picture larger than %1 MB, the most a letter's picture may be")
                            .arg(m_limits.maxPictureBytes >> 20);
        return;
    }
    if (picture.data.isEmpty() || !m_limits.decodePictures)
        return;
    QImage image;
    std::optional<PictureSource> source;
    switch (picture.type) {
    case PictureType::Png:
        image = decodePicture(picture.data, "PNG", m_limits.maxPicturePixels);
        source = PictureSource{PictureForm::Png, picture.data};
        // Too large to show whole: a frame of its size stands in, and the
        // bytes go back as they came.
        if (image.isNull() && pictureSize(picture.data, "PNG").isValid())
            image = emptyFrame(picture);
        break;
    case PictureType::Jpeg:
        image = decodeJpegReduced(picture.data, m_limits.maxPicturePixels).image;
        source = PictureSource{PictureForm::Jpeg, picture.data};
        break;
    case PictureType::Dib:
        image = decodeDib(picture.data);
        break;
    case PictureType::Wmf:
        // Drawn by the metafile player, kept as it was for the save.
        image = drawMetafile(picture.data);
        if (image.isNull())
            image = emptyFrame(picture);
        source = PictureSource{PictureForm::Wmf, picture.data};
        break;
    case PictureType::Emf:
        // Drawn by the enhanced-metafile player; what it cannot draw shows
        // as a frame that says so, and is kept as it was for the save.
        image = drawEnhancedMetafile(picture.data);
        if (image.isNull())
            image = emptyFrame(picture, QStringLiteral("picture not shown"));
        source = PictureSource{PictureForm::Emf, picture.data};
        break;
    default:
        return; // Macintosh pictures and device bitmaps are passed over
    }
    if (image.isNull())
        return;
    if (group().para.inTable)
        enterTableCell();
    else
        leaveTable();
    const QString name = QStringLiteral("rtf-picture-%1").arg(++m_pictures);
    m_document.addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    format.setName(name);
    if (source)
        keepPictureSource(format, *source);
    const auto goal = [](int goal, int pixels, int scale) {
        const double twips = goal > 0 ? goal : pixels * kTwipsPerDocumentUnit;
        return std::clamp(twipsToUnits(twips * std::clamp(scale, 1, 1000) / 100.0), 1.0, twipsToUnits(31680));
    };
    // A reduced copy is shown and printed at the picture's own size.
    QSize natural = image.size();
    if (source && (source->form == PictureForm::Png || source->form == PictureForm::Jpeg)) {
        const QSize stored = pictureSize(picture.data, source->form == PictureForm::Png ? "PNG" : "JPEG");
        if (stored.isValid())
            natural = stored;
    }
    format.setWidth(goal(picture.goalWidth, natural.width(), picture.scaleX));
    format.setHeight(goal(picture.goalHeight, natural.height(), picture.scaleY));
    m_cursor.insertImage(format);
    m_textGroup = group();
}


} // namespace envelopia::rtf
