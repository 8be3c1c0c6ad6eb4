/*
 * Reads rich text in one pass and builds the letter's document and page settings from it.
 * Reader::run() goes through the bytes: braces push and pop a Group with its destination and
 * attributes, a backslash leads to controlWord() or controlSymbol(), and the rest is decoded and
 * filed by text() according to the group's destination. Visible text gathers in m_pending until
 * flush() writes it with the attributes in force, so a change of character attributes must flush
 * first. Headers and footers are read by a second Reader over their slice of the data.
 */
#include "letterwriter/RtfReader.h"

#include "common/Cp1252.h"
#include "letterwriter/LetterParts.h"
#include "letterwriter/RtfReaderState.h"

#include <QTextDocument>
#include <algorithm>

namespace envelopia {

namespace rtf {
namespace {

// The -1 for anything but a hexadecimal digit is what callers test by sign, so 0 stays a valid
// digit.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

LetterPage Reader::run()
{
    m_document.clear();
    m_cursor = QTextCursor(&m_document);
    // One edit for the whole reading: the document sorts out its frames
    // (every table is one) once at the end instead of after each insertion,
    // which made a letter with many tables take time with the square of its
    // length.
    QTextCursor wholeReading(&m_document);
    wholeReading.beginEditBlock();
    // This base group stays for the whole reading: closeGroup() refuses to pop the last one, so
    // group() has something to return even after unbalanced braces.
    m_groups.push_back(Group{});
    // A header or footer already has the letter's colours from readPart(), and one more entry
    // would do nothing for it.
    if (!m_keepTables)
        m_colours.append(QColor()); // index 0 until the table says otherwise
    qsizetype nextReport = 0;
    while (m_pos < m_data.size()) {
        if (m_limits.progress && m_pos >= nextReport) {
            // Reports are at least 256 KB of input apart. When the callback returns false the loop
            // ends, but the steps after it still run, so the document is closed properly with what
            // was read so far.
            nextReport = m_pos + 256 * 1024;
            if (!m_limits.progress(m_pos, m_data.size())) {
                m_stopped = true;
                break;
            }
        }
        const char c = m_data[m_pos++];
        if (c == '{') {
            openGroup();
        } else if (c == '}') {
            closeGroup();
        } else if (c == '\\') {
            // Controls are parsed even inside groups nested too deep, because an escaped brace or
            // the raw bytes of \bin would otherwise be counted as braces and upset m_overflow.
            readControl(m_overflow > 0);
        } else if (m_overflow > 0) {
            continue;
        } else if (c == '\r' || c == '\n') {
            // Line ends in the file only break up the source; a new paragraph comes from \par or
            // an escaped line end.
            continue;
        } else if (group().destination == Destination::Picture && hexValue(c) >= 0) {
            // The digit has been consumed already, so step back and let pictureDigits() read it
            // with the rest.
            --m_pos;
            pictureDigits();
        } else {
            byteCharacter(uchar(c));
        }
    }
    flush();
    leaveTable();
    // The last paragraph may have no \par after it, and by now the closing braces have popped the
    // group it was written in. m_textGroup is that group as flush() saw it when it last wrote
    // text, so the paragraph keeps its own alignment and indents.
    if (m_textGroup)
        applyParagraph(m_textGroup->para, m_textGroup->chars);
    else
        applyParagraph();
    wholeReading.endEditBlock();
    m_document.setModified(false);
    return m_page.sane();
}

// With passOver set, m_pos moves over the control but nothing is acted on; this serves the groups
// beyond the depth limit.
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
    // A word is cut at 32 letters, and any letters after that are read as text.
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
        // Digits after the tenth are consumed but not added, which keeps param below 10^10 and
        // clear of overflow.
        if (digits++ < 10)
            param = param * 10 + (m_data[m_pos] - '0');
        ++m_pos;
    }
    // One blank after a control belongs to it; a second one is text.
    if (m_pos < m_data.size() && m_data[m_pos] == ' ')
        ++m_pos;
    // "\li-360 " arrives in controlWord() as "li", true, -360. When passing over, only \bin needs
    // action, since its raw bytes may contain braces.
    if (!passOver)
        controlWord(word, digits > 0, negative ? -param : param);
    else if (word == "bin" && digits > 0 && !negative)
        m_pos += std::clamp<long long>(param, 0, m_data.size() - m_pos);
}

// A negative font number means the group has chosen none, so the default font's page counts. A
// font without a page of its own uses the document's.
int Reader::codePage() const
{
    const int font = m_groups.back().chars.font;
    return m_fontCodePages.value(font < 0 ? m_defaultFont : font, m_ansiCodePage);
}

// Finds where the group that `from` lies in ends, without changing the reader's state. The result
// is the index of the closing brace itself, or the size of the data when the brace is missing.
qsizetype Reader::groupEnd(qsizetype from) const
{
    // Braces counted, escapes and the raw bytes of \bin passed over.
    int depth = 1;
    qsizetype i = from;
    while (i < m_data.size()) {
        const char c = m_data[i++];
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth == 0)
                return i - 1;
        } else if (c == '\\' && i < m_data.size()) {
            if (!std::isalpha(uchar(m_data[i]))) {
                // \'e9 takes three bytes after the backslash and other symbols one, so \} does not
                // count as a brace. If this steps past the end, the loop stops and the size is
                // returned.
                i += m_data[i] == '\'' ? 3 : 1;
                continue;
            }
            const qsizetype start = i;
            while (i < m_data.size() && std::isalpha(uchar(m_data[i])))
                ++i;
            const bool bin = m_data.sliced(start, i - start) == "bin";
            long long param = 0;
            // The number stops growing once it reaches the size of the data, so it cannot
            // overflow, and the clamp below then moves to the end.
            while (i < m_data.size() && std::isdigit(uchar(m_data[i])) && param < m_data.size())
                param = param * 10 + (m_data[i++] - '0');
            if (i < m_data.size() && m_data[i] == ' ')
                ++i;
            if (bin)
                i += std::clamp<long long>(param, 0, m_data.size() - i);
        }
    }
    return m_data.size();
}

