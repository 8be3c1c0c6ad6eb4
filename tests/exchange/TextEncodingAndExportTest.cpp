// The encodings of files brought in, and the book written out for other
// programs.
#include "addressbook/SortList.h"
#include "common/Cp1252.h"
#include "exchange/AddressExport.h"
#include "exchange/ImportFormat.h"
#include "exchange/TextEncodingDetection.h"
#include "support/AddressFixtures.h"
#include "support/QtValuePrinting.h"

#include <QBuffer>
#include <QStringEncoder>
#include <gtest/gtest.h>

using namespace envelopia;
using namespace envelopia::test;

TEST(TextEncodingDetection, byteOrderMarksThenValidUtf8ThenWindows1252)
{
    const QString text = QStringLiteral("Zoë Ångström, 1 Rue de l'Église");
    QStringEncoder le(QStringConverter::Utf16LE, QStringEncoder::Flag::WriteBom);
    QStringEncoder be(QStringConverter::Utf16BE, QStringEncoder::Flag::WriteBom);
    struct Case { QByteArray bytes; TextEncoding encoding; };
    const Case cases[] = {
        {"\xEF\xBB\xBF" + text.toUtf8(), TextEncoding::Utf8Bom},
        {QByteArray(le(text)), TextEncoding::Utf16LE},
        {QByteArray(be(text)), TextEncoding::Utf16BE},
        {text.toUtf8(), TextEncoding::Utf8},
        {toCp1252(text), TextEncoding::Windows1252},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(detectTextEncoding(c.bytes), c.encoding) << encodingName(c.encoding).toStdString();
        EXPECT_EQ(decodeText(c.bytes, c.encoding), text) << encodingName(c.encoding).toStdString();
    }
    // A head that cuts the last character in two is still UTF-8; a lone
    // continuation byte, an overlong form or a surrogate is not.
    EXPECT_EQ(detectTextEncoding(text.toUtf8().left(2)), TextEncoding::Utf8);
    EXPECT_EQ(detectTextEncoding(QByteArray("Zo\xC3")), TextEncoding::Utf8);
    for (const QByteArray &bad : {QByteArray("a\x80"), QByteArray("\xC0\xAF"), QByteArray("\xED\xA0\x80")})
        EXPECT_EQ(detectTextEncoding(bad), TextEncoding::Windows1252);
    // UTF-16 without a byte-order mark, told by its zero bytes.
    QStringEncoder bareLe(QStringConverter::Utf16LE);
    QStringEncoder bareBe(QStringConverter::Utf16BE);
    EXPECT_EQ(detectTextEncoding(QByteArray(bareLe(text))), TextEncoding::Utf16LE);
    EXPECT_EQ(detectTextEncoding(QByteArray(bareBe(text))), TextEncoding::Utf16BE);
    EXPECT_EQ(decodeText(QByteArray(bareLe(text)), TextEncoding::Utf16LE), text);
    // What a book cannot store is found before anything is written.
    EXPECT_EQ(nonCp1252Characters(QStringLiteral("Łódź café")), (QStringList{"Ł", "ź"}));
}

TEST(AddressExport, commaAndTabLinesInListOrderWithQuotesDoubled)
{
    TSortList book(QString{});
    book.append(entry({"Mary Smith"}));
    book.append(entry({"Say \"hi\", Bob", "2 Oak", "", "", "", "555-0101", "", "", "", ""}));
    const QByteArray comma = exportBook(book, ExportType::Comma, ExportEncoding::Windows1252).bytes;
    const QList<QByteArray> lines = comma.split('\n');
    EXPECT_EQ(lines[0], QByteArray("\"Line 1\",\"Line 2\",\"Line 3\",\"Line 4\",\"Line 5\",\"Misc 1\",\"Misc 2\","
                                   "\"Misc 3\",\"Misc 4\",\"Misc 5\"\r"));
    EXPECT_EQ(lines[1], QByteArray("\"Mary Smith\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r"));
    EXPECT_TRUE(comma.endsWith("\r\n"));
    // The quoted field reads back into the same fields.
    const QString second = QString::fromLatin1(lines[2]).chopped(1);
    EXPECT_EQ(splitDelimited(second, u',', QChar(u'"')).mid(0, 2), (QStringList{"Say \"hi\", Bob", "2 Oak"}));

    const QByteArray tab = exportBook(book, ExportType::Tab, ExportEncoding::Windows1252).bytes;
    EXPECT_EQ(tab.split('\n')[1], QByteArray("Mary Smith\t\t\t\t\t\t\t\t\t\r")) << "an empty Misc 5 ends with a tab";
    TSortList empty(QString{});
    EXPECT_EQ(exportBook(empty, ExportType::Tab, ExportEncoding::Windows1252).bytes.count('\n'), 1) << "the header alone";

    TSortList accents(QString{});
    accents.append(entry({"Zoë Ångström"}));
    EXPECT_TRUE(exportBook(accents, ExportType::Tab, ExportEncoding::Utf8).bytes.contains("Zo\xC3\xAB"));
    EXPECT_TRUE(exportBook(accents, ExportType::Tab, ExportEncoding::Windows1252).bytes.contains("Zo\xEB"));
}

