#include "letterwriter/RtfReader.h"

#include "common/Cp1252.h"
#include "letterwriter/PictureDecoding.h"

#include <QHash>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <optional>
#include <vector>

namespace envelopia {

namespace {

struct CharState {
    int font = -1; // -1: the default font
    double size = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int foreground = 0; // colour table index; 0 is automatic
    int background = 0;
};

struct ParaState {
    Qt::Alignment alignment = Qt::AlignLeft;
    int left = 0; // twips
    int right = 0;
    int first = 0;
    QList<QTextOption::Tab> tabs;
    QTextOption::TabType nextTab = QTextOption::LeftTab;
    bool inTable = false;
    bool pageBreakBefore = false;
};

enum class Destination { Text, FontTable, ColourTable, Picture, Skip };

struct Group {
    CharState chars;
    ParaState para;
    Destination destination = Destination::Text;
    int unicodeSkip = 1; // \ucN: fallback characters after each \uN
    bool starred = false;
    bool firstWord = true;
};

enum class PictureType { None, Png, Jpeg, Dib, Unsupported };

struct Picture {
    PictureType type = PictureType::None;
    QByteArray data;
    int pixelWidth = 0;
    int pixelHeight = 0;
    int goalWidth = 0; // twips
    int goalHeight = 0;
    int scaleX = 100;
    int scaleY = 100;
    bool tooLarge = false;
    int pendingNibble = -1;
};

// The control words the reader acts on; every other word is passed over.
enum class Word {
    Unknown, SkipDestination, FontTable, ColourTable, Picture, Bin, ShapePicture,
    // characters
    Par, Line, Tab, Unicode, UnicodeSkip, EmDash, EnDash, Bullet, LeftQuote, RightQuote, LeftDoubleQuote,
    RightDoubleQuote, Space,
    // character attributes
    Plain, Font, FontSize, Bold, Italic, Underline, UnderlineNone, Strike, Foreground, Background, DefaultFont,
    // paragraph attributes
    ParagraphDefault, AlignLeft, AlignCentre, AlignRight, Justify, LeftIndent, RightIndent, FirstIndent,
    RightTab, CentreTab, TabStop, PageBreakBefore, InTable,
    // tables
    RowDefault, CellRight, Cell, Row,
    // the page
    PaperWidth, PaperHeight, MarginLeft, MarginRight, MarginTop, MarginBottom, HeaderY, FooterY,
    // colour table and pictures
    Red, Green, Blue, PngBlip, JpegBlip, Dib, Unsupported, PictureWidth, PictureHeight, GoalWidth, GoalHeight,
    ScaleX, ScaleY, FontAlternative,
};

Word wordOf(QByteArrayView word)
{
    static const QHash<QByteArray, Word> table = [] {
        QHash<QByteArray, Word> t;
        for (const char *skip :
             {"stylesheet", "info", "header", "headerl", "headerr", "headerf", "footer", "footerl", "footerr",
              "footerf", "footnote", "nonshppict", "fldinst", "themedata", "colorschememapping", "latentstyles",
              "datastore", "listtable", "listoverridetable", "revtbl", "rsidtbl", "generator", "pgdsctbl", "objdata",
              "annotation", "atnid", "atnauthor", "xmlnstbl", "filetbl", "pntxta", "pntxtb", "template", "author",
              "operator", "title", "subject", "keywords", "comment", "doccomm", "company", "userprops", "bkmkstart",
              "bkmkend", "panose"})
            t.insert(skip, Word::SkipDestination);
        const std::pair<const char *, Word> words[] = {
            {"fonttbl", Word::FontTable}, {"colortbl", Word::ColourTable}, {"pict", Word::Picture},
            {"bin", Word::Bin}, {"shppict", Word::ShapePicture}, {"par", Word::Par}, {"line", Word::Line},
            {"tab", Word::Tab}, {"u", Word::Unicode}, {"uc", Word::UnicodeSkip}, {"emdash", Word::EmDash},
            {"endash", Word::EnDash}, {"bullet", Word::Bullet}, {"lquote", Word::LeftQuote},
            {"rquote", Word::RightQuote}, {"ldblquote", Word::LeftDoubleQuote}, {"rdblquote", Word::RightDoubleQuote},
            {"emspace", Word::Space}, {"enspace", Word::Space}, {"qmspace", Word::Space}, {"plain", Word::Plain},
            {"f", Word::Font}, {"fs", Word::FontSize}, {"b", Word::Bold}, {"i", Word::Italic},
            {"ul", Word::Underline}, {"ulnone", Word::UnderlineNone}, {"strike", Word::Strike},
            {"cf", Word::Foreground}, {"cb", Word::Background}, {"chcbpat", Word::Background},
            {"highlight", Word::Background}, {"deff", Word::DefaultFont}, {"pard", Word::ParagraphDefault},
            {"ql", Word::AlignLeft}, {"qc", Word::AlignCentre}, {"qr", Word::AlignRight}, {"qj", Word::Justify},
            {"li", Word::LeftIndent}, {"ri", Word::RightIndent}, {"fi", Word::FirstIndent}, {"tqr", Word::RightTab},
            {"tqc", Word::CentreTab}, {"tx", Word::TabStop}, {"pagebb", Word::PageBreakBefore},
            {"intbl", Word::InTable}, {"trowd", Word::RowDefault}, {"cellx", Word::CellRight}, {"cell", Word::Cell},
            {"row", Word::Row}, {"paperw", Word::PaperWidth}, {"paperh", Word::PaperHeight},
            {"margl", Word::MarginLeft}, {"margr", Word::MarginRight}, {"margt", Word::MarginTop},
            {"margb", Word::MarginBottom}, {"headery", Word::HeaderY}, {"footery", Word::FooterY},
            {"red", Word::Red}, {"green", Word::Green}, {"blue", Word::Blue}, {"pngblip", Word::PngBlip},
            {"jpegblip", Word::JpegBlip}, {"dibitmap", Word::Dib}, {"wmetafile", Word::Unsupported},
            {"emfblip", Word::Unsupported}, {"macpict", Word::Unsupported}, {"wbitmap", Word::Unsupported},
            {"picw", Word::PictureWidth}, {"pich", Word::PictureHeight}, {"picwgoal", Word::GoalWidth},
            {"pichgoal", Word::GoalHeight}, {"picscalex", Word::ScaleX}, {"picscaley", Word::ScaleY},
            {"falt", Word::FontAlternative}};
        for (const auto &[name, id] : words)
            t.insert(name, id);
        return t;
    }();
    return table.value(QByteArray::fromRawData(word.data(), word.size()), Word::Unknown);
}

class Reader {
public:
    Reader(QByteArrayView data, QTextDocument &document, const RtfLimits &limits)
        : m_data(data), m_document(document), m_limits(limits), m_cursor(&document)
    {
    }
    LetterPage run();

private:
    Group &group() { return m_groups.back(); }
    void openGroup();
    void closeGroup();
    void controlWord(QByteArrayView name, bool hasParam, long long param);
    void colourWord(Word word, int value);
    void pictureWord(Word word, int value, long long param);
    void controlSymbol(char symbol);
    void text(QChar c);
    void byteCharacter(uchar byte);
    void flush();
    void endParagraph();
    void applyParagraph();
    void applyParagraph(const ParaState &para, const CharState &chars);
    void enterTableCell();
    void leaveTable();
    void nextCell();
    void endRow();
    void finishPicture();
    QTextCharFormat charFormat() const { return charFormat(m_groups.back().chars); }
    QTextCharFormat charFormat(const CharState &chars) const;
    QTextBlockFormat blockFormat(const ParaState &para) const;

