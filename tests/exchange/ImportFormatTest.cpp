// Reading other programs' text files: line ends, detections, the two
// splitters, source fields and entries.
#include "exchange/ImportFormat.h"
#include "exchange/ImportMapping.h"
#include "exchange/RecordSplitter.h"
#include "support/QtValuePrinting.h"

#include <QBuffer>
#include <QFile>
#include <gtest/gtest.h>

using namespace envelopia;

TEST(ImportFormat, theDelimitedSplitterFollowsItsQuoteRules)
{
    struct Case { const char *line; char separator; std::optional<QChar> quote; QStringList fields; };
    const std::optional<QChar> single = QChar(u'\''), dbl = QChar(u'"'), none = std::nullopt;
    // A quote opens a quoted part just at the start of a field, so a'b' keeps its quotes. Text
    // after the closing quote still belongs to the field: 'b'c gives bc. A doubled quote inside
    // stands for one, and a quote left open runs to the end of the line. Without a quote
    // character, "c,d" is split at its comma like other text.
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
    // Two results are easy to break: a separator at the end adds an empty last field, so "a,b,"
    // gives three, and an empty line gives one empty field, not an empty list.
    for (const Case &c : cases)
        EXPECT_EQ(splitDelimited(QString::fromLatin1(c.line), QLatin1Char(c.separator), c.quote), c.fields) << c.line;
}

TEST(ImportFormat, fixedColumnsKeepTheirBlanksAndDropWhatFollowsTheLastBreak)
{
    const QString line = QStringLiteral("Mary Smith     1212 Elm St    Springfield    ");
    // The breaks are the offsets where columns end, so {15, 30} gives two fields, 0 to 14 and 15
    // to 29. "Springfield" starts at 30 and is dropped.
    EXPECT_EQ(splitFixed(line, {15, 30}), (QStringList{"Mary Smith     ", "1212 Elm St    "}));
    // A line too short for its columns still gives one field per break, so field numbers in a
    // mapping stay valid.
    EXPECT_EQ(splitFixed(QStringLiteral("short"), {15, 30}), (QStringList{"short", ""}));
}

TEST(ImportFormat, lineEndsAreDetectedAndAStrayLineFeedStaysInItsLine)
{
    struct Case { const char *text; LineEnd mode; QStringList lines; };
    // In the two mixed texts the more frequent end is chosen, and the odd one stays as text:
    // "c\nd,e" under CRLF, "b\r" under LF. A text without any line end is taken as CRLF, and a
    // line end at the very end adds no empty line.
    const Case cases[] = {
        {"a,b\r\nc\nd,e\r\n", LineEnd::CrLf, {"a,b", "c\nd,e"}},
        {"a\rb\rc", LineEnd::Cr, {"a", "b", "c"}},
        {"a\nb\r\nc\n", LineEnd::Lf, {"a", "b\r", "c"}},
        {"", LineEnd::CrLf, {}},
        {"no line end", LineEnd::CrLf, {"no line end"}},
        // Two lines and no line end after the last: one end tells the kind.
        {"Ann,5 Oak\nBob,9 Park", LineEnd::Lf, {"Ann,5 Oak", "Bob,9 Park"}},
        {"Ann,5 Oak\rBob,9 Park", LineEnd::Cr, {"Ann,5 Oak", "Bob,9 Park"}},
        {"Ann,5 Oak\r\nBob,9 Park", LineEnd::CrLf, {"Ann,5 Oak", "Bob,9 Park"}},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(detectLineEnd(text), c.mode) << c.text;
        EXPECT_EQ(readLines(text, c.mode), c.lines) << c.text;
    }
    // The last argument is a limit on the lines returned: two of the four here.
    EXPECT_EQ(readLines(QStringLiteral("1\n2\n3\n4"), LineEnd::Lf, 2), (QStringList{"1", "2"}));
}

TEST(ImportFormat, columnsAndSeparatorsAreProposedFromTheFirstLines)
{
    const QStringList fixed = {QStringLiteral("Mary Smith     1212 Elm St    Springfield"),
                               QStringLiteral("Bob Brown      9 Park Ave     Austin"),
                               QStringLiteral("Ann Lee        7 Oak Rd       Portland")};
    ImportFormat format;
    // The breaks are stored in the format first, because detectSeparator receives them through it
    // and the choice between fixed and delimited can take them into account.
    format.columnBreaks = detectColumnBreaks(fixed);
    // In all three lines the second column starts at offset 15 and the third at 30, whatever the
    // length of the text before them.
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
    // Breaks are set by hand, as if columns had been found: offset 5 follows both "Name" with its
    // tab and "Mary " with its blank. The tab has to be found all the same.
    tab.columnBreaks = {5, 12};
    detectSeparator(tab, tabs);
    EXPECT_EQ(tab.separator, u'\t');
}

