// Rich text as other word processors write it (hand-written fixtures, see
// fixtures/rich-text/README.md): nothing a user wrote may disappear on the
// way in, nor on a save and a second reading.
#include "letterwriter/LetterParts.h"
#include "letterwriter/LetterPrinting.h"
#include "letterwriter/RtfReader.h"
#include "letterwriter/RtfWriter.h"
#include "platform/RecordingCanvas.h"
#include "support/FileBytes.h"

#include <QFile>
#include <QTextCursor>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include "letterwriter/LetterFields.h"
#include "letterwriter/SectionBreaks.h"
#include <gtest/gtest.h>

namespace envelopia::test {
namespace {

// The bytes come back undecoded, because finding the code page is the reader's work and decoding
// them here would hide a mistake in it.
QByteArray fixture(const char *name)
{
    return testFile(QStringLiteral("letterwriter/fixtures/rich-text/") + QLatin1String(name));
}

// toPlainText puts a newline between paragraphs, and a last \par leaves an empty paragraph behind
// it. Trimming takes that ending off, so "A\nB\n" compares as "A\nB", but it also means that blank
// space at either end of a letter is not compared here.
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
    // Each file is read, compared, written and read again against the same expected text, so a
    // character that the reader gets right but the writer can't express fails only at the second
    // comparison, the one marked "after a save".
    for (const Case &c : cases) {
        const QByteArray bytes = fixture(c.file);
        // A fixture that can't be loaded would look like a letter without text; the assertion
        // stops the whole test here, with the file's name, before the reader sees it.
        ASSERT_FALSE(bytes.isEmpty()) << c.file;
        QTextDocument document;
        readRtf(bytes, document);
        EXPECT_EQ(textOf(document), c.text) << c.file;
        QTextDocument again;
        readRtf(writeRtf(document, LetterPage{}), again);
        EXPECT_EQ(textOf(again), c.text) << c.file << " after a save";
    }
}

// \bin gives a count, and the raw bytes after it may include braces and backslashes. They have to
// be stepped over by that count even within a group that is dropped, since matching braces through
// them could end the group too early or too late and take "After" with it.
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
        // Empty paragraphs are left out of both lists alike, so that texts[i] and breaks[i] go on
        // describing the same paragraph.
        if (block.text().isEmpty())
            continue;
        texts << block.text();
        // The policy is a set of flags, so the one bit is tested and not the whole value.
        breaks << bool(block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    }
    EXPECT_EQ(texts, (QStringList{"One", "Two", "Three", "Four"}));
    EXPECT_EQ(breaks, (QList<bool>{false, true, false, false})) << "the page break starts Two on a new page";
    QTextDocument again;
    readRtf(writeRtf(document, LetterPage{}), again);
    // A position in the plain text can serve as a document position because each paragraph end
    // counts as one character in both; with only plain paragraphs here, the index of "Two" lands
    // in its own block.
    EXPECT_TRUE(again.findBlock(again.toPlainText().indexOf(QStringLiteral("Two"))).blockFormat().pageBreakPolicy()
                & QTextFormat::PageBreak_AlwaysBefore)
        << "kept by a save";
}

TEST(RichTextFiles, AListInsideATableKeepsTheTableWhole)
{
    QTextDocument document;
    readRtf(fixture("list-in-table.rtf"), document);
    QList<QTextTable *> tables;
    // Only frames directly under the root are counted. A list that broke the table in two would
    // give two entries here, and one that pushed the rows out as plain text would give none.
    for (QTextFrame *frame : document.rootFrame()->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(frame))
            tables << table;
    }
    ASSERT_EQ(tables.size(), 1) << qPrintable(document.toPlainText());
    QTextTable *table = tables.first();
    ASSERT_EQ(table->rows(), 2);
    ASSERT_EQ(table->columns(), 2);
    // Selects from the first to the last position in the cell, so text in a second paragraph is
    // included. selectedText marks a paragraph end with U+2029, and a stray extra paragraph in a
    // cell therefore makes the comparison fail.
    const auto cell = [&](int row, int column) {
        const QTextTableCell c = table->cellAt(row, column);
        QTextCursor cursor = c.firstCursorPosition();
        cursor.setPosition(c.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        return cursor.selectedText();
    };
    EXPECT_EQ(cell(0, 0), QStringLiteral("\u2022\tFirst item")) << "the Symbol font's bullet";
    EXPECT_EQ(cell(0, 1), QStringLiteral("Plain cell"));
    EXPECT_EQ(cell(1, 0), QStringLiteral("\u2022\tSecond item"));
    // An item with a number and no words keeps its number and tab, so the cell isn't taken for an
    // empty one.
    EXPECT_EQ(cell(1, 1), QStringLiteral("2.\t"));
    const QString plain = document.toPlainText();
    EXPECT_TRUE(plain.startsWith(QStringLiteral("Before")));
    EXPECT_TRUE(plain.trimmed().endsWith(QStringLiteral("After")));
}

} // namespace
} // namespace envelopia::test

