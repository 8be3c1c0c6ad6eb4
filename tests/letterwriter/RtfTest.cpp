/*
 * Builds small documents with a cursor, writes them as RTF and reads them back, then checks the
 * writer's bytes and the reader's results separately. Each round trip compares the page, a
 * signature of the document and its plain text, so lost formatting shows even where the words
 * survive. The reader is also given RTF written by hand, with groups to skip, Unicode escapes and
 * damage, where the start of the text and a page within its bounds are what must hold.
 */
#include "letterwriter/DocumentSignature.h"
#include "letterwriter/RtfReader.h"
#include "letterwriter/RtfWriter.h"

#include <QRegularExpression>
#include <QTextCursor>
#include <QTextTable>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

namespace envelopia::test {
namespace {

// Sets weight and slant even when they are plain, so a run's format says them outright and doesn't
// lean on a default.
QTextCharFormat chars(const QString &family, double size, bool bold = false, bool italic = false)
{
    QTextCharFormat f;
    f.setFontFamilies({family});
    f.setFontPointSize(size);
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(italic);
    return f;
}

struct RoundTripCase {
    const char *name;
    // Gets a cursor at the start of an empty document and may leave it anywhere; the test reads
    // the document, not the cursor.
    std::function<void(QTextCursor &)> build;
};

// The blue stretch covers only the left half of row 5, so the picture changes if it is mirrored,
// turned upside down or has red and blue exchanged.
QImage samplePicture()
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (int x = 0; x < 20; ++x)
        image.setPixel(x, 5, qRgb(0, 0, 255));
    return image;
}

const RoundTripCase kRoundTrips[] = {
    {"paragraphs and alignment", [](QTextCursor &c) {
         c.insertText(QStringLiteral("Left"), chars(QStringLiteral("Arial"), 11));
         for (Qt::Alignment a : {Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify}) {
             QTextBlockFormat f;
             f.setAlignment(a);
             c.insertBlock(f);
             c.insertText(QStringLiteral("Aligned %1").arg(int(a)), chars(QStringLiteral("Arial"), 11));
         }
     }},
    {"indents and tab stops", [](QTextCursor &c) {
         QTextBlockFormat f;
         f.setLeftMargin(48);
         f.setRightMargin(24);
         // A negative indent hangs the first line to the left of the others: 48 - 12 puts it at
         // 36, and the sign has to survive the save.
         f.setTextIndent(-12);
         f.setTabPositions({QTextOption::Tab(96, QTextOption::LeftTab), QTextOption::Tab(288, QTextOption::RightTab)});
         c.setBlockFormat(f);
         c.insertText(QStringLiteral("Name\tAmount\t12.00"), chars(QStringLiteral("Arial"), 11));
     }},
    {"character attributes", [](QTextCursor &c) {
         c.insertText(QStringLiteral("plain "), chars(QStringLiteral("Arial"), 11));
         c.insertText(QStringLiteral("bold "), chars(QStringLiteral("Arial"), 11, true));
         c.insertText(QStringLiteral("italic "), chars(QStringLiteral("Times New Roman"), 14, false, true));
         // RTF counts font sizes in half points, so 9.5 is written exactly as 19; a reader or
         // writer working in whole points would lose it.
         QTextCharFormat u = chars(QStringLiteral("Courier New"), 9.5);
         u.setFontUnderline(true);
         c.insertText(QStringLiteral("underlined "), u);
         QTextCharFormat coloured = chars(QStringLiteral("Arial"), 20);
         coloured.setForeground(QColor(200, 10, 30));
         coloured.setBackground(QColor(255, 255, 0));
         c.insertText(QStringLiteral("coloured"), coloured);
     }},
    {"special and non-Latin characters", [](QTextCursor &c) {
         c.insertText(QStringLiteral("Braces {x} and \\ backslash, caf\u00e9 \u20ac5, \u0141\u00f3d\u017a, "
                                     "\u65e5\u672c, emoji \U0001F600, line") + QChar::LineSeparator + QStringLiteral("break"),
                      chars(QStringLiteral("Arial"), 11));
     }},
    {"empty paragraphs keep their size", [](QTextCursor &c) {
         c.insertText(QStringLiteral("Above"), chars(QStringLiteral("Arial"), 11));
         // An empty paragraph has no run to carry its size, so the 24 points exist only in the
         // block's own character format.
         c.insertBlock(QTextBlockFormat(), chars(QStringLiteral("Arial"), 24));
         c.insertBlock(QTextBlockFormat(), chars(QStringLiteral("Arial"), 11));
         c.insertText(QStringLiteral("Below"), chars(QStringLiteral("Arial"), 11));
     }},
    {"a table", [](QTextCursor &c) {
         c.insertText(QStringLiteral("Before"), chars(QStringLiteral("Arial"), 11));
         QTextTableFormat format;
         format.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 96),
                                           QTextLength(QTextLength::FixedLength, 192)});
         QTextTable *table = c.insertTable(2, 2, format);
         const char *texts[] = {"Item", "Price", "Stamps", "0.73"};
         for (int i = 0; i < 4; ++i) {
             // Fills the cells row by row: i = 2 gives row 1, column 0. The first two, the heading
             // row, are bold.
             QTextCursor cell = table->cellAt(i / 2, i % 2).firstCursorPosition();
             cell.insertText(QString::fromLatin1(texts[i]), chars(QStringLiteral("Arial"), 11, i < 2));
         }
         // insertTable leaves the cursor in the first cell, so without this move "After" would be
         // written into the table.
         c.movePosition(QTextCursor::End);
         c.insertText(QStringLiteral("After"), chars(QStringLiteral("Arial"), 11));
     }},
    {"a picture", [](QTextCursor &c) {
         c.document()->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("p1")), samplePicture());
         c.insertText(QStringLiteral("Logo: "), chars(QStringLiteral("Arial"), 11));
         QTextImageFormat image;
         image.setName(QStringLiteral("p1"));
         // Shown at twice its 40 by 20 pixels, so the size on the page has to be saved apart from
         // the size of the image.
         image.setWidth(80);
         image.setHeight(40);
         c.insertImage(image);
     }},
};

class RtfRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RtfRoundTrip, SurvivesSaveAndLoad)
{
    QTextDocument original;
    QTextCursor cursor(&original);
    GetParam().build(cursor);
    LetterPage page;
    page.width = 11906;
    page.height = 16838;
    page.left = 1000;
    page.top = 900;
    const QByteArray rtf = writeRtf(original, page);
    QTextDocument loaded;
    // Four page values are set and the others stay at their defaults; the comparison takes in
    // both, so a default the writer leaves out must come back the same.
    EXPECT_EQ(readRtf(rtf, loaded), page);
    EXPECT_EQ(documentSignature(loaded), documentSignature(original)) << rtf.constData();
    EXPECT_EQ(loaded.toPlainText(), original.toPlainText());
}

INSTANTIATE_TEST_SUITE_P(Features, RtfRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const auto &info) {
                             // The test framework accepts no spaces in a test's name, so only
                             // letters are kept: "a table" becomes "atable". Two cases must
                             // therefore differ in their letters.
                             QString name = QString::fromLatin1(info.param.name);
                             name.replace(QRegularExpression(QStringLiteral("[^A-Za-z]")), QString());
                             return name.toStdString();
                         });

TEST(RtfWriter, OutputIsSevenBitWithUnicodeEscapes)
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("caf\u00e9 \u20ac \u65e5"));
    const QByteArray rtf = writeRtf(document, LetterPage{});
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    // The cast matters where char is signed: byte e9 would be -23 there and pass as less than
    // 0x80.
    for (char c : rtf)
        ASSERT_LT(uchar(c), 0x80);
    EXPECT_TRUE(rtf.contains("caf\\'e9"));
    EXPECT_TRUE(rtf.contains("\\'80"));
    EXPECT_TRUE(rtf.contains("\\u26085?"));
}

TEST(RtfReader, UnknownWordsAndGroupsAreNeverShown)
{
    QTextDocument document;
    readRtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss{\\*\\panose 0}Arial;}}"
            "{\\stylesheet{\\s0 Normal;}}{\\info{\\title Secret}{\\author Someone}}"
            "{\\*\\generator Writer}{\\*\\unknowndest hidden}\\viewkind4\\madeupword42 "
            "{\\header page header}\\pard\\f1\\fs28 Visible {\\field{\\*\\fldinst PAGE}{\\fldrslt 7}} text"
            "\\par {\\*\\bkmkstart x}Second\\par}",
            document);
    // The field's stored result is text and stays, while its instruction goes. The panose group
    // sits inside the font's entry and must not end up in the name Arial, checked below.
    EXPECT_EQ(document.toPlainText(), QStringLiteral("Visible 7 text\nSecond\n"));
    const QTextCharFormat f = document.begin().begin().fragment().charFormat();
    EXPECT_EQ(f.fontFamilies().toStringList().value(0), QStringLiteral("Arial"));
    EXPECT_EQ(f.fontPointSize(), 14);
}