TEST(ImportMapping, emptySourceFieldsAreNumberedAndEntriesAreBuiltByTheMapping)
{
    const QStringList names = sourceFieldNames({"Name", "Street", "", "City", ""});
    // The number counts the empty fields and is not the position: the third field becomes 1 and
    // the fifth becomes 2.
    EXPECT_EQ(names, (QStringList{"Name", "Street", "Empty Field 1", "City", "Empty Field 2"}));
    EXPECT_TRUE(hasEmptySourceField(names));
    EXPECT_FALSE(hasEmptySourceField(sourceFieldNames({"a", "b"})));

    ImportMapping mapping;
    // Each address line holds a list of source field numbers, counted from 0 and joined in that
    // order, while a misc entry holds a single number. The record below has fields 0 to 5, so 9
    // and 12 point past its end on purpose.
    mapping.lines[0] = {0, 1};
    mapping.lines[1] = {2};
    mapping.lines[2] = {3, 4, 9};
    mapping.misc[0] = 5;
    mapping.misc[4] = 12;
    const std::optional<AddressRecord> entry =
        buildEntry({"  Mary ", "Smith", "1212 Elm St", "Springfield,", "IL 62704", QString(41, u'5')}, mapping);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->fields[0], QStringLiteral("Mary Smith")) << "each field trimmed before the join";
    EXPECT_EQ(entry->fields[2], QStringLiteral("Springfield, IL 62704")) << "a field the record lacks adds nothing";
    // misc[0] lands in fields[5], after the five address lines. The source value has 41 characters
    // and is cut to 40.
    EXPECT_EQ(entry->fields[5], QString(40, u'5'));
    // misc[4] lands in fields[9] and stays empty, because the record has no field 12.
    EXPECT_TRUE(entry->fields[9].isEmpty());
    ImportMapping first;
    first.lines[0] = {0};
    EXPECT_FALSE(buildEntry({"", "Smith"}, first)) << "no Line 1, no entry";
}

TEST(ImportMapping, aWholeFileIsReadInPiecesWithOrWithoutItsHeader)
{
    QByteArray csv = "Name,Street\r\n";
    // The name is left out where i % 33 is 5, which below 100 means 5, 38 and 71. That makes 97
    // entries from 100 records, or 98 from 101 when the heading line is read as a record too.
    for (int i = 0; i < 100; ++i)
        csv += (i % 33 == 5 ? QByteArray() : "Member " + QByteArray::number(i)) + ",Street " + QByteArray::number(i) + "\r\n";
    ImportFormat format;
    ImportMapping mapping;
    mapping.lines[0] = {0};
    mapping.lines[1] = {1};
    for (const bool skip : {true, false}) {
        // QBuffer reads the array through the pointer it is given, without a copy, so csv has to
        // outlive it. A new buffer in each pass starts again at the first byte.
        QBuffer source(&csv);
        source.open(QIODevice::ReadOnly);
        QList<AddressRecord> added;
        const ImportCount count = importEntries(source, TextEncoding::Utf8, format, mapping, skip,
                                                [&](const AddressRecord &r) { added << r; });
        // Records without a name are counted as read even though they give no entry.
        EXPECT_EQ(count.recordsRead, skip ? 100 : 101);
        EXPECT_EQ(count.entries, skip ? 97 : 98) << "three lines have no Line 1";
        EXPECT_EQ(added.first().fields[0], skip ? QStringLiteral("Member 0") : QStringLiteral("Name"));
    }
}

// Fixed-length columns are trimmed before the fields of a line are joined:
// "Mary      " and "Smith     " make "Mary Smith", as the preview shows them.
TEST(ImportMapping, fieldsAreTrimmedBeforeTheyAreJoined)
{
    ImportMapping mapping;
    mapping.lines[0] = {0, 1, 2};
    mapping.lines[1] = {3};
    const EntryDraft draft = draftEntry({"Mary      ", "          ", "Smith     ", " 1212 Elm St  "}, mapping);
    // The blank column in the middle adds neither text nor a second space between the two names.
    EXPECT_EQ(draft.lines.value(0), QStringLiteral("Mary Smith"));
    EXPECT_EQ(draft.lines.value(1), QStringLiteral("1212 Elm St"));
}