namespace envelopia::test {
namespace {

// A part the letter lacks comes back as a null pointer and is spelt "(none)", which keeps it apart
// from a part that exists but has no text.
QString partText(const QTextDocument &letter, LetterPart part)
{
    const QTextDocument *own = letterPart(letter, part);
    return own ? own->toPlainText().trimmed() : QStringLiteral("(none)");
}

TEST(RichTextFiles, HiddenTextIsNeverShownAndAlwaysWrittenBack)
{
    QTextDocument document;
    readRtf(fixture("hidden-text.rtf"), document);
    EXPECT_EQ(textOf(document), QStringLiteral("Visible text.\nSecond line"));
    const QByteArray saved = writeRtf(document, LetterPage{});
    // Of the two spaces after \v the first only ends the control word and the second belongs to
    // the hidden text, so both have to be there for the note to come back unchanged.
    EXPECT_TRUE(saved.contains("\\v  a note for the writer only}")) << saved.constData();
    // The braces are part of the hidden text and are escaped on the way out; written bare they
    // would open and close a group and be lost at the next reading.
    EXPECT_TRUE(saved.contains("\\v \\{ field code \\}}")) << saved.constData();
    QTextDocument again;
    readRtf(saved, again);
    EXPECT_EQ(textOf(again), textOf(document));
    const QByteArray savedAgain = writeRtf(again, LetterPage{});
    // Two hidden runs give a count of 2. A run stored twice on reading would raise it with each
    // save, which is why the count is taken after the second save and not the first. The space in
    // the pattern keeps longer words that begin with \v out of it.
    EXPECT_EQ(savedAgain.count("\\v "), 2) << "written back once each, save after save";
}

TEST(RichTextFiles, ALetterheadIsKeptWrittenBackAndPrintedAndFootnotesStayAsText)
{
    QTextDocument document;
    const LetterPage page = readRtf(fixture("letterhead.rtf"), document);
    // The footnote's words follow the paragraph they belong to, in square brackets, while the
    // header and footer texts don't appear in the body at all.
    EXPECT_EQ(textOf(document),
              QStringLiteral("Dear Sir,\nThank you for your order. [Order 4711 of 2 December.]\nYours faithfully"));
    EXPECT_EQ(partText(document, LetterPart::FirstHeader), QStringLiteral("ACME Widgets Ltd\n12 High Street, Leeds LS1 4AP"));
    EXPECT_EQ(partText(document, LetterPart::Header), QStringLiteral("ACME Widgets Ltd \u2013 continued"));
    EXPECT_EQ(partText(document, LetterPart::Footer), QStringLiteral("Registered in England No. 1234567"));
    EXPECT_EQ(partText(document, LetterPart::LeftHeader), QStringLiteral("(none)"));
    const QTextBlock letterhead = letterPart(document, LetterPart::FirstHeader)->begin();
    EXPECT_EQ(letterhead.blockFormat().alignment(), Qt::AlignHCenter);
    // value(0) gives an empty string when the run has no family, so a lost font shows as a failed
    // comparison and not as an index out of range.
    EXPECT_EQ(letterhead.begin().fragment().charFormat().fontFamilies().toStringList().value(0), QStringLiteral("Arial"));

    // Saved and read again: the same parts.
    const QByteArray saved = writeRtf(document, page);
    EXPECT_TRUE(saved.contains("\\titlepg"));
    QTextDocument again;
    readRtf(saved, again);
    // Parts the letter doesn't have are compared too: "(none)" must stay "(none)", so a save can't
    // add an empty header of its own.
    for (const LetterPart part : kLetterParts)
        EXPECT_EQ(partText(again, part), partText(document, part)) << letterPartWord(part).constData();
    EXPECT_EQ(textOf(again), textOf(document));

    // Printed: the letterhead on the first page, the running header on the
    // others, the letter's own footer instead of the page number.
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    // A newline passed to insertText starts a new paragraph. The 90 added paragraphs push the body
    // past its first page, without which the running header would have no page to appear on.
    for (int i = 0; i < 90; ++i)
        cursor.insertText(QStringLiteral("\nAnother paragraph of the order's details."));
    RecordingCanvas canvas(600, 4800, QPoint(75, 75));
    const int pages = printLetter(document, page, canvas, QStringLiteral("Letter"));
    // The checks below use indexes up to 5, which exist only when at least two pages were printed
    // at three documents each.
    ASSERT_GE(pages, 2);
    EXPECT_TRUE(canvas.callsOf(CanvasCall::TextOut).isEmpty()) << "no page number over the letter's footer";
    QStringList drawn;
    // Only the first line of each drawn document is kept, which is enough to tell body,
    // letterhead, running header and footer apart.
    for (const CanvasCall &call : canvas.callsOf(CanvasCall::DrawDocument))
        drawn << call.document->toPlainText().section(u'\n', 0, 0);
    // The order within a page is body, header, footer, so page n (from 0) starts at index 3n:
    // drawn[1] is the first page's header, drawn[4] the second's and drawn[5] the second's footer.
    ASSERT_EQ(drawn.size(), 3 * pages) << "each page: the body, a header and a footer";
    EXPECT_EQ(drawn[0], QStringLiteral("Dear Sir,"));
    EXPECT_EQ(drawn[1], QStringLiteral("ACME Widgets Ltd"));
    EXPECT_EQ(drawn[2], QStringLiteral("Registered in England No. 1234567"));
    EXPECT_EQ(drawn[4], QStringLiteral("ACME Widgets Ltd \u2013 continued"));
    EXPECT_EQ(drawn[5], QStringLiteral("Registered in England No. 1234567"));
    const QList<CanvasCall> documents = canvas.callsOf(CanvasCall::DrawDocument);
    // Twips become dots at 600 to the inch, 1440 twips being an inch, less the 75 dots of the
    // canvas's offset: 709 * 600 / 1440 is 295 in whole numbers, and 295 - 75 gives 220.
    EXPECT_EQ(documents[1].point.y(), 709 * 600 / 1440 - 75) << "the header at its distance from the top";
    // The footer is measured by its lower edge, since it grows upwards with its lines: (16838 -
    // 709) * 600 / 1440 is 6720, less 75 is 6645. One dot of difference is allowed for rounding.
    EXPECT_NEAR(documents[2].point.y() + documents[2].rect.height(), (16838 - 709) * 600 / 1440 - 75, 1)
        << "the footer ends at its distance from the bottom";
}

TEST(RichTextFiles, TheRightPagesHeaderServesEveryPageUnlessPagesFace)
{
    // A word processor's usual header and footer are the right page's; only
    // a letter with facing pages keeps them off the left (even) pages.
    const struct {
        const char *rtf;
        bool facing;
        // Page 2 stands for the even pages and page 3 for the odd ones after the first, so the
        // choice between left and right shows without a first-page header coming into it.
        const char *page2Header, *page2Footer, *page3Header;
    } cases[] = {
        {"{\\rtf1{\\headerr Right head\\par}{\\footerr Right foot\\par}Body\\par}", false, "Right head",
         "Right foot", "Right head"},
        {"{\\rtf1\\facingp{\\headerr Right head\\par}{\\headerl Left head\\par}Body\\par}", true, "Left head",
         "(none)", "Right head"},
        {"{\\rtf1\\facingp{\\headerr Right head\\par}Body\\par}", true, "(none)", "(none)", "Right head"},
        {"{\\rtf1{\\header All pages\\par}{\\headerr Right head\\par}Body\\par}", false, "All pages", "(none)",
         "All pages"},
    };
    const auto textOfPart = [](const QTextDocument *part) {
        return part ? part->toPlainText().trimmed() : QStringLiteral("(none)");
    };
    for (const auto &c : cases) {
        QTextDocument document;
        const LetterPage page = readRtf(QByteArray(c.rtf), document);
        EXPECT_EQ(page.facingPages, c.facing) << c.rtf;
        // The second argument asks for the header when true and for the footer when false. The
        // facing flag comes from the page just read, so a \facingp the reader missed would give
        // page 2 the right page's header.
        EXPECT_EQ(textOfPart(letterPartForPage(document, true, 2, page.facingPages)), QString::fromLatin1(c.page2Header))
            << c.rtf;
        EXPECT_EQ(textOfPart(letterPartForPage(document, false, 2, page.facingPages)), QString::fromLatin1(c.page2Footer))
            << c.rtf;
        EXPECT_EQ(textOfPart(letterPartForPage(document, true, 3, page.facingPages)), QString::fromLatin1(c.page3Header))
            << c.rtf;
        // Written back as read.
        QTextDocument again;
        // The page goes to the writer along with the document, because the facing setting is held
        // in the page and not in the text; a default LetterPage would not carry what was read.
        EXPECT_EQ(readRtf(writeRtf(document, page), again).facingPages, c.facing) << c.rtf;
    }
}

// \* tells a reader that it may drop a group whose word it doesn't know. A footnote has to be
// recognised before that rule is applied, or the starred form would lose its words while the plain
// form kept them.
TEST(RichTextFiles, FootnotesWrittenAsStarredGroupsAreKeptAsWordsAreKept)
{
    for (const char *rtf : {"{\\rtf1 Thank you.{\\*\\footnote \\pard A note.} More.\\par}",
                            "{\\rtf1 Thank you.{\\footnote \\pard A note.} More.\\par}"}) {
        QTextDocument document;
        readRtf(QByteArray(rtf), document);
        // The note stands in the middle of the source but moves behind " More.", so the sentence
        // around it reads on unbroken.
        EXPECT_EQ(textOf(document), QStringLiteral("Thank you. More. [A note.]")) << "at the end of its paragraph: " << rtf;
        QTextDocument again;
        readRtf(writeRtf(document, LetterPage{}), again);
        EXPECT_EQ(textOf(again), textOf(document)) << "kept through a save: " << rtf;
    }
}

// Byte b7 is a bullet in the Symbol font and a middle dot in code page 1252, so its meaning
// depends on the current font. 61623 is 0xF0B7, the same byte moved to the private range at
// 0xF000; it is shown as a bullet even though \f0, Arial, is current by then, and the ? after it
// is the fallback to skip.
TEST(RichTextFiles, SymbolFontBulletsShowAsBullets)
{
    const char *rtf = "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}"
                      "\\f1\\'b7\\f0\\tab First\\par \\u61623?\\tab Second\\par Middle\\'b7dot\\par}";
    QTextDocument document;
    readRtf(QByteArray(rtf), document);
    EXPECT_EQ(textOf(document), QStringLiteral("\u2022\tFirst\n\u2022\tSecond\nMiddle\u00b7dot"))
        << "a middle dot in another font stays one";
}

TEST(RichTextFiles, ParagraphSpacingIsKeptOnScreenAndThroughASave)
{
    const char *rtf = "{\\rtf1\\pard\\sb240\\sa120\\sl360\\slmult1 One and a half\\par"
                      "\\pard\\sl-300\\slmult0 Exactly fifteen points\\par"
                      "\\pard\\sl280\\slmult0 At least fourteen\\par\\pard Plain\\par}";
    QTextDocument document;
    readRtf(QByteArray(rtf), document);
    // Paragraphs are found by number, so the four \par in the source have to give blocks 0 to 3 in
    // that order, with no empty one between them.
    const auto formatOf = [](const QTextDocument &d, int n) { return d.findBlockByNumber(n).blockFormat(); };
    // One set of expectations serves both documents, so the values after a save are held to the
    // same figures as those first read and can't drift by rounding.
    const auto check = [&](const QTextDocument &d, const char *when) {
        EXPECT_DOUBLE_EQ(formatOf(d, 0).topMargin(), 16) << when; // 240 twips, 12 points
        EXPECT_DOUBLE_EQ(formatOf(d, 0).bottomMargin(), 8) << when;
        EXPECT_EQ(formatOf(d, 0).lineHeightType(), int(QTextBlockFormat::ProportionalHeight)) << when;
        // With \slmult1 the spacing counts in 240ths of a line: 360 / 240 is 1.5, which Qt holds
        // as 150 percent.
        EXPECT_DOUBLE_EQ(formatOf(d, 0).lineHeight(), 150) << when;
        EXPECT_EQ(formatOf(d, 1).lineHeightType(), int(QTextBlockFormat::FixedHeight)) << when;
        // A negative \sl means an exact height: 300 twips are 15 points, or 20 units at 96 to the
        // inch. The positive 280 of the next paragraph is a least height instead.
        EXPECT_DOUBLE_EQ(formatOf(d, 1).lineHeight(), 20) << when;
        EXPECT_EQ(formatOf(d, 2).lineHeightType(), int(QTextBlockFormat::MinimumHeight)) << when;
        // \pard puts the spacing back to its defaults, so nothing of the three paragraphs before
        // it may carry over to this one.
        EXPECT_EQ(formatOf(d, 3).lineHeightType(), int(QTextBlockFormat::SingleHeight)) << when;
        EXPECT_DOUBLE_EQ(formatOf(d, 3).topMargin(), 0) << when;
    };
    check(document, "read");
    QTextDocument again;
    readRtf(writeRtf(document, LetterPage{}), again);
    check(again, "saved and read again");
}

TEST(RichTextFiles, SectionsStartNewPagesUnlessToldNotAndSurviveASave)
{
    // Word-style: three sections, the second on a new page, the third
    // straight on; a page break between paragraphs adds no empty paragraph.
    const char *rtf = "{\\rtf1\\pard One\\par\\sect\\sectd\\pard Two\\par\\sect\\sectd\\sbknone\\pard Three\\par"
                      "\\page\\pard Four\\par}";
    // Writes each paragraph as its text plus marks for a page break and for a section start, so
    // one list comparison covers the order, the breaks and any paragraph too many.
    const auto sections = [](const QTextDocument &d) {
        QStringList out;
        for (QTextBlock block = d.begin(); block.isValid(); block = block.next()) {
            const QTextBlockFormat f = block.blockFormat();
            const bool page = f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
            const SectionStart s = sectionStart(f);
            out << block.text() + (page ? QStringLiteral("|page") : QString())
                       + (s == SectionStart::NewPage      ? QStringLiteral("|section")
                          : s == SectionStart::Continuous ? QStringLiteral("|continuous section")
                                                          : QString());
        }
        return out;
    };
    // A section on a new page carries both marks, a continuous one no page break, and a plain
    // \page no section. The empty string at the end is the paragraph left open by the last \par.
    const QStringList expected = {"One", "Two|page|section", "Three|continuous section", "Four|page", ""};
    QTextDocument document;
    readRtf(QByteArray(rtf), document);
    EXPECT_EQ(sections(document), expected);
    const QByteArray saved = writeRtf(document, LetterPage{});
    // Three sections need two breaks between them; a third would mean that the writer also closes
    // the last section with one.
    EXPECT_EQ(saved.count("\\sect\\sectd"), 2) << saved.constData();
    QTextDocument again;
    readRtf(saved, again);
    EXPECT_EQ(sections(again), expected) << "kept by a save";
}

TEST(RichTextFiles, TheSectionsMarginsAreTheOnesTheBodyKeeps)
{
    // An office suite writes the page's margin and, after it, its section's:
    // the body keeps the section's, below the header.
    QTextDocument document;
    const LetterPage page = readRtf(QByteArray("{\\rtf1\\margl1134\\margr1134\\margt720\\margb720\\headery720"
                                               "\\sectd\\marglsxn1701\\margrsxn1417\\margtsxn1440\\margbsxn1134"
                                               "{\\headerr Head\\par}Body\\par}"),
                                    document);
    // Each section value differs from the page's own, so keeping the earlier one can't pass: top
    // 720 becomes 1440, bottom 720 becomes 1134, left 1134 becomes 1701 and right 1134 becomes
    // 1417.
    EXPECT_EQ(page.top, 1440);
    EXPECT_EQ(page.bottom, 1134);
    EXPECT_EQ(page.left, 1701);
    EXPECT_EQ(page.right, 1417);
    // The section gives no header distance of its own, so the one set before \sectd has to outlast
    // it.
    EXPECT_EQ(page.header, 720);
}

TEST(RichTextFiles, FieldsPrintTheirLiveValueAndAreWrittenBackAsFields)
{
    // The instructions come in different shapes: PAGE inside an inner group with spaces around it,
    // NUMPAGES with a switch whose backslash is escaped in the file. The stored results 7 and 9
    // are deliberately not what the printed pages will show.
    const char *rtf = "{\\rtf1{\\footer Page {\\field{\\*\\fldinst { PAGE }}{\\fldrslt 7}} of "
                      "{\\field{\\*\\fldinst NUMPAGES \\\\* MERGEFORMAT}{\\fldrslt 9}}\\par}"
                      "See {\\field{\\*\\fldinst HYPERLINK \"https://example.org/terms\"}{\\fldrslt our terms}}.\\par}";
    QTextDocument document;
    const LetterPage page = readRtf(QByteArray(rtf), document);
    EXPECT_EQ(textOf(document), QStringLiteral("See our terms."));
    // The link keeps its address and shows as a link.
    const QTextBlock body = document.begin();
    QTextCharFormat link;
    // Looks for a run that is exactly the link's words. If the link had spread to its neighbours
    // or lost its format, no such run would be found or it would be no anchor, and the checks
    // below fail.
    for (auto it = body.begin(); !it.atEnd(); ++it)
        if (it.fragment().text() == QLatin1String("our terms"))
            link = it.fragment().charFormat();
    EXPECT_TRUE(link.isAnchor());
    EXPECT_EQ(link.anchorHref(), QStringLiteral("https://example.org/terms"));

    // Saved: the fields go back as fields.
    const QByteArray saved = writeRtf(document, page);
    // The instruction goes out without the spaces and the inner group it was read with. The
    // pattern stops at \fldrslt, leaving the stored result open.
    EXPECT_TRUE(saved.contains("{\\field{\\*\\fldinst PAGE}{\\fldrslt")) << saved.constData();
    EXPECT_TRUE(saved.contains("{\\field{\\*\\fldinst HYPERLINK \"https://example.org/terms\"}")) << saved.constData();
    QTextDocument again;
    readRtf(saved, again);
    EXPECT_EQ(textOf(again), textOf(document));

    // Printed on two pages: each footer says its own page and the count.
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    for (int i = 0; i < 90; ++i)
        cursor.insertText(QStringLiteral("\nAnother paragraph of the letter."));
    RecordingCanvas canvas(600, 4800, QPoint(75, 75));
    const int pages = printLetter(document, page, canvas, QStringLiteral("Letter"));
    ASSERT_EQ(pages, 2);
    QStringList footers;
    // Picks the footers by their first word; the body begins with "See", so its drawings fall out.
    for (const CanvasCall &call : canvas.callsOf(CanvasCall::DrawDocument))
        if (call.document->toPlainText().startsWith(QLatin1String("Page")))
            footers << call.document->toPlainText().trimmed();
    EXPECT_EQ(footers, (QStringList{"Page 1 of 2", "Page 2 of 2"}));
    EXPECT_EQ(partText(document, LetterPart::Footer), QStringLiteral("Page 7 of 9")) << "the letter itself unchanged";
}

TEST(RichTextFiles, ATablePulledLeftOfTheMarginStaysOnThePageWhole)
{
    QTextDocument document;
    readRtf(QByteArray("{\\rtf1\\trowd\\trgaph108\\trleft-108\\cellx2000\\cellx4000"
                       "\\pard\\intbl A\\cell B\\cell\\row\\pard After\\par}"),
            document);
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::NextBlock);
    QTextTable *table = nullptr;
    // Qt keeps a paragraph ahead of a table even at the start of a document, so the first block
    // lies outside it and the search goes on to the first block that has a table around it.
    for (QTextBlock b = document.begin(); b.isValid() && !table; b = b.next())
        table = QTextCursor(b).currentTable();
    ASSERT_NE(table, nullptr);
    EXPECT_GE(table->format().leftMargin(), 0) << "not left of the margin, where the print cuts it";
    const QList<QTextLength> widths = table->format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 2);
    // \cellx gives right edges, not widths, so the first width is the edge less the row's start,
    // 2000 - (-108) = 2108, and the second is 4000 - 2000. Moving the table to the margin must not
    // take the 108 off the first column.
    EXPECT_NEAR(widths[0].rawValue(), twipsToUnits(2108), 0.01) << "the first cell from -108 to 2000";
    EXPECT_NEAR(widths[1].rawValue(), twipsToUnits(2000), 0.01);
}

