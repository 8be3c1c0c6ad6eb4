#include "letterwriter/RtfReader.h"

#include "common/Cp1252.h"
#include "letterwriter/RtfReaderState.h"

#include <QTextDocument>
#include <algorithm>

namespace envelopia {

namespace rtf {

LetterPage Reader::run()
{
    m_document.clear();
    m_cursor = QTextCursor(&m_document);
    m_groups.push_back(Group{});
    m_colours.append(QColor()); // index 0 until the table says otherwise
    while (m_pos < m_data.size()) {
        const char c = m_data[m_pos++];
        if (c == '{') {
            openGroup();
        } else if (c == '}') {
            closeGroup();
        } else if (c == '\\') {
            readControl(m_overflow > 0);
        } else if (m_overflow > 0) {
            continue;
        } else if (c == '\r' || c == '\n') {
            continue;
        } else {
            byteCharacter(uchar(c));
        }
    }
    flush();
    leaveTable();
    if (m_textGroup)
        applyParagraph(m_textGroup->para, m_textGroup->chars);
    else
        applyParagraph();
    m_document.setModified(false);
    return m_page.sane();
}

void Reader::readControl(bool passOver)
{
    if (m_pos >= m_data.size())
        return;
    const char next = m_data[m_pos];
    if (!std::isalpha(uchar(next))) {
        ++m_pos;
        if (!passOver)
            controlSymbol(next);
        else if (next == '\'')
            m_pos = std::min(m_pos + 2, m_data.size());
        return;
    }
    const qsizetype start = m_pos;
    while (m_pos < m_data.size() && m_pos - start < 32 && std::isalpha(uchar(m_data[m_pos])))
        ++m_pos;
    const QByteArrayView word = m_data.sliced(start, m_pos - start);
    bool negative = false;
    if (m_pos < m_data.size() && m_data[m_pos] == '-') {
        negative = true;
        ++m_pos;
    }
    long long param = 0;
    int digits = 0;
    while (m_pos < m_data.size() && std::isdigit(uchar(m_data[m_pos]))) {
        if (digits++ < 10)
            param = param * 10 + (m_data[m_pos] - '0');
        ++m_pos;
    }
    if (m_pos < m_data.size() && m_data[m_pos] == ' ')
        ++m_pos;
    if (!passOver)
        controlWord(word, digits > 0, negative ? -param : param);
    else if (word == "bin" && digits > 0 && !negative)
        m_pos += std::clamp<long long>(param, 0, m_data.size() - m_pos);
}

int Reader::codePage() const
{
    const int font = m_groups.back().chars.font;
    return m_fontCodePages.value(font < 0 ? m_defaultFont : font, m_ansiCodePage);
}

void Reader::openGroup()
{
    if (m_overflow > 0 || int(m_groups.size()) >= m_limits.maxDepth) {
        ++m_overflow;
        return;
    }
    flush();
    m_codePageText.reset();
    Group g = group();
    g.starred = false;
    g.firstWord = true;
    m_groups.push_back(g);
}

void Reader::closeGroup()
{
    if (m_overflow > 0) {
        --m_overflow;
        return;
    }
    if (m_groups.size() <= 1)
        return; // an unbalanced brace
    flush();
    m_codePageText.reset();
    const Destination closing = group().destination;
    m_groups.pop_back();
    if (closing == Destination::Picture && group().destination != Destination::Picture)
        finishPicture();
    if (closing == Destination::FontTable && !m_fontName.trimmed().isEmpty()
        && group().destination == Destination::FontTable) {
        m_fonts.insert(m_fontEntry, m_fontName.trimmed());
        m_fontName.clear();
    }
}

void Reader::controlSymbol(char symbol)
{
    switch (symbol) {
    case '\\':
    case '{':
    case '}':
        byteCharacter(uchar(symbol));
        break;
    case '~':
        text(QChar::Nbsp);
        break;
    case '_':
        text(QChar(0x2011));
        break;
    case '*':
        group().starred = true;
        break;
    case '\'': {
        if (m_pos + 2 > m_data.size()) {
            m_pos = m_data.size();
            return;
        }
        bool ok = false;
        const uint value = QByteArray(m_data.sliced(m_pos, 2).data(), 2).toUInt(&ok, 16);
        m_pos += 2;
        if (ok)
            byteCharacter(uchar(value));
        break;
    }
    case '\r':
    case '\n':
        controlWord("par", false, 0);
        break;
    default:
        break; // \- (optional hyphen), \| and the rest show nothing
    }
}

void Reader::byteCharacter(uchar byte)
{
    const Destination d = group().destination;
    if (d == Destination::Picture) {
        const int nibble = std::isxdigit(byte) ? QByteArray(1, char(byte)).toInt(nullptr, 16) : -1;
        if (nibble < 0 || m_picture.tooLarge)
            return;
        if (m_picture.pendingNibble < 0) {
            m_picture.pendingNibble = nibble;
        } else {
            if (m_picture.data.size() >= m_limits.maxPictureBytes) {
                m_picture.tooLarge = true;
                m_picture.data.clear();
                return;
            }
            m_picture.data.append(char(m_picture.pendingNibble << 4 | nibble));
            m_picture.pendingNibble = -1;
        }
        return;
    }
    if (d == Destination::ColourTable) {
        if (byte == ';' && m_colours.size() < 4096) {
            m_colours.append(m_colour); // an entry with no levels is the automatic colour
            m_colour = QColor();
        }
        return;
    }
    if (d != Destination::Text && d != Destination::ListText) {
        text(fromCp1252(QByteArrayView(reinterpret_cast<const char *>(&byte), 1)).at(0));
        return;
    }
    // The fall-back bytes after \uN count as bytes, two for a character
    // of a double-byte code page.
    if (m_skipFallback > 0) {
        --m_skipFallback;
        return;
    }
    if (const std::optional<QString> decoded = m_codePageText.byte(byte, codePage())) {
        for (const QChar c : *decoded)
            text(c);
    }
}

void Reader::text(QChar c)
{
    if (m_skipFallback > 0) {
        --m_skipFallback;
        return;
    }
    switch (group().destination) {
    case Destination::Text:
        m_pending.append(c);
        break;
    case Destination::ListText:
        if (m_listText.size() < 256)
            m_listText.append(c);
        break;
    case Destination::FontTable:
        if (c == ';') {
            m_fonts.insert(m_fontEntry, m_fontName.trimmed());
            m_fontName.clear();
        } else if (m_fontName.size() < 256) {
            m_fontName.append(c);
        }
        break;
    default:
        break;
    }
}

void Reader::controlWord(QByteArrayView name, bool hasParam, long long param)
{
    Group &g = group();
    const bool first = g.firstWord;
    g.firstWord = false;
    m_codePageText.reset();
    const RtfWord word = rtfWordOf(name);
    // The raw bytes of \bin are never read as rich text, wherever they are.
    if (word == RtfWord::Bin && g.destination != Destination::Picture) {
        m_pos += std::clamp<long long>(param, 0, m_data.size() - m_pos);
        return;
    }
    if (g.destination == Destination::Skip)
        return;
    if (g.starred && first && word != RtfWord::ShapePicture) {
        flush();
        g.destination = Destination::Skip;
        return;
    }
    m_skipFallback = 0;
    const int value = int(std::clamp<long long>(param, -2000000000LL, 2000000000LL));
    const bool on = !hasParam || param != 0;

    switch (g.destination) {
    case Destination::ColourTable:
        colourWord(word, value);
        return;
    case Destination::FontTable:
        if (word == RtfWord::Font) {
            m_fontEntry = value;
            m_fontName.clear();
        } else if (word == RtfWord::FontCharset && value != 0 && value != 1 && value != 2) {
            m_fontCodePages.insert(m_fontEntry, codePageOfCharset(value, m_ansiCodePage));
        } else if (word == RtfWord::FontCodePage && value > 0) {
            m_fontCodePages.insert(m_fontEntry, value);
        } else if (word == RtfWord::SkipDestination || word == RtfWord::FontAlternative) {
            g.destination = Destination::Skip;
        }
        return;
    case Destination::Picture:
        pictureWord(word, value, param);
        return;
    default:
        break;
    }

    switch (word) {
    // Destinations.
    case RtfWord::FontTable:
        flush();
        g.destination = Destination::FontTable;
        break;
    case RtfWord::ColourTable:
        flush();
        g.destination = Destination::ColourTable;
        m_colours.clear();
        m_colour = QColor();
        break;
    case RtfWord::Picture:
        flush();
        g.destination = Destination::Picture;
        m_picture = Picture{};
        break;
    case RtfWord::SkipDestination:
        flush();
        g.destination = Destination::Skip;
        break;
    case RtfWord::ListText:
        flush();
        g.destination = Destination::ListText;
        m_listText.clear();
        break;
    case RtfWord::AnsiCodePage:
        if (value > 0)
            m_ansiCodePage = value;
        break;
    // Characters.
    case RtfWord::Par: endParagraph(); break;
    // A section or column ends its paragraph; a page break also starts the
    // next paragraph on a new page.
    case RtfWord::Section:
    case RtfWord::Column: endParagraph(); break;
    case RtfWord::Page:
        endParagraph();
        m_breakBeforeNext = true;
        break;
    case RtfWord::Line: text(QChar::LineSeparator); break;
    case RtfWord::Tab: text(QLatin1Char('\t')); break;
    case RtfWord::Unicode: {
        const int code = value < 0 ? value + 65536 : value;
        text(QChar(char16_t(std::clamp(code, 0, 0xFFFF))));
        m_skipFallback = g.unicodeSkip;
        break;
    }
    case RtfWord::UnicodeSkip: g.unicodeSkip = std::clamp(value, 0, 10); break;
    case RtfWord::EmDash: text(QChar(0x2014)); break;
    case RtfWord::EnDash: text(QChar(0x2013)); break;
    case RtfWord::Bullet: text(QChar(0x2022)); break;
    case RtfWord::LeftQuote: text(QChar(0x2018)); break;
    case RtfWord::RightQuote: text(QChar(0x2019)); break;
    case RtfWord::LeftDoubleQuote: text(QChar(0x201C)); break;
    case RtfWord::RightDoubleQuote: text(QChar(0x201D)); break;
    case RtfWord::Space: text(QLatin1Char(' ')); break;
    // Character attributes.
    case RtfWord::Plain: flush(); g.chars = CharState{}; break;
    case RtfWord::Font: flush(); g.chars.font = value; break;
    case RtfWord::FontSize: flush(); g.chars.size = value > 0 ? std::clamp(value, 2, 3276) / 2.0 : 12; break;
    case RtfWord::Bold: flush(); g.chars.bold = on; break;
    case RtfWord::Italic: flush(); g.chars.italic = on; break;
    case RtfWord::Underline: flush(); g.chars.underline = on; break;
    case RtfWord::UnderlineNone: flush(); g.chars.underline = false; break;
    case RtfWord::Strike: flush(); g.chars.strike = on; break;
    case RtfWord::Foreground: flush(); g.chars.foreground = value; break;
    case RtfWord::Background: flush(); g.chars.background = value; break;
    case RtfWord::DefaultFont: m_defaultFont = value; break;
    // Paragraph attributes.
    case RtfWord::ParagraphDefault: flush(); g.para = ParaState{}; break;
    case RtfWord::AlignLeft: g.para.alignment = Qt::AlignLeft; break;
    case RtfWord::AlignCentre: g.para.alignment = Qt::AlignHCenter; break;
    case RtfWord::AlignRight: g.para.alignment = Qt::AlignRight; break;
    case RtfWord::Justify: g.para.alignment = Qt::AlignJustify; break;
    case RtfWord::LeftIndent: g.para.left = value; break;
    case RtfWord::RightIndent: g.para.right = value; break;
    case RtfWord::FirstIndent: g.para.first = value; break;
    case RtfWord::RightTab: g.para.nextTab = QTextOption::RightTab; break;
    case RtfWord::CentreTab: g.para.nextTab = QTextOption::CenterTab; break;
    case RtfWord::TabStop:
        if (g.para.tabs.size() < 64)
            g.para.tabs.append(QTextOption::Tab(twipsToUnits(std::clamp(value, 0, 31680)), g.para.nextTab));
        g.para.nextTab = QTextOption::LeftTab;
        break;
    case RtfWord::PageBreakBefore: g.para.pageBreakBefore = true; break;
    case RtfWord::InTable: g.para.inTable = true; break;
    // Tables.
    case RtfWord::RowDefault: flush(); m_cellRights.clear(); break;
    case RtfWord::CellRight:
        if (m_cellRights.size() < m_limits.maxColumns)
            m_cellRights.append(std::clamp(value, 0, 31680));
        break;
    case RtfWord::Cell: nextCell(); break;
    case RtfWord::Row: endRow(); break;
    // The page.
    case RtfWord::PaperWidth: m_page.width = value; break;
    case RtfWord::PaperHeight: m_page.height = value; break;
    case RtfWord::MarginLeft: m_page.left = value; break;
    case RtfWord::MarginRight: m_page.right = value; break;
    case RtfWord::MarginTop: m_page.top = value; break;
    case RtfWord::MarginBottom: m_page.bottom = value; break;
    case RtfWord::HeaderY: m_page.header = value; break;
    case RtfWord::FooterY: m_page.footer = value; break;
    default: break;
    }
}

void Reader::colourWord(RtfWord word, int value)
{
    if (word != RtfWord::Red && word != RtfWord::Green && word != RtfWord::Blue)
        return;
    if (!m_colour.isValid())
        m_colour = QColor(0, 0, 0);
    const int level = std::clamp(value, 0, 255);
    if (word == RtfWord::Red)
        m_colour.setRed(level);
    else if (word == RtfWord::Green)
        m_colour.setGreen(level);
    else
        m_colour.setBlue(level);
}

void Reader::pictureWord(RtfWord word, int value, long long param)
{
    switch (word) {
    case RtfWord::PngBlip: m_picture.type = PictureType::Png; break;
    case RtfWord::JpegBlip: m_picture.type = PictureType::Jpeg; break;
    case RtfWord::Dib: m_picture.type = PictureType::Dib; break;
    case RtfWord::Unsupported: m_picture.type = PictureType::Unsupported; break;
    case RtfWord::PictureWidth: m_picture.pixelWidth = value; break;
    case RtfWord::PictureHeight: m_picture.pixelHeight = value; break;
    case RtfWord::GoalWidth: m_picture.goalWidth = value; break;
    case RtfWord::GoalHeight: m_picture.goalHeight = value; break;
    case RtfWord::ScaleX: m_picture.scaleX = value; break;
    case RtfWord::ScaleY: m_picture.scaleY = value; break;
    case RtfWord::Bin: {
        // Raw bytes instead of hexadecimal digits.
        const qsizetype count = std::clamp<long long>(param, 0, m_data.size() - m_pos);
        if (!m_picture.tooLarge && m_picture.data.size() + count <= m_limits.maxPictureBytes)
            m_picture.data.append(m_data.sliced(m_pos, count).toByteArray());
        else
            m_picture.tooLarge = true;
        m_pos += count;
        break;
    }
    default:
        break;
    }
}


} // namespace rtf

LetterPage readRtf(QByteArrayView data, QTextDocument &document, const RtfLimits &limits)
{
    rtf::Reader reader(data, document, limits);
    return reader.run();
}

bool looksLikeRtf(QByteArrayView data)
{
    qsizetype i = 0;
    if (data.startsWith("\xEF\xBB\xBF"))
        i = 3;
    while (i < data.size() && std::isspace(uchar(data[i])))
        ++i;
    return data.sliced(i).startsWith("{\\rtf");
}

} // namespace envelopia