TEST(ImportMapping, oddFilesGiveWhatTheyHoldAndNeverHang)
{
    ImportFormat format;
    ImportMapping mapping;
    mapping.lines[0] = {0};
    mapping.lines[1] = {1};
    // A null refused means that the import has to succeed with the given counts. Otherwise it is a
    // piece of the expected error text, and the loop goes on to the next case without comparing
    // the counts.
    struct Case { QByteArray bytes; int records; int entries; const char *refused; const char *what; };
    const QByteArray longLine = QByteArray(100000, 'x') + ",y";
    QByteArray manyColumns;
    for (int i = 0; i < 150; ++i)
        manyColumns += "c" + QByteArray::number(i) + ",";
    // The case with a NUL byte gives its length, 12 bytes for the first line and 13 for the
    // second, because a QByteArray made from a plain literal would stop at the NUL. Two stray
    // control characters in a file are accepted, nine are refused. For the open quote, the error
    // names the line where the record starts, not where the limit was reached.
    const Case cases[] = {
        {QByteArray(), 0, 0, nullptr, "an empty file"},
        {"Mary,1 Elm", 1, 1, nullptr, "one line without a line end"},
        {QByteArray("Mary,1 Elm\r\nMa\0ry,1 Elm\r\n", 25), 1, 1, "a NUL byte on line 2", "a NUL byte"},
        {"Mary\x01,1 Elm\x1A\r\nAnn,2 Oak\r\n", 2, 2, nullptr, "two stray control characters"},
        {"a\x01\x02\x03,b\r\nc\x04\x05\x06\x07\x08\x0E\r\n", 0, 0, "control characters, the first on line 1",
         "more than a few control characters"},
        {longLine + "\r\n", 1, 1, nullptr, "a line of 100,000 characters"},
        {"Mary,1 Elm\r\n\"" + QByteArray(kMaxRecordLength + 10, ','), 0, 0, "the record starting on line 2",
         "a quote opened and never closed over more than 1 MB"},
        {manyColumns + "\r\n", 1, 1, nullptr, "150 columns"},
        {"\xFF\xFE", 0, 0, nullptr, "a byte-order mark alone"},
    };
    for (const Case &c : cases) {
        // QBuffer needs a pointer to an array it may change, and the cases are const, so each one
        // is copied.
        QByteArray bytes = c.bytes;
        QBuffer source(&bytes);
        source.open(QIODevice::ReadOnly);
        QList<AddressRecord> added;
        const ImportCount count = importEntries(source, detectTextEncoding(bytes), format, mapping, false,
                                                [&](const AddressRecord &r) { added << r; });
        if (c.refused) {
            EXPECT_TRUE(count.error.contains(QLatin1String(c.refused))) << c.what << ": " << count.error.toStdString();
            continue;
        }
        EXPECT_TRUE(count.error.isEmpty()) << c.what << ": " << count.error.toStdString();
        EXPECT_EQ(count.recordsRead, c.records) << c.what;
        EXPECT_EQ(count.entries, c.entries) << c.what;
        for (const AddressRecord &r : added) {
            // The line of 100,000 characters is imported, but its first field is cut to 40.
            EXPECT_LE(r.fields[0].size(), 40) << c.what;
            for (const QString &field : r.fields)
                EXPECT_FALSE(field.contains(QChar(1)) || field.contains(QChar(0x1A))) << c.what;
        }
    }
    EXPECT_EQ(detectColumnBreaks({QString(100000, u'-')}), (QList<int>{1, 100000}))
        << "a rule line breaks after its first and its last character only";
}

