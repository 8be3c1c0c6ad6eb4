#pragma once
// The rich-text reader's state, shared by its two halves: RtfReader.cpp
// reads the words and groups, RtfDocumentBuilding.cpp puts paragraphs,
// tables and pictures into the document. Private to the reader.
#include "letterwriter/RtfCodePages.h"
#include "letterwriter/RtfControlWords.h"
#include "letterwriter/RtfReader.h"

#include <QColor>
#include <QHash>
#include <QVariantMap>
#include <QTextCursor>
#include <QTextFormat>
#include <QTextOption>
#include <optional>
#include <vector>

class QTextTable;

namespace envelopia::rtf {

struct CharState {
    int font = -1; // -1: the default font
    double size = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int foreground = 0; // colour table index; 0 is automatic
    int background = 0;
    bool hidden = false; // \v: kept for the save, never shown
    QString field;       // the instruction of the field whose result this is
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
    int spaceBefore = 0; // twips
    int spaceAfter = 0;
    // \sl: 0 single; above 0 at least, below 0 exactly that many twips; with
    // \slmult1 a multiple of single spacing (240 a line).
    int lineSpacing = 0;
    bool lineMultiple = false;
};

// ListText: the number or bullet a word processor writes before a list
// paragraph; it joins the paragraph's own text wherever that goes (a table
// cell among them).
// Footnote: a footnote's text, kept as text at the end of its paragraph.
// FieldInstruction: a field's instruction, kept for the field's result.
enum class Destination { Text, FontTable, ColourTable, Picture, ListText, Footnote, FieldInstruction, Skip };

struct Group {
    CharState chars;
    ParaState para;
    Destination destination = Destination::Text;
    int unicodeSkip = 1; // \ucN: fallback characters after each \uN
    bool starred = false;
    bool firstWord = true;
    QString fieldInstruction; // of the field this group is, once read
};

enum class PictureType { None, Png, Jpeg, Dib, Wmf, Emf, Unsupported };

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

class Reader {
public:
    Reader(QByteArrayView data, QTextDocument &document, const RtfLimits &limits)
        : m_data(data), m_document(document), m_limits(limits), m_cursor(&document)
    {
    }
    LetterPage run();
    bool stopped() const { return m_stopped; }
    // The code page of each font whose name is beyond Western text.
    QVariantMap fontNameCodePages() const;
    // A header or footer read as a document of its own, with the letter's
    // font and colour tables.
    void readPart(const Reader &letter);
    // Why a picture was left out; empty when none was.
    QString problem() const { return m_problem; }

private:
    Group &group() { return m_groups.back(); }
    void openGroup();
    void closeGroup();
    void controlWord(QByteArrayView name, bool hasParam, long long param);
    void colourWord(RtfWord word, int value);
    void pictureWord(RtfWord word, int value, long long param);
    void controlSymbol(char symbol);
    // The word after a backslash, read even inside groups passed over, so
    // that the raw bytes of \bin never count as braces.
    void readControl(bool passOver);
    int codePage() const;
    void text(QChar c);
    // True when the paragraph being read has nothing in it yet.
    bool paragraphEmpty();
    // Whether the text being read is in the Symbol font.
    bool inSymbolFont();
    void byteCharacter(uchar byte);
    // A run of hexadecimal digits of a picture, read at once.
    void pictureDigits();
    void flush();
    void endParagraph();
    // A list number with no text after it is the paragraph's text.
    void takeLoneListText();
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
    QHash<int, int> m_fontCodePages;
    int m_ansiCodePage = kWesternCodePage;
    CodePageText m_codePageText;
    QString m_hidden;            // hidden text waiting for the visible text it precedes
    QString m_footnote;          // the footnote being read
    QStringList m_notes;         // footnotes of the open paragraph
    bool m_isPart = false;       // reading a header or footer
    bool m_keepTables = false;   // the tables came from the letter
    // The group of a header or footer read into its own document; the
    // reading goes on at the group's closing brace.
    void letterPart(QByteArrayView word);
    qsizetype groupEnd(qsizetype from) const;
    QString m_listText;          // a list paragraph's number, waiting for its text
    bool m_breakBeforeNext = false; // \page: the next paragraph starts a page
    // The next paragraph starts a section: 1 on a new page, 2 straight on.
    int m_sectionNext = 0;
    bool m_stopped = false; // the progress said to stop
    QString m_fieldText; // the instruction being read
    int m_fontEntry = 0;
    QString m_fontName;
    QList<QColor> m_colours;
    QColor m_colour;
    int m_defaultFont = 0;
    LetterPage m_page;
    Picture m_picture;
    int m_pictures = 0;
    QString m_problem;
    // The attributes in force when the open paragraph got its last text:
    // the document's last paragraph has no mark to carry them.
    std::optional<Group> m_textGroup;

    // The table being read.
    QTextTable *m_table = nullptr;
    QList<int> m_cellRights; // \cellx of the row definition
    int m_rowLeft = 0;       // \trleft: where the row's first cell starts
    int m_row = 0;
    int m_column = 0;
    bool m_rowEnded = false;
    bool m_cellStarted = false;
};

} // namespace envelopia::rtf