    QByteArrayView m_data;
    qsizetype m_pos = 0;
    QTextDocument &m_document;
    RtfLimits m_limits;
    QTextCursor m_cursor;
    std::vector<Group> m_groups;
    int m_overflow = 0; // groups opened beyond the depth limit
    int m_skipFallback = 0;
    QString m_pending;
    QHash<int, QString> m_fonts;
    int m_fontEntry = 0;
    QString m_fontName;
    QList<QColor> m_colours;
    QColor m_colour;
    int m_defaultFont = 0;
    LetterPage m_page;
    Picture m_picture;
    int m_pictures = 0;
    // The attributes in force when the open paragraph got its last text:
    // the document's last paragraph has no mark to carry them.
    std::optional<Group> m_textGroup;

    // The table being read.
    QTextTable *m_table = nullptr;
    QList<int> m_cellRights; // \cellx of the row definition
    int m_row = 0;
    int m_column = 0;
    bool m_rowEnded = false;
    bool m_cellStarted = false;
};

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
        } else if (m_overflow > 0) {
            continue;
        } else if (c == '\\') {
            if (m_pos >= m_data.size())
                break;
            const char next = m_data[m_pos];
            if (std::isalpha(uchar(next))) {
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
                controlWord(word, digits > 0, negative ? -param : param);
            } else {
                ++m_pos;
                controlSymbol(next);
            }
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

void Reader::openGroup()
{
    if (m_overflow > 0 || int(m_groups.size()) >= m_limits.maxDepth) {
        ++m_overflow;
        return;
    }
    flush();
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
    text(fromCp1252(QByteArrayView(reinterpret_cast<const char *>(&byte), 1)).at(0));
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
    if (g.destination == Destination::Skip)
        return;
    const Word word = wordOf(name);
    if (g.starred && first && word != Word::ShapePicture) {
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
        if (word == Word::Font) {
            m_fontEntry = value;
            m_fontName.clear();
        } else if (word == Word::SkipDestination || word == Word::FontAlternative) {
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
    case Word::FontTable:
        flush();
        g.destination = Destination::FontTable;
        break;
    case Word::ColourTable:
        flush();
        g.destination = Destination::ColourTable;
        m_colours.clear();
        m_colour = QColor();
        break;
    case Word::Picture:
        flush();
        g.destination = Destination::Picture;
        m_picture = Picture{};
        break;
    case Word::SkipDestination:
        flush();
        g.destination = Destination::Skip;
        break;
    case Word::Bin:
        m_pos += std::clamp<long long>(param, 0, m_data.size() - m_pos);
        break;
    // Characters.
    case Word::Par: endParagraph(); break;
    case Word::Line: text(QChar::LineSeparator); break;
    case Word::Tab: text(QLatin1Char('\t')); break;
    case Word::Unicode: {
        const int code = value < 0 ? value + 65536 : value;
        text(QChar(char16_t(std::clamp(code, 0, 0xFFFF))));
        m_skipFallback = g.unicodeSkip;
        break;
    }
    case Word::UnicodeSkip: g.unicodeSkip = std::clamp(value, 0, 10); break;
    case Word::EmDash: text(QChar(0x2014)); break;
    case Word::EnDash: text(QChar(0x2013)); break;
    case Word::Bullet: text(QChar(0x2022)); break;
    case Word::LeftQuote: text(QChar(0x2018)); break;
    case Word::RightQuote: text(QChar(0x2019)); break;
    case Word::LeftDoubleQuote: text(QChar(0x201C)); break;
    case Word::RightDoubleQuote: text(QChar(0x201D)); break;
    case Word::Space: text(QLatin1Char(' ')); break;
    // Character attributes.
    case Word::Plain: flush(); g.chars = CharState{}; break;
    case Word::Font: flush(); g.chars.font = value; break;
    case Word::FontSize: flush(); g.chars.size = value > 0 ? std::clamp(value, 2, 3276) / 2.0 : 12; break;
    case Word::Bold: flush(); g.chars.bold = on; break;
    case Word::Italic: flush(); g.chars.italic = on; break;
    case Word::Underline: flush(); g.chars.underline = on; break;
    case Word::UnderlineNone: flush(); g.chars.underline = false; break;
    case Word::Strike: flush(); g.chars.strike = on; break;
    case Word::Foreground: flush(); g.chars.foreground = value; break;
    case Word::Background: flush(); g.chars.background = value; break;
    case Word::DefaultFont: m_defaultFont = value; break;
    // Paragraph attributes.
    case Word::ParagraphDefault: flush(); g.para = ParaState{}; break;
    case Word::AlignLeft: g.para.alignment = Qt::AlignLeft; break;
    case Word::AlignCentre: g.para.alignment = Qt::AlignHCenter; break;
    case Word::AlignRight: g.para.alignment = Qt::AlignRight; break;
    case Word::Justify: g.para.alignment = Qt::AlignJustify; break;
    case Word::LeftIndent: g.para.left = value; break;
    case Word::RightIndent: g.para.right = value; break;
    case Word::FirstIndent: g.para.first = value; break;
    case Word::RightTab: g.para.nextTab = QTextOption::RightTab; break;
    case Word::CentreTab: g.para.nextTab = QTextOption::CenterTab; break;
    case Word::TabStop:
        if (g.para.tabs.size() < 64)
            g.para.tabs.append(QTextOption::Tab(twipsToUnits(std::clamp(value, 0, 31680)), g.para.nextTab));
        g.para.nextTab = QTextOption::LeftTab;
        break;
    case Word::PageBreakBefore: g.para.pageBreakBefore = true; break;
    case Word::InTable: g.para.inTable = true; break;
    // Tables.
    case Word::RowDefault: flush(); m_cellRights.clear(); break;
    case Word::CellRight:
        if (m_cellRights.size() < m_limits.maxColumns)
            m_cellRights.append(std::clamp(value, 0, 31680));
        break;
    case Word::Cell: nextCell(); break;
    case Word::Row: endRow(); break;
    // The page.
    case Word::PaperWidth: m_page.width = value; break;
    case Word::PaperHeight: m_page.height = value; break;
    case Word::MarginLeft: m_page.left = value; break;
    case Word::MarginRight: m_page.right = value; break;
    case Word::MarginTop: m_page.top = value; break;
    case Word::MarginBottom: m_page.bottom = value; break;
    case Word::HeaderY: m_page.header = value; break;
    case Word::FooterY: m_page.footer = value; break;
    default: break;
    }
}

void Reader::colourWord(Word word, int value)
{
    if (word != Word::Red && word != Word::Green && word != Word::Blue)
        return;
    if (!m_colour.isValid())
        m_colour = QColor(0, 0, 0);
    const int level = std::clamp(value, 0, 255);
    if (word == Word::Red)
        m_colour.setRed(level);
    else if (word == Word::Green)
        m_colour.setGreen(level);
    else
        m_colour.setBlue(level);
}

void Reader::pictureWord(Word word, int value, long long param)
{
    switch (word) {
    case Word::PngBlip: m_picture.type = PictureType::Png; break;
    case Word::JpegBlip: m_picture.type = PictureType::Jpeg; break;
    case Word::Dib: m_picture.type = PictureType::Dib; break;
    case Word::Unsupported: m_picture.type = PictureType::Unsupported; break;
    case Word::PictureWidth: m_picture.pixelWidth = value; break;
    case Word::PictureHeight: m_picture.pixelHeight = value; break;
    case Word::GoalWidth: m_picture.goalWidth = value; break;
    case Word::GoalHeight: m_picture.goalHeight = value; break;
    case Word::ScaleX: m_picture.scaleX = value; break;
    case Word::ScaleY: m_picture.scaleY = value; break;
    case Word::Bin: {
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
    return f;
}

void Reader::flush()
{
    if (m_pending.isEmpty())
        return;
    if (group().para.inTable)
        enterTableCell();
    else
        leaveTable();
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
    m_cursor.setBlockFormat(blockFormat(para));
    if (m_cursor.block().text().isEmpty())
        m_cursor.setBlockCharFormat(charFormat(chars));
}

void Reader::endParagraph()
{
    flush();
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
        int left = 0;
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
    flush();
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

void Reader::finishPicture()
{
    Picture picture = std::move(m_picture);
    m_picture = Picture{};
    if (picture.tooLarge || picture.data.isEmpty())
        return;
    QImage image;
    switch (picture.type) {
    case PictureType::Png:
        image = decodePicture(picture.data, "PNG");
        break;
    case PictureType::Jpeg:
        image = decodeJpeg(picture.data).image;
        break;
    case PictureType::Dib:
        image = decodeDib(picture.data);
        break;
    default:
        return; // metafiles and device bitmaps are passed over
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
    const auto goal = [](int goal, int pixels, int scale) {
        const double twips = goal > 0 ? goal : pixels * kTwipsPerDocumentUnit;
        return std::clamp(twipsToUnits(twips * std::clamp(scale, 1, 1000) / 100.0), 1.0, twipsToUnits(31680));
    };
    format.setWidth(goal(picture.goalWidth, image.width(), picture.scaleX));
    format.setHeight(goal(picture.goalHeight, image.height(), picture.scaleY));
    m_cursor.insertImage(format);
    m_textGroup = group();
}

} // namespace

LetterPage readRtf(QByteArrayView data, QTextDocument &document, const RtfLimits &limits)
{
    Reader reader(data, document, limits);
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