TEST(ImportMapping, fieldsNoMappingCanReachAreNeitherSplitNorLostInSilence)
{
    bool cut = false;
    // The limit of 2 stops the split after "b", and the flag reports that more followed.
    EXPECT_EQ(splitDelimited(QStringLiteral("a,b,c,d"), u',', QChar(u'"'), 2, &cut), (QStringList{"a", "b"}));
    EXPECT_TRUE(cut);
    // The flag is cleared by hand, so that a true left by the first call is not mistaken for a
    // result of the second. Exactly as many fields as the limit is not a cut.
    cut = false;
    EXPECT_EQ(splitDelimited(QStringLiteral("a,b"), u',', QChar(u'"'), 2, &cut), (QStringList{"a", "b"}));
    EXPECT_FALSE(cut);

    // A record of half a million separators: a hundred fields split out, and
    // the rest reported.
    QByteArray wide = "Mary," + QByteArray(500000, ',') + "\r\nAnn,1 Oak\r\n";
    ImportMapping mapping;
    mapping.lines[0] = {0};
    mapping.lines[1] = {1};
    QBuffer source(&wide);
    source.open(QIODevice::ReadOnly);
    QList<AddressRecord> added;
    const ImportCount count = importEntries(source, TextEncoding::Utf8, ImportFormat(), mapping, false,
                                            [&](const AddressRecord &r) { added << r; });
    // The wide record still gives its entry, because the mapped fields are among those split out,
    // and the record after it is read as usual.
    EXPECT_EQ(added.size(), 2);
    // The report counts the record once, however many fields were left out.
    EXPECT_EQ(count.report.count(ImportChange::FieldsLeftOut), 1);
    EXPECT_EQ(count.report.firstLine(ImportChange::FieldsLeftOut), 1);
}

TEST(RecordSplitter, aLineBreakInsideQuotesBelongsToTheField)
{
    // The numbers in lines are where each record starts in the text, counted from 1, with the line
    // breaks inside quotes included.
    struct Case { const char *text; LineEnd mode; std::optional<QChar> quote; QStringList records; QList<qint64> lines; };
    const std::optional<QChar> dbl = QChar(u'"'), single = QChar(u'\''), none = std::nullopt;
    const Case cases[] = {
        {"Name,Address\r\n\"Eva\",\"Hauptstra\u00dfe 5\r\nWohnung 3\r\n10115 Berlin\"\r\nBob,1 Elm\r\n", LineEnd::CrLf, dbl,
         {"Name,Address", "\"Eva\",\"Hauptstra\u00dfe 5\r\nWohnung 3\r\n10115 Berlin\"", "Bob,1 Elm"}, {1, 2, 5}},
        {"a,\"x\ny\"\nb,c\n", LineEnd::Lf, dbl, {"a,\"x\ny\"", "b,c"}, {1, 3}},
        {"a,\"say \"\"hi\"\"\"\nb\n", LineEnd::Lf, dbl, {"a,\"say \"\"hi\"\"\"", "b"}, {1, 2}},
        {"a,\"\"\"\nstill inside\"\nb\n", LineEnd::Lf, dbl, {"a,\"\"\"\nstill inside\"", "b"}, {1, 3}},
        {"5\" disk,x\ny\n", LineEnd::Lf, dbl, {"5\" disk,x", "y"}, {1, 2}},
        {"'It''s\nhere',1\nb\n", LineEnd::Lf, single, {"'It''s\nhere',1", "b"}, {1, 3}},
        {"\"a\nb\"\n", LineEnd::Lf, none, {"\"a", "b\""}, {1, 2}},
        {"\"open\nnever closed", LineEnd::Lf, dbl, {"\"open\nnever closed"}, {1}},
        {"a\rb\"c\r\"d\re\"\rf", LineEnd::Cr, dbl, {"a", "b\"c", "\"d\re\"", "f"}, {1, 2, 3, 5}},
    };
    for (const Case &c : cases) {
        ImportFormat format;
        format.lineEnd = c.mode;
        format.quote = c.quote;
        // One splitter takes the whole text, because it has to remember between calls whether it
        // is inside quotes and which line it has reached.
        RecordSplitter splitter(format);
        QStringList records;
        QList<qint64> lines;
        const auto keep = [&](const TextRecord &r) {
            records << r.text;
            lines << r.line;
        };
        const QString text = QString::fromUtf8(c.text);
        // Fed a character at a time: a record may span any number of pieces.
        for (const QChar ch : text)
            ASSERT_TRUE(splitter.feed(QStringView(&ch, 1), keep));
        // Delivers what is still held when the text stops. In the case whose quote is never
        // closed, no record can come out before this call.
        splitter.finish(keep);
        EXPECT_EQ(records, c.records) << c.text;
        EXPECT_EQ(lines, c.lines) << c.text;
        // Reading the text in one go has to give the same records as feeding it one character at a
        // time.
        EXPECT_EQ(readRecords(text, format), c.records) << c.text;
    }
    ImportFormat fixed;
    fixed.type = ImportFileType::Fixed;
    fixed.lineEnd = LineEnd::Lf;
    // The quote setting is left at its default, so it is the fixed type alone that makes the line
    // break end the record.
    EXPECT_EQ(readRecords(QStringLiteral("\"a\nb\""), fixed), (QStringList{"\"a", "b\""})) << "fixed columns have no quotes";
}

