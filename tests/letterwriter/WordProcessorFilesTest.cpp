// Rich text made by a widely used word processor, kept as fixtures (the
// HTML beside each is its source: soffice --headless --infilter="HTML
// (StarWriter)" --convert-to rtf), and our rich text read back by it.
#include "letterwriter/DocumentSignature.h"
#include "letterwriter/LetterFiles.h"
#include "letterwriter/RtfWriter.h"
#include "support/TempFolder.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextCursor>
#include <gtest/gtest.h>

namespace envelopia::test {
namespace {

// The folder macro must be a string literal that ends in a slash, since the rest of the path is
// joined straight onto it.
QString fixture(const char *name)
{
    return QStringLiteral(ENVELOPIA_TEST_SOURCE_DIR "letterwriter/fixtures/") + QLatin1String(name);
}

TEST(WordProcessorFiles, ALetterOpensWithItsTextFormattingTableAndPicture)
{
    QTextDocument document;
    const LoadedLetter loaded = loadLetter(fixture("writer-letter.rtf"), document);
    ASSERT_TRUE(loaded.ok) << qPrintable(loaded.error);
    EXPECT_TRUE(loaded.richText);
    // The signature turns the document into lines of text for paragraphs, tables and cells, with
    // each run's font beside its words. The checks below can therefore compare strings instead of
    // walking through the document.
    const QStringList got = documentSignature(document);
    const QStringList expected = {
        QStringLiteral("paragraph align 1 | \"Dear \" Liberation Serif 12 | \"Ann\" Liberation Serif 12 bold | \",\" Liberation Serif 12"),
        QStringLiteral("paragraph align 1 | \"The \" Liberation Sans 14 | \"parcel\" Liberation Sans 14 italic | \" left on \" Liberation Sans 14 | \"Monday\" Liberation Sans 14 bold italic | \".\" Liberation Sans 14"),
    };
    ASSERT_GE(got.size(), 2);
    EXPECT_EQ(got.mid(0, 2), expected);
    const QStringList tables = got.filter(QRegularExpression(QStringLiteral("^table ")));
    // The size is asserted, not just expected, because the next line reads the first entry and
    // must not run on an empty list.
    ASSERT_EQ(tables.size(), 1);
    EXPECT_TRUE(tables[0].startsWith(QStringLiteral("table 2x2"))) << qPrintable(tables[0]);
    const QStringList cells = got.filter(QRegularExpression(QStringLiteral("^cell ")));
    ASSERT_EQ(cells.size(), 4);
    EXPECT_TRUE(cells[0].contains(QStringLiteral("\"Item\"")));
    EXPECT_TRUE(cells[3].contains(QStringLiteral("\"0.73\"")));
    // The picture once (the PNG, not the metafile beside it), at its 900 x 450-twip size.
    EXPECT_EQ(got.filter(QStringLiteral("[picture")).size(), 1);
    // A twip is 1/1440 inch, so at 96 pixels an inch 15 twips make one pixel: 900 / 15 = 60 and
    // 450 / 15 = 30. The check before counts pictures of whatever size, so the two together rule
    // out a second picture of another size.
    EXPECT_EQ(got.filter(QStringLiteral("[picture 60x30]")).size(), 1);
    EXPECT_EQ(got.filter(QStringLiteral("\"Caf\u00e9 \u20ac5\" Liberation Serif 18")).size(), 1) << qPrintable(got.join(u'\n'));
    // Nothing of the style sheet, the font table or the picture's data shows.
    EXPECT_FALSE(document.toPlainText().contains(QStringLiteral("Normal")));
    // RTF can carry picture data as plain hex digits, so a reader that failed to skip or decode
    // them would show them as words of the letter.
    EXPECT_FALSE(document.toPlainText().contains(QStringLiteral("89504e47")));
}

TEST(WordProcessorFiles, ANoticeOpensWithItsAlignmentUnderlineAndCharacters)
{
    QTextDocument document;
    ASSERT_TRUE(loadLetter(fixture("writer-notice.rtf"), document).ok);
    const QStringList got = documentSignature(document);
    ASSERT_GE(got.size(), 4);
    // The start of the line is compared, so the alignment and the first run must both be right,
    // while later runs may follow freely.
    EXPECT_TRUE(got[0].startsWith(QStringLiteral("paragraph align 4 | \"Club Notice\" Liberation Sans 16 bold"))) << qPrintable(got[0]);
    EXPECT_TRUE(got[1].startsWith(QStringLiteral("paragraph align 2 | \"13 December 2026\""))) << qPrintable(got[1]);
    EXPECT_TRUE(got[2].contains(QStringLiteral("\"Friday\" Liberation Serif 12 underline"))) << qPrintable(got[2]);
    EXPECT_TRUE(got[2].contains(QStringLiteral("\"seven\" Liberation Serif 12 italic"))) << qPrintable(got[2]);
    EXPECT_TRUE(document.toPlainText().contains(QStringLiteral("Bring: tea, cake & a chair \u2014 thank you!")))
        << qPrintable(document.toPlainText());
}

TEST(WordProcessorFiles, OurRichTextConvertsBackToTheSameText)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("Dear Ann,"), bold);
    cursor.insertBlock();
    // Braces and the backslash are RTF's own control characters and must be escaped on writing;
    // left bare, they would open groups or commands and text would be lost. The letters after them
    // are not ASCII and need an encoding that the other program reads back.
    cursor.insertText(QStringLiteral("Braces {x} and a back\\slash, caf\u00e9 \u20ac5, \u0141\u00f3d\u017a \u65e5\u672c."));
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.insertBlock(centred);
    cursor.insertText(QStringLiteral("Name\tAmount"));
    cursor.insertBlock();
    // The second break leaves an empty paragraph before the last line, which must also survive the
    // round trip.
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("Yours,"));
    TempFolder folder;
    const QString rtf = folder.path(QStringLiteral("ours.rtf"));
    saveLetter(rtf, document, LetterPage{});
    QProcess convert;
    // A profile of its own keeps this run apart from the user's settings and from a LibreOffice
    // that is already open. The result takes the input's base name, so ours.rtf becomes ours.txt
    // in the same folder.
    convert.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + folder.path(QStringLiteral("profile")),
                            QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                            QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("--outdir"), folder.path(), rtf});
    ASSERT_TRUE(convert.waitForFinished(180000));
    const QString text = QString::fromUtf8(folder.read(QStringLiteral("ours.txt")));
    QString normalised = text;
    // A byte order mark and CRLF line ends belong to the text file, not to the letter. Trimming
    // below touches only the two ends, so blank lines in the middle still count.
    normalised.remove(QChar::ByteOrderMark);
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(normalised.trimmed(), document.toPlainText().trimmed());
}

} // namespace
} // namespace envelopia::test
