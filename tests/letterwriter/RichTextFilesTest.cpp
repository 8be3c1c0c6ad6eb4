// Rich text as other word processors write it (hand-written fixtures, see
// fixtures/rich-text/README.md): nothing a user wrote may disappear on the
// way in, nor on a save and a second reading.
#include "letterwriter/RtfReader.h"
#include "letterwriter/RtfWriter.h"

#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <gtest/gtest.h>

namespace envelopia::test {
namespace {

QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(ENVELOPIA_TEST_SOURCE_DIR "letterwriter/fixtures/rich-text/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString textOf(const QTextDocument &document)
{
    return document.toPlainText().trimmed();
}

TEST(RichTextFiles, TextInAnyCodePageReadsBackExactlyAndSurvivesASave)
{
    struct Case { const char *file; QString text; };
    const Case cases[] = {
        {"cyrillic-1251.rtf", QStringLiteral("Уважаемый Иван Петрович!\nМосква, ул. Тверская, д. 7")},
        {"greek-1253.rtf", QStringLiteral("Dear Καλημέρα, κύριε Παπαδόπουλε")},
        {"central-1250.rtf", QStringLiteral("Łódź, Dvořák, Ödön\nŠťastný nový rok")},
        {"japanese-932.rtf", QStringLiteral("東京都千代田区丸の内１－１\nｶﾀｶﾅ and ASCII")},
    };
    for (const Case &c : cases) {
        const QByteArray bytes = fixture(c.file);
        ASSERT_FALSE(bytes.isEmpty()) << c.file;
        QTextDocument document;
        readRtf(bytes, document);
        EXPECT_EQ(textOf(document), c.text) << c.file;
        QTextDocument again;
        readRtf(writeRtf(document, LetterPage{}), again);
        EXPECT_EQ(textOf(again), c.text) << c.file << " after a save";
    }
}

TEST(RichTextFiles, RawBytesAfterBinAreNeverReadAsRichText)
{
    QTextDocument document;
    readRtf(fixture("bin-in-skipped-groups.rtf"), document);
    EXPECT_EQ(textOf(document), QStringLiteral("Before\nAfter"));
}

TEST(RichTextFiles, PageSectionAndColumnBreaksEndTheirParagraphs)
{
    QTextDocument document;
    readRtf(fixture("breaks.rtf"), document);
    QStringList texts;
    QList<bool> breaks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.text().isEmpty())
            continue;
        texts << block.text();
        breaks << bool(block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    }
    EXPECT_EQ(texts, (QStringList{"One", "Two", "Three", "Four"}));
    EXPECT_EQ(breaks, (QList<bool>{false, true, false, false})) << "the page break starts Two on a new page";
    QTextDocument again;
    readRtf(writeRtf(document, LetterPage{}), again);
    EXPECT_TRUE(again.findBlock(again.toPlainText().indexOf(QStringLiteral("Two"))).blockFormat().pageBreakPolicy()
                & QTextFormat::PageBreak_AlwaysBefore)
        << "kept by a save";
}

TEST(RichTextFiles, AListInsideATableKeepsTheTableWhole)
{
    QTextDocument document;
    readRtf(fixture("list-in-table.rtf"), document);
    QList<QTextTable *> tables;
    for (QTextFrame *frame : document.rootFrame()->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(frame))
            tables << table;
    }
    ASSERT_EQ(tables.size(), 1) << qPrintable(document.toPlainText());
    QTextTable *table = tables.first();
    ASSERT_EQ(table->rows(), 2);
    ASSERT_EQ(table->columns(), 2);
    const auto cell = [&](int row, int column) {
        const QTextTableCell c = table->cellAt(row, column);
        QTextCursor cursor = c.firstCursorPosition();
        cursor.setPosition(c.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        return cursor.selectedText();
    };
    EXPECT_EQ(cell(0, 0), QStringLiteral("\u00b7\tFirst item"));
    EXPECT_EQ(cell(0, 1), QStringLiteral("Plain cell"));
    EXPECT_EQ(cell(1, 0), QStringLiteral("\u00b7\tSecond item"));
    EXPECT_EQ(cell(1, 1), QStringLiteral("2.\t"));
    const QString plain = document.toPlainText();
    EXPECT_TRUE(plain.startsWith(QStringLiteral("Before")));
    EXPECT_TRUE(plain.trimmed().endsWith(QStringLiteral("After")));
}

} // namespace
} // namespace envelopia::test
