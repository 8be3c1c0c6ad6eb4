// Reading other programs' text files: line ends, detections, the two
// splitters, source fields and entries.
#include "exchange/ImportFormat.h"
#include "exchange/ImportMapping.h"
#include "support/QtValuePrinting.h"

#include <QBuffer>
#include <QFile>
#include <gtest/gtest.h>

using namespace envelopia;

TEST(ImportFormat, theDelimitedSplitterFollowsItsQuoteRules)
{
    struct Case { const char *line; char separator; std::optional<QChar> quote; QStringList fields; };
    const std::optional<QChar> single = QChar(u'\''), dbl = QChar(u'"'), none = std::nullopt;
    const Case cases[] = {
        {"'Smith, John',12 Oak St,'It''s'", ',', single, {"Smith, John", "12 Oak St", "It's"}},
        {"a,'b'c,d", ',', single, {"a", "bc", "d"}},
        {"a,b,", ',', single, {"a", "b", ""}},
        {"a\"b,\"c,d\"", ',', none, {"a\"b", "\"c", "d\""}},
        {"\"x\"\"y\",z", ',', dbl, {"x\"y", "z"}},
        {"a'b',c", ',', single, {"a'b'", "c"}},
        {"", ',', dbl, {""}},
        {"one\ttwo;three", '\t', dbl, {"one", "two;three"}},
        {"\"open,never closed", ',', dbl, {"open,never closed"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(splitDelimited(QString::fromLatin1(c.line), QLatin1Char(c.separator), c.quote), c.fields) << c.line;
}

TEST(ImportFormat, fixedColumnsKeepTheirBlanksAndDropWhatFollowsTheLastBreak)
{
    const QString line = QStringLiteral("Mary Smith     1212 Elm St    Springfield    ");
    EXPECT_EQ(splitFixed(line, {15, 30}), (QStringList{"Mary Smith     ", "1212 Elm St    "}));
    EXPECT_EQ(splitFixed(QStringLiteral("short"), {15, 30}), (QStringList{"short", ""}));
}

TEST(ImportFormat, lineEndsAreDetectedAndAStrayLineFeedStaysInItsLine)
{
    struct Case { const char *text; LineEnd mode; QStringList lines; };
    const Case cases[] = {
        {"a,b\r\nc\nd,e\r\n", LineEnd::CrLf, {"a,b", "c\nd,e"}},
        {"a\rb\rc", LineEnd::Cr, {"a", "b", "c"}},
        {"a\nb\r\nc\n", LineEnd::Lf, {"a", "b\r", "c"}},
        {"", LineEnd::CrLf, {}},
        {"no line end", LineEnd::CrLf, {"no line end"}},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(detectLineEnd(text), c.mode) << c.text;
        EXPECT_EQ(readLines(text, c.mode), c.lines) << c.text;
    }
    EXPECT_EQ(readLines(QStringLiteral("1\n2\n3\n4"), LineEnd::Lf, 2), (QStringList{"1", "2"}));
}

TEST(ImportFormat, columnsAndSeparatorsAreProposedFromTheFirstLines)
{
    const QStringList fixed = {QStringLiteral("Mary Smith     1212 Elm St    Springfield"),
                               QStringLiteral("Bob Brown      9 Park Ave     Austin"),
                               QStringLiteral("Ann Lee        7 Oak Rd       Portland")};
    ImportFormat format;
    format.columnBreaks = detectColumnBreaks(fixed);
    EXPECT_EQ(format.columnBreaks, (QList<int>{15, 30}));
    detectSeparator(format, fixed);
    EXPECT_EQ(format.type, ImportFileType::Fixed);

    const QStringList csv = {QStringLiteral("Name,Street,City"), QStringLiteral("Mary,1 Elm,Springfield")};
    ImportFormat comma;
    comma.columnBreaks = detectColumnBreaks(csv);
    detectSeparator(comma, csv);
    EXPECT_EQ(comma.type, ImportFileType::Delimited);
    EXPECT_EQ(comma.separator, u',');

    const QStringList tabs = {QStringLiteral("Name\tStreet\tCity"), QStringLiteral("Mary Lou\t1 Elm\tSpringfield")};
    ImportFormat tab;
    tab.columnBreaks = {5, 12};
    detectSeparator(tab, tabs);
    EXPECT_EQ(tab.separator, u'\t');
}

TEST(ImportMapping, emptySourceFieldsAreNumberedAndEntriesAreBuiltByTheMapping)
{
    const QStringList names = sourceFieldNames({"Name", "Street", "", "City", ""});
    EXPECT_EQ(names, (QStringList{"Name", "Street", "Empty Field 1", "City", "Empty Field 2"}));
    EXPECT_TRUE(hasEmptySourceField(names));
    EXPECT_FALSE(hasEmptySourceField(sourceFieldNames({"a", "b"})));

    ImportMapping mapping;
    mapping.lines[0] = {0, 1};
    mapping.lines[1] = {2};
    mapping.lines[2] = {3, 4, 9};
    mapping.misc[0] = 5;
    mapping.misc[4] = 12;
    const std::optional<AddressRecord> entry =
        buildEntry({"  Mary ", "Smith", "1212 Elm St", "Springfield,", "IL 62704", QString(41, u'5')}, mapping);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->fields[0], QStringLiteral("Mary  Smith"));
    EXPECT_EQ(entry->fields[2], QStringLiteral("Springfield, IL 62704")) << "a field the record lacks adds nothing";
    EXPECT_EQ(entry->fields[5], QString(40, u'5'));
    EXPECT_TRUE(entry->fields[9].isEmpty());
    EXPECT_FALSE(buildEntry({"", "Smith"}, ImportMapping{{QList<int>{0}}})) << "no Line 1, no entry";
}

TEST(ImportMapping, aWholeFileIsReadInPiecesWithOrWithoutItsHeader)
{
    QByteArray csv = "Name,Street\r\n";
    for (int i = 0; i < 100; ++i)
        csv += (i % 33 == 5 ? QByteArray() : "Member " + QByteArray::number(i)) + ",Street " + QByteArray::number(i) + "\r\n";
    ImportFormat format;
    ImportMapping mapping;
    mapping.lines[0] = {0};
    mapping.lines[1] = {1};
    for (const bool skip : {true, false}) {
        QBuffer source(&csv);
        source.open(QIODevice::ReadOnly);
        QList<AddressRecord> added;
        const ImportCount count = importEntries(source, TextEncoding::Utf8, format, mapping, skip,
                                                [&](const AddressRecord &r) { added << r; });
        EXPECT_EQ(count.linesRead, skip ? 100 : 101);
        EXPECT_EQ(count.entries, skip ? 97 : 98) << "three lines have no Line 1";
        EXPECT_EQ(added.first().fields[0], skip ? QStringLiteral("Member 0") : QStringLiteral("Name"));
    }
}

TEST(ImportMapping, oddFilesGiveWhatTheyHoldAndNeverHang)
{
    ImportFormat format;
    ImportMapping mapping;
    mapping.lines[0] = {0};
    mapping.lines[1] = {1};
    struct Case { QByteArray bytes; int lines; int entries; const char *what; };
    const QByteArray longLine = QByteArray(100000, 'x') + ",y";
    QByteArray manyColumns;
    for (int i = 0; i < 150; ++i)
        manyColumns += "c" + QByteArray::number(i) + ",";
    const Case cases[] = {
        {QByteArray(), 0, 0, "an empty file"},
        {"Mary,1 Elm", 1, 1, "one line without a line end"},
        {QByteArray("Ma\0ry,1 Elm\r\n", 13), 1, 1, "a NUL byte"},
        {longLine + "\r\n", 1, 1, "a line of 100,000 characters"},
        {manyColumns + "\r\n", 1, 1, "150 columns"},
        {"\xFF\xFE", 0, 0, "a byte-order mark alone"},
    };
    for (const Case &c : cases) {
        QByteArray bytes = c.bytes;
        QBuffer source(&bytes);
        source.open(QIODevice::ReadOnly);
        QList<AddressRecord> added;
        const ImportCount count = importEntries(source, detectTextEncoding(bytes), format, mapping, false,
                                                [&](const AddressRecord &r) { added << r; });
        EXPECT_EQ(count.linesRead, c.lines) << c.what;
        EXPECT_EQ(count.entries, c.entries) << c.what;
        for (const AddressRecord &r : added)
            EXPECT_LE(r.fields[0].size(), 40) << c.what;
    }
    EXPECT_EQ(detectColumnBreaks({QString(100000, u'-')}), (QList<int>{1, 100000}))
        << "a rule line breaks after its first and its last character only";
}

TEST(ImportMapping, aCsvFileFromASpreadsheetImportsWithEveryFieldInPlace)
{
    // Made by LibreOffice Calc from contacts.fods (see fixtures/README.md).
    QFile file(QStringLiteral(ENVELOPIA_TEST_SOURCE_DIR "exchange/fixtures/contacts.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const TextEncoding encoding = detectTextEncoding(bytes);
    EXPECT_EQ(encoding, TextEncoding::Utf8);
    const QString text = decodeText(bytes, encoding);
    ImportFormat format;
    format.lineEnd = detectLineEnd(text);
    const QStringList preview = readLines(text, format.lineEnd, kPreviewLines);
    format.columnBreaks = detectColumnBreaks(preview);
    detectSeparator(format, preview);
    EXPECT_EQ(format.type, ImportFileType::Delimited);
    EXPECT_EQ(format.separator, u',');
    EXPECT_EQ(sourceFieldNames(parseLine(format, preview[0])), (QStringList{"Name", "Street", "City", "Phone"}));

    ImportMapping mapping;
    mapping.lines = {QList<int>{0}, QList<int>{1}, QList<int>{2}, {}, {}};
    mapping.misc[0] = 3;
    QBuffer source;
    source.setData(bytes);
    source.open(QIODevice::ReadOnly);
    QList<AddressRecord> entries;
    importEntries(source, encoding, format, mapping, true, [&](const AddressRecord &r) { entries << r; });
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(QStringList(entries[0].fields.begin(), entries[0].fields.begin() + 6),
              (QStringList{"Zoë Ångström", "12 \"Old\" Mill Rd, Unit 4", "Springfield, IL 62704", "", "", "555-0101"}));
    EXPECT_EQ(QStringList(entries[1].fields.begin(), entries[1].fields.begin() + 6),
              (QStringList{"Bob Brown", "", "Austin; TX", "", "", "5550102"}));
}

TEST(ImportMapping, aByteOrderMarkNeverReachesTheFirstField)
{
    ImportMapping mapping;
    mapping.lines[0] = {0};
    struct Case { QByteArray bytes; TextEncoding encoding; };
    const Case cases[] = {{"\xEF\xBB\xBFMary,1 Elm\r\n", TextEncoding::Utf8Bom},
                          {QByteArray("\xFF\xFEM\0a\0r\0y\0,\0x\0", 14), TextEncoding::Utf16LE}};
    for (const Case &c : cases) {
        QByteArray bytes = c.bytes;
        QBuffer source(&bytes);
        source.open(QIODevice::ReadOnly);
        QList<AddressRecord> added;
        importEntries(source, c.encoding, ImportFormat(), mapping, false, [&](const AddressRecord &r) { added << r; });
        ASSERT_EQ(added.size(), 1) << encodingName(c.encoding).toStdString();
        EXPECT_EQ(added[0].fields[0], QStringLiteral("Mary")) << encodingName(c.encoding).toStdString();
    }
}