TEST(TextEncodingDetection, theWholeFileDecidesNotItsFirstPages)
{
    // Plain ASCII for 100 KB, then one "é" in Windows-1252: not UTF-8.
    QByteArray late = QByteArray(100 * 1024, 'a') + "\r\nRen\xE9" "e,1 Elm\r\n";
    QBuffer file(&late);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(detectTextEncoding(file), TextEncoding::Windows1252);
    EXPECT_EQ(file.pos(), 0) << "the file is left at its start for the reading";
    QByteArray utf8 = QByteArray(100 * 1024, 'a') + "\r\nRen\xC3\xA9" "e\r\n";
    QBuffer good(&utf8);
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    EXPECT_EQ(detectTextEncoding(good), TextEncoding::Utf8);
    QByteArray cutAtEnd = "Ren\xC3";
    QBuffer cut(&cutAtEnd);
    ASSERT_TRUE(cut.open(QIODevice::ReadOnly));
    EXPECT_EQ(detectTextEncoding(cut), TextEncoding::Windows1252) << "a whole file may not end inside a character";
}

TEST(AddressExport, tabsAndLineBreaksInsideFieldsBecomeBlanksInTheTabFileAndAreCounted)
{
    TSortList book(QString{});
    book.append(entry({"Mary\tSmith", "1 Elm", "", "", "", "", "", "", "", "Back door\r\nleft side"}));
    book.append(entry({"Bob Brown", "Line\nbreak"}));
    const ExportText tab = exportBook(book, ExportType::Tab, ExportEncoding::Windows1252);
    EXPECT_EQ(tab.fieldsChanged, 3);
    const QList<QByteArray> lines = tab.bytes.split('\n');
    ASSERT_EQ(lines.size(), 4) << "a header, two entries and nothing after the last line end";
    EXPECT_EQ(lines[1], QByteArray("Mary Smith\t1 Elm\t\t\t\t\t\t\t\tBack door left side\r"));
    EXPECT_EQ(lines[1].count('\t'), 9);
    EXPECT_TRUE(exportSummary(2, QStringLiteral("out.txt"), tab.fieldsChanged).contains(QStringLiteral("3 fields held")));
    // Quoted, the comma file keeps them: they read back inside their field.
    EXPECT_EQ(exportBook(book, ExportType::Comma, ExportEncoding::Windows1252).fieldsChanged, 0);
}

// A field that starts with a quote keeps its quotes through the tab file
// and back: it is written quoted, as a spreadsheet (and the import) would
// otherwise take the quote for the start of a quoted field.
TEST(AddressExport, aFieldStartingWithAQuoteComesBackFromTheTabFileAsItWas)
{
    const QStringList fields = {QStringLiteral("\"The Barn\" Cottage"), QStringLiteral("Say \"hi\""),
                                QStringLiteral("\""), QStringLiteral("plain")};
    const QString line = exportLine(fields, ExportType::Tab, nullptr);
    EXPECT_EQ(line, QStringLiteral("\"\"\"The Barn\"\" Cottage\"\tSay \"hi\"\t\"\"\"\"\tplain"));
    EXPECT_EQ(splitDelimited(line, u'\t', QChar(u'"')), fields);
}