TEST(RichTextFiles, FontNamesInOtherCodePagesGoBackInTheirCodePage)
{
    // "ＭＳ 明朝" in Shift-JIS and a Cyrillic name in Windows-1251, as a
    // Japanese and a Russian word processor write their font tables.
    const QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset128 \\'82\\'6c\\'82\\'72 \\'96\\'be\\'92\\'a9;}"
                           "{\\f1\\fcharset204 \\'d8\\'f0\\'e8\\'f4\\'f2;}}\\f0 Nihongo \\f1 Russkij\\par}";
    QTextDocument document;
    readRtf(rtf, document);
    QStringList families;
    // Walks the runs of the only paragraph with text. The two fonts make two runs, so the list
    // also shows that each name went to its own words.
    for (auto it = document.begin().begin(); !it.atEnd(); ++it)
        families << it.fragment().charFormat().fontFamilies().toStringList().value(0);
    EXPECT_EQ(families, (QStringList{QStringLiteral("ＭＳ 明朝"), QStringLiteral("Шрифт")}));
    const QByteArray saved = writeRtf(document, LetterPage{});
    // The double-byte names' trail bytes in the ASCII range stand as they are.
    EXPECT_TRUE(saved.contains("\\fcharset128 \\'82l\\'82r \\'96\\'be\\'92\\'a9;")) << saved.constData();
    EXPECT_TRUE(saved.contains("\\fcharset204 \\'d8\\'f0\\'e8\\'f4\\'f2;")) << saved.constData();
    QTextDocument again;
    readRtf(saved, again);
    EXPECT_EQ(again.begin().begin().fragment().charFormat().fontFamilies().toStringList().value(0),
              QStringLiteral("ＭＳ 明朝"));
}