TEST(RtfReader, UnicodeWithFallbackAndCodePageBytes)
{
    QTextDocument document;
    readRtf("{\\rtf1\\ansi\\ansicpg1252\\uc1 caf\\'e9 \\'80 \\u8364?\\uc2\\u26085\\'3f\\'3f\\uc1  x\\u-10179?\\u-8704? end}",
            document);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("caf\u00e9 \u20ac \u20ac\u65e5 x\U0001F600 end"));
}

TEST(RtfReader, LooksLikeRtfOnlyByItsStart)
{
    EXPECT_TRUE(looksLikeRtf("{\\rtf1 x}"));
    // A byte order mark and blank space may come before the opening brace, but words may not, as
    // the next case shows.
    EXPECT_TRUE(looksLikeRtf("\xEF\xBB\xBF \r\n{\\rtf1 x}"));
    EXPECT_FALSE(looksLikeRtf("Dear {\\rtf1 Sir}"));
    EXPECT_FALSE(looksLikeRtf(""));
}

// Damaged files: each reads in bounded time and memory, keeps what came
// before the damage, and never shows control words as text.
struct DamagedCase {
    const char *name;
    QByteArray data;
    // Only the beginning is compared, since what follows the damage is left open.
    QString expectedStart;
};

QByteArray deepNesting(int depth)
{
    return "{\\rtf1 start " + QByteArray(depth, '{') + "deep" + QByteArray(depth, '}') + " end}";
}

QByteArray manyColumns(int columns)
{
    QByteArray row = "{\\rtf1 before\\par\\trowd";
    // Sixteen bytes a column are enough: the millionth edge, \cellx10000000, takes fourteen. The
    // text grows without being moved again and again.
    row.reserve(row.size() + qsizetype(columns) * 16);
    char word[32];
    for (int i = 1; i <= columns; ++i)
        row.append(word, std::snprintf(word, sizeof word, "\\cellx%d", i * 10));
    row += "\\pard\\intbl a\\cell b\\cell\\row\\pard after}";
    return row;
}

TEST(RtfReader, DamagedFilesAreReadSafely)
{
    // The counts and sizes claimed are far beyond the data given: \bin1000000000 has a few bytes
    // behind it, so the reader can't reserve memory by the number alone. In the \bin5 case the
    // closing brace is the third of the five raw bytes and ends no group.
    const DamagedCase cases[] = {
        {"truncated", "{\\rtf1\\ansi {\\b Bold start and then the file ends in the middle of a wo", "Bold start"},
        {"unbalanced closing", "{\\rtf1 one}}}} two}", "one"},
        {"unbalanced opening", "{\\rtf1 {{{ text", " text"},
        {"10,000 groups deep", deepNesting(10000), "start "},
        {"picture declared as 10^9 bytes", "{\\rtf1 pic {\\pict\\pngblip\\picw100000\\pich100000\\bin1000000000 xyz} after}",
         "pic "},
        {"picture with wrong data", "{\\rtf1 a{\\pict\\jpegblip 00112233445566}b}", "ab"},
        {"a million columns", manyColumns(1000000), "before"},
        {"binary data outside a picture", "{\\rtf1 x\\bin5 \x01\x02}\xff\x03 y}", "x"},
        {"control word with a huge number", "{\\rtf1\\fs99999999999999999999 big\\li-99999999999 indent}", "big"},
        {"a lone backslash at the end", "{\\rtf1 ok\\", "ok"},
        {"a cut hex escape", "{\\rtf1 ok\\'4", "ok"},
    };
    for (const DamagedCase &c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument document;
        const LetterPage page = readRtf(c.data, document);
        EXPECT_TRUE(document.toPlainText().startsWith(c.expectedStart)) << qPrintable(document.toPlainText().left(80));
        EXPECT_FALSE(document.toPlainText().contains(u'\\'));
        // sane() gives back the page within its bounds, so being equal to it means the reader
        // returned nothing that still needed correcting.
        EXPECT_EQ(page, page.sane());
    }
}

TEST(RtfReader, TablesAreBoundedToSixtyThreeColumns)
{
    QTextDocument document;
    readRtf(manyColumns(1000), document);
    const QStringList tables = documentSignature(document).filter(QRegularExpression(QStringLiteral("^table ")));
    ASSERT_EQ(tables.size(), 1);
    // The space after 63 keeps a longer number, such as 630, from matching.
    EXPECT_TRUE(tables[0].startsWith(QStringLiteral("table 1x63 "))) << qPrintable(tables[0]);
}

} // namespace
} // namespace envelopia::test