// Reads a header or footer into a document of its own with a nested Reader, then moves this reader
// to the group's closing brace. A word that names no part is stepped over in the same way.
void Reader::letterPart(QByteArrayView word)
{
    const std::optional<LetterPart> part = letterPartOfWord(word);
    const qsizetype end = groupEnd(m_pos);
    if (part) {
        Reader reader(m_data.sliced(m_pos, end - m_pos), makeLetterPart(m_document, *part), m_limits);
        reader.readPart(*this);
        // The first problem met is the one reported; later ones do not replace it.
        if (m_problem.isEmpty())
            m_problem = reader.problem();
    }
    m_pos = end; // the closing brace closes the group as usual
}

void Reader::readPart(const Reader &letter)
{
    // These fields must be set before run(). The slice lacks the letter's font and colour tables,
    // so its \f and \cf numbers mean something only with the copies, and m_isPart keeps a header
    // inside a header from being read as another part.
    m_isPart = true;
    m_fonts = letter.m_fonts;
    m_fontCodePages = letter.m_fontCodePages;
    m_ansiCodePage = letter.m_ansiCodePage;
    m_defaultFont = letter.m_defaultFont;
    m_colours = letter.m_colours;
    m_keepTables = true;
    run();
}

void Reader::openGroup()
{
    // Groups beyond maxDepth are counted instead of stored. closeGroup() counts them down again,
    // so the braces still pair up when the reading returns to a permitted depth.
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
    // Flush before the pop, while the closing group's attributes still apply to the pending text.
    flush();
    m_codePageText.reset();
    // Nested groups inherit the destination, so each test below also looks at the outer group: a
    // group inside \pict closes without finishing the picture, and the \pict group itself finishes
    // it.
    const Destination closing = group().destination;
    m_groups.pop_back();
    if (closing == Destination::Picture && group().destination != Destination::Picture)
        finishPicture();
    // The instruction is stored in the outer group, from which the \fldrslt group that follows is
    // copied and so finds it.
    if (closing == Destination::FieldInstruction && group().destination != Destination::FieldInstruction)
        group().fieldInstruction = std::exchange(m_fieldText, QString()).simplified();
    if (closing == Destination::Footnote && group().destination != Destination::Footnote) {
        // The note waits in m_notes until endParagraph() appends it to the text in brackets.
        if (!m_footnote.trimmed().isEmpty())
            m_notes << m_footnote.simplified();
        m_footnote.clear();
    }
    // Catches a font name whose group closed without a semicolon. With one, text() has stored the
    // name and emptied m_fontName already.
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
        // The star has its effect in controlWord(), when the group's first word arrives.
        group().starred = true;
        break;
    case '\'': {
        // Fewer than two characters are left for the digits, so the reading ends here.
        if (m_pos + 2 > m_data.size()) {
            m_pos = m_data.size();
            return;
        }
        bool ok = false;
        // \'e9 gives 0xE9, which is é in code page 1252. Two characters that are no number are
        // consumed and show nothing.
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

void Reader::pictureDigits()
{
    // A photo is millions of digits: read them in one loop, line ends and
    // blanks between them passed over.
    while (m_pos < m_data.size()) {
        const char c = m_data[m_pos];
        const int nibble = hexValue(c);
        // Anything else, such as a brace or a backslash, is left unread for run() to handle.
        if (nibble < 0 && c != '\r' && c != '\n' && c != ' ' && c != '\t')
            return;
        ++m_pos;
        // Once the picture is too large its digits are still consumed, but not kept.
        if (nibble < 0 || m_picture.tooLarge)
            continue;
        // The high half of a byte waits in m_picture, so a pair may be split over two calls. The
        // digits 4 and D give 4 << 4 | 13 = 0x4D.
        if (m_picture.pendingNibble < 0) {
            m_picture.pendingNibble = nibble;
            continue;
        }
        // Checked before the append, so the data stays within the limit. What was gathered is
        // dropped, and finishPicture() reports the refusal.
        if (m_picture.data.size() >= m_limits.maxPictureBytes) {
            m_picture.tooLarge = true;
            m_picture.data.clear();
            continue;
        }
        m_picture.data.append(char(m_picture.pendingNibble << 4 | nibble));
        m_picture.pendingNibble = -1;
    }
}

void Reader::byteCharacter(uchar byte)
{
    const Destination d = group().destination;
    // Plain digits go to pictureDigits(), so what comes here is an escaped byte or a character
    // that is no digit; the latter is ignored.
    if (d == Destination::Picture) {
        const int nibble = hexValue(char(byte));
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
        // A semicolon closes an entry, even an empty one: ";\red255\green0\blue0;" puts the
        // automatic colour at index 0 and red at index 1, so \cf1 is red.
        if (byte == ';' && m_colours.size() < 4096) {
            m_colours.append(m_colour); // an entry with no levels is the automatic colour
            m_colour = QColor();
        }
        return;
    }
    // A font's name is in the font's own code page ("ＭＳ 明朝" in Shift-JIS).
    if (d == Destination::FontTable) {
        if (const std::optional<QString> decoded =
                m_codePageText.byte(byte, m_fontCodePages.value(m_fontEntry, m_ansiCodePage)))
            for (const QChar c : *decoded)
                text(c);
        return;
    }
    // What remains is a field's instruction, read as Western text whatever the font, and skipped
    // groups, whose characters text() drops.
    if (d != Destination::Text && d != Destination::ListText && d != Destination::Footnote) {
        text(fromCp1252(QByteArrayView(reinterpret_cast<const char *>(&byte), 1)).at(0));
        return;
    }
    // The fall-back bytes after \uN count as bytes, two for a character
    // of a double-byte code page.
    if (m_skipFallback > 0) {
        --m_skipFallback;
        return;
    }
    // The Symbol font's bullet is its byte 0xB7, which the code page reads
    // as the middle dot.
    if (byte == 0xB7 && inSymbolFont()) {
        text(QChar(0x2022));
        return;
    }
    // A lead byte gives nothing yet; its character comes with the trail byte.
    if (const std::optional<QString> decoded = m_codePageText.byte(byte, codePage())) {
        for (const QChar c : *decoded)
            text(c);
    }
}

bool Reader::inSymbolFont()
{
    return m_fonts.value(group().chars.font).trimmed().compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0;
}

void Reader::text(QChar c)
{
    // A symbol such as \~ comes here directly and counts as one fall-back character. Control words
    // do not, as controlWord() has set the count to 0 before they add text.
    if (m_skipFallback > 0) {
        --m_skipFallback;
        return;
    }
    // Control characters have no place in a letter's text, its list numbers
    // or its footnotes (the writer never writes them either).
    if (c.unicode() < 0x20 && c != u'\t' && group().destination != Destination::FontTable)
        return;
    switch (group().destination) {
    case Destination::Text:
        // Hidden text is kept apart from m_pending and attached later to a visible character or to
        // the paragraph's format, so it survives without being shown.
        if (group().chars.hidden) {
            if (m_hidden.size() < 65536)
                m_hidden.append(c);
            break;
        }
        m_pending.append(c);
        break;
    case Destination::ListText:
        // Text beyond the limit is dropped, here and in the cases below, so a group that is not
        // closed cannot grow these buffers without bound.
        if (m_listText.size() < 256)
            m_listText.append(c);
        break;
    case Destination::Footnote:
        if (m_footnote.size() < 4096)
            m_footnote.append(c);
        break;
    case Destination::FieldInstruction:
        if (m_fieldText.size() < 4096)
            m_fieldText.append(c);
        break;
    case Destination::FontTable:
        // The semicolon stores the name under the last \f number, so entries need no groups of
        // their own: "\f0 Arial;\f1 Courier;" gives two fonts.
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

// The order of the tests matters: \bin, then skipped and starred groups, then the destinations
// with words of their own, and last the words that shape the letter. An earlier test keeps a word
// from reaching the later ones.
void Reader::controlWord(QByteArrayView name, bool hasParam, long long param)
{
    Group &g = group();
    // Read before it is cleared. Even an unknown word uses up the first place, and a star then
    // skips the group.
    const bool first = g.firstWord;
    g.firstWord = false;
    m_codePageText.reset();
    const RtfWord word = rtfWordOf(name);
    // The raw bytes of \bin are never read as rich text, wherever they are.
    if (word == RtfWord::Bin && g.destination != Destination::Picture) {
        // This comes before the test for skipped groups, since raw bytes there could hold braces
        // too. The clamp keeps m_pos within the data and takes a negative count as 0.
        m_pos += std::clamp<long long>(param, 0, m_data.size() - m_pos);
        return;
    }
    if (g.destination == Destination::Skip)
        return;
    // A starred group is one a reader may skip, unless it knows the word:
    // the picture of a shape, a footnote as office suites write it.
    if (g.starred && first && word != RtfWord::ShapePicture && word != RtfWord::Footnote
        && word != RtfWord::FieldInstruction) {
        flush();
        g.destination = Destination::Skip;
        return;
    }
    m_skipFallback = 0;
    // Clamped before the cast, because ten digits can exceed what an int holds.
    const int value = int(std::clamp<long long>(param, -2000000000LL, 2000000000LL));
    // \b and \b1 switch on, \b0 switches off.
    const bool on = !hasParam || param != 0;

    // Inside a footnote or a list number, breaks and cells add a blank at
    // most: they shape no paragraph of the letter.
    if ((g.destination == Destination::Footnote || g.destination == Destination::ListText)
        && (word == RtfWord::Par || word == RtfWord::Page || word == RtfWord::Section || word == RtfWord::Column
            || word == RtfWord::Cell || word == RtfWord::Row || word == RtfWord::RowDefault)) {
        if (word == RtfWord::Par && g.destination == Destination::Footnote)
            text(QLatin1Char(' '));
        return;
    }
    switch (g.destination) {
    // The three destinations here take every word themselves, so \f in the font table opens an
    // entry and does not change the letter's font.
    case Destination::ColourTable:
        colourWord(word, value);
        return;
    case Destination::FontTable:
        if (word == RtfWord::Font) {
            // The character set, code page and name that follow belong to this entry.
            m_fontEntry = value;
            m_fontName.clear();
        } else if (word == RtfWord::FontCharset && value != 0 && value != 1 && value != 2) {
            // \fcharset128 records 932. Sets 0, 1 and 2 name no page, so nothing is stored and
            // lookups fall back to the document's page.
            m_fontCodePages.insert(m_fontEntry, codePageOfCharset(value, m_ansiCodePage));
        } else if (word == RtfWord::FontCodePage && value > 0) {
            m_fontCodePages.insert(m_fontEntry, value);
        } else if (word == RtfWord::SkipDestination || word == RtfWord::FontAlternative) {
            // The group is skipped so that an alternative name does not run into the font's own.
            g.destination = Destination::Skip;
        }
        return;
    case Destination::Picture:
        // param goes along as well, since \bin takes its byte count from the unclamped number.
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
        // This also removes the placeholder run() put at index 0; the table's first semicolon
        // supplies the real entry.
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
    case RtfWord::Footnote:
        flush();
        g.destination = Destination::Footnote;
        m_footnote.clear();
        break;
    case RtfWord::FieldInstruction:
        flush();
        g.destination = Destination::FieldInstruction;
        m_fieldText.clear();
        break;
    case RtfWord::FieldResult:
        flush();
        // charFormat() marks the result's text with this instruction, so the instruction's group
        // must have closed before the result begins.
        g.chars.field = g.fieldInstruction;
        break;
    case RtfWord::LetterPart:
        flush();
        // letterPart() takes everything up to the closing brace, so the word has to open its
        // group. Inside a header or footer another one is skipped unread.
        if (first && !m_isPart)
            letterPart(name);
        g.destination = Destination::Skip;
        break;
    case RtfWord::AnsiCodePage:
        if (value > 0)
            m_ansiCodePage = value;
        break;
    // Characters.
    case RtfWord::Par: endParagraph(); break;
    // A section or column ends its paragraph; a page break also starts the
    // next paragraph on a new page, as a section does unless the next
    // section says \sbknone. A break between paragraphs makes none of its
    // own.
    case RtfWord::Column: endParagraph(); break;
    case RtfWord::Section:
        if (!paragraphEmpty())
            endParagraph();
        // The flags wait for applyParagraph(), which puts them on the next paragraph it formats.
        // In m_sectionNext, 0 is no new section, 1 one on a new page and 2 one that runs on.
        m_breakBeforeNext = true;
        m_sectionNext = 1;
        break;
    case RtfWord::SectionNoBreak:
        // The word describes the section that \sect has just begun, so it amends the waiting
        // break; with none waiting it does nothing.
        if (m_sectionNext) {
            m_breakBeforeNext = false;
            m_sectionNext = 2;
        }
        break;
    case RtfWord::Page:
        if (!paragraphEmpty())
            endParagraph();
        m_breakBeforeNext = true;
        break;
    case RtfWord::Line: text(QChar::LineSeparator); break;
    case RtfWord::Tab: text(QLatin1Char('\t')); break;
    case RtfWord::Unicode: {
        const int code = value < 0 ? value + 65536 : value;
        // Word processors keep the Symbol font's characters at U+F0xx: its
        // bullet is the bullet.
        text(code == 0xF0B7 ? QChar(0x2022) : QChar(char16_t(std::clamp(code, 0, 0xFFFF))));
        // Set after text(), which would otherwise take the character itself for a fall-back and
        // drop it.
        m_skipFallback = g.unicodeSkip;
        break;
    }
    // The count belongs to the group, so the outer value returns when the group closes.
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
    // The number is in half points: \fs24 gives 12 points, as does a missing or zero size. The
    // clamp allows 1 to 1638 points.
    case RtfWord::FontSize: flush(); g.chars.size = value > 0 ? std::clamp(value, 2, 3276) / 2.0 : 12; break;
    case RtfWord::Bold: flush(); g.chars.bold = on; break;
    case RtfWord::Italic: flush(); g.chars.italic = on; break;
    case RtfWord::Underline: flush(); g.chars.underline = on; break;
    case RtfWord::UnderlineNone: flush(); g.chars.underline = false; break;
    case RtfWord::Strike: flush(); g.chars.strike = on; break;
    case RtfWord::Hidden: flush(); g.chars.hidden = on; break;
    case RtfWord::Foreground: flush(); g.chars.foreground = value; break;
    case RtfWord::Background: flush(); g.chars.background = value; break;
    case RtfWord::DefaultFont: m_defaultFont = value; break;
    // Paragraph attributes.
    case RtfWord::ParagraphDefault: flush(); g.para = ParaState{}; break;
    // Alignment, indents and spacing are read when the paragraph ends, so pending text need not be
    // flushed before they change.
    case RtfWord::AlignLeft: g.para.alignment = Qt::AlignLeft; break;
    case RtfWord::AlignCentre: g.para.alignment = Qt::AlignHCenter; break;
    case RtfWord::AlignRight: g.para.alignment = Qt::AlignRight; break;
    case RtfWord::Justify: g.para.alignment = Qt::AlignJustify; break;
    case RtfWord::LeftIndent: g.para.left = value; break;
    case RtfWord::RightIndent: g.para.right = value; break;
    case RtfWord::FirstIndent: g.para.first = value; break;
    case RtfWord::SpaceBefore: g.para.spaceBefore = std::clamp(value, 0, 31680); break;
    case RtfWord::SpaceAfter: g.para.spaceAfter = std::clamp(value, 0, 31680); break;
    case RtfWord::LineSpacing: g.para.lineSpacing = std::clamp(value, -31680, 31680); break;
    case RtfWord::LineMultiple: g.para.lineMultiple = on; break;
    case RtfWord::RightTab: g.para.nextTab = QTextOption::RightTab; break;
    case RtfWord::CentreTab: g.para.nextTab = QTextOption::CenterTab; break;
    case RtfWord::TabStop:
        if (g.para.tabs.size() < 64)
            g.para.tabs.append(QTextOption::Tab(twipsToUnits(std::clamp(value, 0, 31680)), g.para.nextTab));
        // \tqr and \tqc apply to the next \tx alone; the stop after it is a left one again.
        g.para.nextTab = QTextOption::LeftTab;
        break;
    case RtfWord::PageBreakBefore: g.para.pageBreakBefore = true; break;
    case RtfWord::InTable: g.para.inTable = true; break;
    // Tables.
    case RtfWord::RowDefault: flush(); m_cellRights.clear(); m_rowLeft = 0; break;
    case RtfWord::RowLeft: m_rowLeft = std::clamp(value, -31680, 31680); break;
    case RtfWord::CellRight:
        // These are right edges, not widths. For a new table enterTableCell() takes differences:
        // edges 3000 and 7000 from a left of 0 make columns of 3000 and 4000 twips.
        if (m_cellRights.size() < m_limits.maxColumns)
            m_cellRights.append(std::clamp(value, 0, 31680));
        break;
    case RtfWord::Cell: nextCell(); break;
    case RtfWord::Row: endRow(); break;
    // The page.
    case RtfWord::PaperWidth: m_page.width = value; break;
    // Page sizes are stored as they come; run() passes them through sane() when it returns the
    // page.
    case RtfWord::PaperHeight: m_page.height = value; break;
    case RtfWord::MarginLeft: m_page.left = value; break;
    case RtfWord::MarginRight: m_page.right = value; break;
    case RtfWord::MarginTop: m_page.top = value; break;
    case RtfWord::MarginBottom: m_page.bottom = value; break;
    case RtfWord::HeaderY: m_page.header = value; break;
    case RtfWord::FooterY: m_page.footer = value; break;
    case RtfWord::FacingPages: m_page.facingPages = true; break;
    default: break;
    }
}

void Reader::colourWord(RtfWord word, int value)
{
    if (word != RtfWord::Red && word != RtfWord::Green && word != RtfWord::Blue)
        return;
    // The first level turns the entry from automatic into a real colour, starting at black, so
    // \red255 alone is pure red.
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
    case RtfWord::Wmf: m_picture.type = PictureType::Wmf; break;
    case RtfWord::Emf: m_picture.type = PictureType::Emf; break;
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
        // The size is checked with the new bytes included, so the data cannot pass the limit.
        if (!m_picture.tooLarge && m_picture.data.size() + count <= m_limits.maxPictureBytes)
            m_picture.data.append(m_data.sliced(m_pos, count).toByteArray());
        else
            m_picture.tooLarge = true;
        // The bytes are stepped over even when they are refused, or they would be read as rich
        // text.
        m_pos += count;
        break;
    }
    default:
        break;
    }
}


} // namespace rtf

QVariantMap rtf::Reader::fontNameCodePages() const
{
    QVariantMap pages;
    for (auto it = m_fonts.constBegin(); it != m_fonts.constEnd(); ++it) {
        const int page = m_fontCodePages.value(it.key(), m_ansiCodePage);
        // A name made up of characters below 0x80 needs no note of its page.
        const bool western = std::all_of(it.value().begin(), it.value().end(), [](QChar c) { return c.unicode() < 0x80; });
        // The map is keyed by name, so when two entries share a name the one visited last sets the
        // page.
        if (page != kWesternCodePage && !western)
            pages.insert(it.value(), page);
    }
    return pages;
}

LetterPage readRtf(QByteArrayView data, QTextDocument &document, const RtfLimits &limits, QString *problem)
{
    // run() clears the main document but not its headers and footers. Without this a letter that
    // has none could keep those of the letter read before.
    clearLetterParts(document);
    rtf::Reader reader(data, document, limits);
    const LetterPage page = reader.run();
    document.setProperty(rtf::kFontCodePagesProperty, reader.fontNameCodePages());
    // A stopped reading reports "stopped" in place of any problem found; an empty text means
    // neither happened.
    if (problem)
        *problem = reader.stopped() ? QStringLiteral("stopped") : reader.problem();
    return page;
}

bool looksLikeRtf(QByteArrayView data)
{
    qsizetype i = 0;
    // A UTF-8 byte order mark and white space may come before the opening brace.
    if (data.startsWith("\xEF\xBB\xBF"))
        i = 3;
    while (i < data.size() && std::isspace(uchar(data[i])))
        ++i;
    // Only the start is examined, so a true result does not mean the rest can be read. Blank or
    // empty data leaves an empty slice and gives false.
    return data.sliced(i).startsWith("{\\rtf");
}

} // namespace envelopia