TEST(ImportMapping, aFieldOfSeveralLinesBecomesSeveralAddressLinesAndWhatDoesNotFitIsReported)
{
    struct Case { QStringList lines; QStringList fitted; int leftOut; int cut; };
    const QString long41(41, u'x');
    // Extra lines from a field push the later ones down, and blank lines are given up when space
    // is short. In the second case six lines have text, so "z" is the one left out. In the third
    // there is room, so the blank before "c" stays. A vertical tab breaks a line too, and short
    // lists are filled up to five lines.
    const Case cases[] = {
        {{"Eva Braun", "Hauptstra\u00dfe 5\r\nWohnung 3\r\n\r\n10115 Berlin", "Germany"},
         {"Eva Braun", "Hauptstra\u00dfe 5", "Wohnung 3", "10115 Berlin", "Germany"}, 0, 0},
        {{"Eva", "a\nb\nc\nd", "", "", "z"}, {"Eva", "a", "b", "c", "d"}, 1, 0},
        {{"Eva", "a\nb", "", "c", ""}, {"Eva", "a", "b", "", "c"}, 0, 0},
        {{"Ann", "1 Elm", "", "Springfield"}, {"Ann", "1 Elm", "", "Springfield", ""}, 0, 0},
        {{"Ann", long41 + "\v2nd line"}, {"Ann", QString(40, u'x'), "2nd line", "", ""}, 0, 1},
    };
    for (const Case &c : cases) {
        EntryDraft draft;
        draft.lines = c.lines;
        ImportReport report;
        // The second argument is the line number that the report gives for this record.
        const std::optional<AddressRecord> entry = fitEntry(draft, 7, &report);
        ASSERT_TRUE(entry) << c.lines.join(u'|').toStdString();
        EXPECT_EQ(QStringList(entry->fields.begin(), entry->fields.begin() + 5), c.fitted)
            << c.lines.join(u'|').toStdString();
        EXPECT_EQ(report.count(ImportChange::LinesLeftOut), c.leftOut) << c.lines.join(u'|').toStdString();
        EXPECT_EQ(report.count(ImportChange::FieldCut), c.cut) << c.lines.join(u'|').toStdString();
    }
    ImportReport report;
    EntryDraft noName;
    // A blank counts as no first line, so the record is refused and reported although it has a
    // street.
    noName.lines = {" ", "1 Elm"};
    EXPECT_FALSE(fitEntry(noName, 9, &report));
    EXPECT_EQ(report.firstLine(ImportChange::NoFirstLine), 9);
    EntryDraft tooMany;
    // One name and six pieces make seven lines. Five fit, "Eva" to "d", so two are left out and
    // the sentence quotes the first of them, "e". The report is shared with the record above,
    // which is why both sentences appear.
    tooMany.lines = {"Eva", "a\nb\nc\nd\ne\nf"};
    fitEntry(tooMany, 12, &report);
    EXPECT_EQ(report.sentences(), (QStringList{"2 address lines past the fifth left out (the first on line 12: \"e\")",
                                               "1 record without a first address line not imported (the first on line 9)"}));
}

