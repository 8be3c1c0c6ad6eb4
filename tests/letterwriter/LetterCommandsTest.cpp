/*
 * Exercises find and replace, the page setup form and the reading and writing of letter files,
 * each called directly without a letter window. Searches run on a bare QTextEdit, whose cursor
 * carries the position from one call to the next. Page sizes go from twips to the shown unit and
 * back. Files pass through a temporary folder and a QTextDocument: their content decides how they
 * are read, their name how they are written.
 */
#include "letterwriter/LetterFiles.h"
#include "letterwriter/MemoFixture.h"
#include "letterwriter/ui/FindReplaceForm.h"
#include "letterwriter/ui/PageSetupForm.h"

#include <QDoubleSpinBox>
#include <QTextEdit>

namespace envelopia::test {
namespace {

TEST(FindAndReplace, FindsWrapsRoundAndReplacesAsOneChange)
{
    QTextEdit editor;
    editor.setPlainText(QStringLiteral("Dear Ann, dear friend. DEAR me."));
    // The two flags are match case, then whole words.
    FindRequest request{QStringLiteral("dear"), QStringLiteral("Hello"), false, false};
    ASSERT_TRUE(findNext(editor, request));
    EXPECT_EQ(editor.textCursor().selectionStart(), 0);
    ASSERT_TRUE(findNext(editor, request));
    // "Dear Ann, " is ten characters long, so the second match starts at 10.
    EXPECT_EQ(editor.textCursor().selectionStart(), 10);
    request.matchCase = true;
    ASSERT_TRUE(findNext(editor, request)); // wraps round to the only lower-case one
    EXPECT_EQ(editor.textCursor().selectionStart(), 10);
    EXPECT_FALSE(findNext(editor, FindRequest{QStringLiteral("absent"), {}, false, false}));

    request.matchCase = false;
    // The count covers the whole text, wherever the searches above left the cursor.
    EXPECT_EQ(replaceAll(editor, request), 3);
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("Hello Ann, Hello friend. Hello me."));
    // A single undo has to bring back all three places.
    editor.document()->undo();
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("Dear Ann, dear friend. DEAR me."));

    // Whole words only: "dear" inside "dearest" stays.
    editor.setPlainText(QStringLiteral("dearest dear"));
    EXPECT_EQ(replaceAll(editor, FindRequest{QStringLiteral("dear"), QStringLiteral("X"), false, true}), 1);
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("dearest X"));
    // Replacing an empty text does nothing.
    EXPECT_EQ(replaceAll(editor, FindRequest{QString(), QStringLiteral("X"), false, false}), 0);
}

TEST(PageSetup, ShowsThePageInTheChosenUnitsAndGivesItBackInTwips)
{
    PageSetupForm inches(LetterPage{}, false);
    EXPECT_EQ(inches.unitName(), QStringLiteral("inch"));
    QList<QDoubleSpinBox *> fields = inches.findChildren<QDoubleSpinBox *>();
    ASSERT_EQ(fields.size(), 6);
    EXPECT_DOUBLE_EQ(fields[0]->value(), 8.5);
    EXPECT_NEAR(fields[2]->value(), 1.306, 0.001); // 1880 twips
    // The page must come back exactly, although the left margin is shown rounded: 1880 / 1440 is
    // 1.30555... inches.
    EXPECT_EQ(inches.page(), LetterPage{});

    PageSetupForm metric(LetterPage{}, true);
    EXPECT_EQ(metric.unitName(), QStringLiteral("cm"));
    fields = metric.findChildren<QDoubleSpinBox *>();
    EXPECT_NEAR(fields[0]->value(), 21.59, 0.01);
    fields[2]->setValue(2.5);
    // 2.5 / 2.54 * 1440 is 1417.3, which is kept as whole twips.
    EXPECT_EQ(metric.page().left, 1417);
    EXPECT_TRUE(fields[0]->suffix().endsWith(QStringLiteral("cm")));
}

TEST(LetterFiles, PlainTextIsReadAsUtf8OrWindows1252AndSavedByItsName)
{
    TempFolder folder;
    QTextDocument document;
    ASSERT_TRUE(loadLetter(folder.write(QStringLiteral("utf8.txt"), "caf\xc3\xa9\r\nline"), document).ok);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("caf\u00e9\nline"));
    // E9 followed by a space is not valid UTF-8, so the bytes are taken as Windows-1252, where 80
    // is the euro sign.
    ASSERT_TRUE(loadLetter(folder.write(QStringLiteral("old.TXT"), "caf\xe9 \x80"), document).ok);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("caf\u00e9 \u20ac"));

    document.setPlainText(QStringLiteral("\u0141\u00f3d\u017a\nsecond"));
    saveLetter(folder.path(QStringLiteral("out.Txt")), document, LetterPage{});
    // The d is written as \x64 because a plain d after \xb3 would be read as one more hex digit of
    // that escape.
    EXPECT_EQ(folder.read(QStringLiteral("out.Txt")), QByteArray("\xc5\x81\xc3\xb3\x64\xc5\xba\nsecond"));
    saveLetter(folder.path(QStringLiteral("out.rtf")), document, LetterPage{});
    EXPECT_TRUE(folder.read(QStringLiteral("out.rtf")).startsWith("{\\rtf1"));
    // A rich-text file named .txt is still read as rich text.
    QTextDocument again;
    ASSERT_TRUE(loadLetter(folder.write(QStringLiteral("looks-plain.txt"), "{\\rtf1 {\\b Bold}}"), again).ok);
    EXPECT_EQ(again.toPlainText(), QStringLiteral("Bold"));
    // A folder where the file should go is refused with the file named.
    EXPECT_THROW(saveLetter(folder.path(), document, LetterPage{}), FileError);
}

} // namespace
} // namespace envelopia::test
