#include "letterwriter/RtfReader.h"

#include "common/Cp1252.h"
#include "letterwriter/PictureDecoding.h"

#include <QHash>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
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

bool isDestinationToSkip(QByteArrayView word)
{
    static const QList<QByteArrayView> words = {
        "stylesheet", "info", "header", "headerl", "headerr", "headerf", "footer", "footerl", "footerr",
        "footerf", "footnote", "nonshppict", "fldinst", "themedata", "colorschememapping", "latentstyles",
        "datastore", "listtable", "listoverridetable", "revtbl", "rsidtbl", "generator", "pgdsctbl", "objdata",
        "annotation", "atnid", "atnauthor", "xmlnstbl", "filetbl", "pntxta", "pntxtb", "template", "author",
        "operator", "title", "subject", "keywords", "comment", "doccomm", "company", "userprops", "bkmkstart",
        "bkmkend", "field_inst"};
    return words.contains(word);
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
    void controlWord(QByteArrayView word, bool hasParam, long long param);
    void controlSymbol(char symbol);
    void text(QChar c);
    void byteCharacter(uchar byte);
    void flush();
    void endParagraph();
    void applyParagraph();
    void enterTableCell();
    void leaveTable();
    void nextCell();
    void endRow();
    void finishPicture();
    QTextCharFormat charFormat() const;
    QTextBlockFormat blockFormat() const;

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
    if (g.destination == Destination::FontTable) {
        m_fontName.clear();
    }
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

void Reader::controlWord(QByteArrayView word, bool hasParam, long long param)
{
    Group &g = group();
    const bool first = g.firstWord;
    g.firstWord = false;
    if (g.destination == Destination::Skip)
        return;
    if (g.starred && first && word != "shppict") {
        flush();
        g.destination = Destination::Skip;
        return;
    }
    m_skipFallback = 0;
    const int value = int(std::clamp<long long>(param, -2000000000LL, 2000000000LL));
    const bool on = !hasParam || param != 0;

    if (g.destination == Destination::ColourTable) {
        const int level = std::clamp(value, 0, 255);
        if (!m_colour.isValid())
            m_colour = QColor(0, 0, 0);
        if (word == "red")
            m_colour.setRed(level);
        else if (word == "green")
            m_colour.setGreen(level);
        else if (word == "blue")
            m_colour.setBlue(level);
        return;
    }
    if (g.destination == Destination::FontTable) {
        if (word == "f") {
            m_fontEntry = value;
            m_fontName.clear();
        } else if (isDestinationToSkip(word) || word == "panose" || word == "falt") {
            g.destination = Destination::Skip;
        }
        return;
    }
    if (g.destination == Destination::Picture) {
        if (word == "pngblip")
            m_picture.type = PictureType::Png;
        else if (word == "jpegblip")
            m_picture.type = PictureType::Jpeg;
        else if (word == "dibitmap")
            m_picture.type = PictureType::Dib;
        else if (word == "wmetafile" || word == "emfblip" || word == "macpict" || word == "wbitmap")
            m_picture.type = PictureType::Unsupported;
        else if (word == "picw")
            m_picture.pixelWidth = value;
        else if (word == "pich")
            m_picture.pixelHeight = value;
        else if (word == "picwgoal")
            m_picture.goalWidth = value;
        else if (word == "pichgoal")
            m_picture.goalHeight = value;
        else if (word == "picscalex")
            m_picture.scaleX = value;
        else if (word == "picscaley")
            m_picture.scaleY = value;
        else if (word == "bin") {
            const qsizetype count = std::clamp<long long>(param, 0, m_data.size() - m_pos);
            if (!m_picture.tooLarge && m_picture.data.size() + count <= m_limits.maxPictureBytes)
                m_picture.data.append(m_data.sliced(m_pos, count).toByteArray());
            else
                m_picture.tooLarge = true;
            m_pos += count;
        }
        return;
    }

    // Destinations.
    if (word == "fonttbl") {
        flush();
        g.destination = Destination::FontTable;
        return;
    }
    if (word == "colortbl") {
        flush();
        g.destination = Destination::ColourTable;
        m_colours.clear();
        m_colour = QColor();
        return;
    }
    if (word == "pict") {
        flush();
        g.destination = Destination::Picture;
        m_picture = Picture{};
        return;
    }
    if (isDestinationToSkip(word)) {
        flush();
        g.destination = Destination::Skip;
        return;
    }
    if (word == "bin") {
        m_pos += std::clamp<long long>(param, 0, m_data.size() - m_pos);
        return;
    }

    // Characters.
    if (word == "par") {
        endParagraph();
    } else if (word == "line") {
        text(QChar::LineSeparator);
    } else if (word == "tab") {
        text(QLatin1Char('\t'));
    } else if (word == "u") {
        int code = value;
        if (code < 0)
            code += 65536;
        text(QChar(char16_t(std::clamp(code, 0, 0xFFFF))));
        m_skipFallback = g.unicodeSkip;
    } else if (word == "uc") {
        g.unicodeSkip = std::clamp(value, 0, 10);
    } else if (word == "emdash") {
        text(QChar(0x2014));
    } else if (word == "endash") {
        text(QChar(0x2013));
    } else if (word == "bullet") {
        text(QChar(0x2022));
    } else if (word == "lquote") {
        text(QChar(0x2018));
    } else if (word == "rquote") {
        text(QChar(0x2019));
    } else if (word == "ldblquote") {
        text(QChar(0x201C));
    } else if (word == "rdblquote") {
        text(QChar(0x201D));
    } else if (word == "emspace" || word == "enspace" || word == "qmspace") {
        text(QLatin1Char(' '));
    }
    // Character attributes.
    else if (word == "plain") {
        flush();
        g.chars = CharState{};
    } else if (word == "f") {
        flush();
        g.chars.font = value;
    } else if (word == "fs") {
        flush();
        g.chars.size = value > 0 ? std::clamp(value, 2, 3276) / 2.0 : 12;
    } else if (word == "b") {
        flush();
        g.chars.bold = on;
    } else if (word == "i") {
        flush();
        g.chars.italic = on;
    } else if (word == "ul") {
        flush();
        g.chars.underline = on;
    } else if (word == "ulnone") {
        flush();
        g.chars.underline = false;
    } else if (word == "strike") {
        flush();
        g.chars.strike = on;
    } else if (word == "cf") {
        flush();
        g.chars.foreground = value;
    } else if (word == "cb" || word == "chcbpat" || word == "highlight") {
        flush();
        g.chars.background = value;
    } else if (word == "deff") {
        m_defaultFont = value;
    }
    // Paragraph attributes.
    else if (word == "pard") {
        flush();
        g.para = ParaState{};
    } else if (word == "ql") {
        g.para.alignment = Qt::AlignLeft;
    } else if (word == "qc") {
        g.para.alignment = Qt::AlignHCenter;
    } else if (word == "qr") {
        g.para.alignment = Qt::AlignRight;
    } else if (word == "qj") {
        g.para.alignment = Qt::AlignJustify;
    } else if (word == "li") {
        g.para.left = value;
    } else if (word == "ri") {
        g.para.right = value;
    } else if (word == "fi") {
        g.para.first = value;
    } else if (word == "tqr") {
        g.para.nextTab = QTextOption::RightTab;
    } else if (word == "tqc") {
        g.para.nextTab = QTextOption::CenterTab;
    } else if (word == "tx") {
        if (g.para.tabs.size() < 64)
            g.para.tabs.append(QTextOption::Tab(twipsToUnits(std::clamp(value, 0, 31680)), g.para.nextTab));
        g.para.nextTab = QTextOption::LeftTab;
    } else if (word == "pagebb") {
        g.para.pageBreakBefore = true;
    } else if (word == "intbl") {
        g.para.inTable = true;
    }
    // Tables.
    else if (word == "trowd") {
        flush();
        m_cellRights.clear();
    } else if (word == "cellx") {
        if (m_cellRights.size() < m_limits.maxColumns)
            m_cellRights.append(std::clamp(value, 0, 31680));
    } else if (word == "cell") {
        nextCell();
    } else if (word == "row") {
        endRow();
    }
    // The page.
    else if (word == "paperw") {
        m_page.width = value;
    } else if (word == "paperh") {
        m_page.height = value;
    } else if (word == "margl") {
        m_page.left = value;
    } else if (word == "margr") {
        m_page.right = value;
    } else if (word == "margt") {
        m_page.top = value;
    } else if (word == "margb") {
        m_page.bottom = value;
    } else if (word == "headery") {
        m_page.header = value;
    } else if (word == "footery") {
        m_page.footer = value;
    }
}

QTextCharFormat Reader::charFormat() const
{
    const CharState &s = m_groups.back().chars;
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

QTextBlockFormat Reader::blockFormat() const
{
    const ParaState &p = m_groups.back().para;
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
}

void Reader::applyParagraph()
{
    m_cursor.setBlockFormat(blockFormat());
    if (m_cursor.block().text().isEmpty())
        m_cursor.setBlockCharFormat(charFormat());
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