TEST(RichTextFiles, TheBodyKeepsBelowAHeaderTallerThanItsRoom)
{
    // An office suite's letter: the page's top margin half an inch, the
    // header at half an inch and three lines tall.
    QTextDocument document;
    const LetterPage page = readRtf(QByteArray("{\\rtf1\\margt720\\margb720\\headery720\\footery720"
                                               "{\\header\\fs24 ACME Widgets\\par 12 High Street\\par Leeds\\par}"
                                               "\\fs24 Dear Sir,\\par}"),
                                    document);
    // At \fs24, 12 points, three lines take at least 36 points, half an inch. Starting half an
    // inch down, the header reaches well past the top margin of 720 twips.
    RecordingCanvas canvas(600, 4800, QPoint(75, 75));
    printLetter(document, page, canvas, QStringLiteral("Letter"));
    const QList<CanvasCall> drawn = canvas.callsOf(CanvasCall::DrawDocument);
    // One page with a header and no footer makes two drawings, the body first.
    ASSERT_EQ(drawn.size(), 2);
    const CanvasCall &body = drawn[0];
    const CanvasCall &header = drawn[1];
    ASSERT_TRUE(header.document->toPlainText().startsWith(QLatin1String("ACME")));
    // 720 * 600 / 1440 is 300, less the offset of 75 is 225: the header stays put and the body is
    // what gives way.
    EXPECT_EQ(header.point.y(), 720 * 600 / 1440 - 75) << "the header at its distance";
    EXPECT_GE(body.point.y(), header.point.y() + header.rect.height()) << "the body below the whole header";
    // The top that bodyPage works out has to be more than the 720 twips in the file, so the room
    // for the header is found there and not only while drawing.
    EXPECT_GT(bodyPage(document, page).top, 720);
}

} // namespace
} // namespace envelopia::test