TEST(ImportMapping, aMultiLineAddressFromAContactExportIsOneEntryInTheCountAndTheBook)
{
    // The literal is split after \x9F because the "e" that follows is a hexadecimal digit and
    // would be read as part of the escape.
    QByteArray csv = "Name,Address,Phone\r\n\"Eva Braun\",\"Hauptstra\xC3\x9F" "e 5\r\nWohnung 3\r\n10115 Berlin\",030 1234\r\n"
                     "Bob Brown,1 Elm,555\r\n";
    ImportMapping mapping;
    mapping.lines[0] = {0};
    mapping.lines[1] = {1};
    mapping.misc[0] = 2;
    QBuffer source(&csv);
    source.open(QIODevice::ReadOnly);
    QList<AddressRecord> added;
    const ImportCount count = importEntries(source, TextEncoding::Utf8, ImportFormat(), mapping, true,
                                            [&](const AddressRecord &r) { added << r; });
    // Four lines of text follow the heading, but the quoted address holds three of them together,
    // which leaves two records.
    EXPECT_EQ(count.recordsRead, 2);
    ASSERT_EQ(added.size(), 2);
    EXPECT_EQ(QStringList(added[0].fields.begin(), added[0].fields.begin() + 6),
              (QStringList{"Eva Braun", "Hauptstraße 5", "Wohnung 3", "10115 Berlin", "", "030 1234"}));
    EXPECT_EQ(added[1].fields[0], QStringLiteral("Bob Brown"));

    // A fixed-length line's text after the last column is reported.
    QByteArray fixedText = "Mary Smith     1212 Elm St    Springfield\r\nBob Brown      9 Park Ave\r\n";
    ImportFormat fixed;
    fixed.type = ImportFileType::Fixed;
    fixed.columnBreaks = {15, 30};
    QBuffer fixedSource(&fixedText);
    fixedSource.open(QIODevice::ReadOnly);
    const ImportCount fixedCount = importEntries(fixedSource, TextEncoding::Utf8, fixed, mapping, false,
                                                 [](const AddressRecord &) {});
    EXPECT_EQ(fixedCount.report.count(ImportChange::ColumnTextLeftOut), 1);
    EXPECT_EQ(fixedCount.report.firstLine(ImportChange::ColumnTextLeftOut), 1);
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
    // The steps build on each other: the encoding gives the text, the text its line end, the line
    // end the preview lines, and those the breaks and the separator.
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
    // The import gets the raw bytes with their encoding, not the decoded text, because it does its
    // own decoding.
    source.setData(bytes);
    source.open(QIODevice::ReadOnly);
    QList<AddressRecord> entries;
    importEntries(source, encoding, format, mapping, true, [&](const AddressRecord &r) { entries << r; });
    ASSERT_EQ(entries.size(), 2);
    // The street has doubled quotes and a comma inside its quotes, and both have to survive as
    // text without shifting the city or the phone number.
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
    // The second case gives its length because it is full of NUL bytes: 2 bytes for the mark and 2
    // for each of the six characters in "Mary,x" make 14.
    const Case cases[] = {{"\xEF\xBB\xBFMary,1 Elm\r\n", TextEncoding::Utf8Bom},
                          {QByteArray("\xFF\xFEM\0a\0r\0y\0,\0x\0", 14), TextEncoding::Utf16LE}};
    for (const Case &c : cases) {
        QByteArray bytes = c.bytes;
        QBuffer source(&bytes);
        source.open(QIODevice::ReadOnly);
        QList<AddressRecord> added;
        importEntries(source, c.encoding, ImportFormat(), mapping, false, [&](const AddressRecord &r) { added << r; });
        ASSERT_EQ(added.size(), 1) << encodingName(c.encoding).toStdString();
        // A mark left in place would be an invisible character before the "M", so the name would
        // look right in a window and still fail this comparison.
        EXPECT_EQ(added[0].fields[0], QStringLiteral("Mary")) << encodingName(c.encoding).toStdString();
    }
}

// A fixed-length list whose names are written "LAST, FIRST" has one comma a
// line: its columns line up, so it is taken for fixed-length, while a file
// of two comma-separated fields stays comma-separated.
TEST(ImportFormat, oneCommaALineInAlignedColumnsIsAFixedLengthFile)
{
    const QString fixed = QStringLiteral("SMITH, MARY         1212 ELM ST         SPRINGFIELD IL\r\n"
                                         "BROWN, BOB          9 PARK AVE          AUSTIN TX\r\n"
                                         "LEE, ANN            5 OAK ROAD          SALEM OR\r\n");
    const ImportFormat format = proposeFormat(fixed);
    EXPECT_EQ(format.type, ImportFileType::Fixed);
    // A lower bound is enough here: the test needs the columns to be found and leaves their exact
    // number open.
    EXPECT_GE(format.columnBreaks.size(), 2);
    const QStringList fields = splitFixed(readLines(fixed, format.lineEnd).value(0), format.columnBreaks);
    // splitFixed keeps the padding, hence the trim. The whole name in one field shows that no
    // break was set after the comma.
    EXPECT_EQ(fields.value(0).trimmed(), QStringLiteral("SMITH, MARY"));

    // The commas stand at offsets 10, 9 and 7, so the second field starts at a different place in
    // each line and there is no aligned column to find.
    const QString csv = QStringLiteral("Mary Smith,1212 Elm St\r\nBob Brown,9 Park Avenue North\r\nAnn Lee,5 Oak Rd\r\n");
    EXPECT_EQ(proposeFormat(csv).type, ImportFileType::Delimited);
    EXPECT_EQ(proposeFormat(csv).separator, u',');
}
