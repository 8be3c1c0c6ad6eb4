/*
 * Checks that a letter of about three pages prints with the right page breaks, margins and
 * page-number footers. One test prints onto a recording canvas and compares the recorded calls;
 * two trigger the form's print action and read the words back from the resulting PDF; the last
 * renders the pages as images for the preview window. The tests share one numbered text, so a
 * change to its length or font can shift the page counts and the caret page they expect.
 */
#include "letterwriter/LetterPrinting.h"
#include "letterwriter/MemoFixture.h"
#include "letterwriter/ui/PrintPreviewForm.h"
#include "platform/ImagePrintCanvas.h"
#include "platform/RecordingCanvas.h"
#include "support/PdfProbe.h"
#include "support/Screenshots.h"

#include <QTextCursor>
#include <QTextDocument>

namespace envelopia::test {
namespace {

// About three pages of numbered paragraphs in 12-point text.
void fillThreePages(QTextDocument &document)
{
    QTextCursor cursor(&document);
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("Liberation Serif")});
    f.setFontPointSize(12);
    // Each round ends by opening a new block, so an empty 111th block follows paragraph 110.
    for (int i = 1; i <= 110; ++i) {
        cursor.insertText(QStringLiteral("Paragraph %1 of the long letter.").arg(i), f);
        cursor.insertBlock();
    }
}

TEST(LetterPrinting, PagesFromTheSecondCarryTheirNumberInTheFooter)
{
    QTextDocument document;
    fillThreePages(document);
    // The printable area starts 75 dots in from the paper's left and top edges, which is why the
    // expected positions below subtract 75.
    RecordingCanvas canvas(600, 4800, QPoint(75, 75));
    const LetterPage page;
    EXPECT_EQ(printLetter(document, page, canvas, QStringLiteral("Letter")), 3);
    EXPECT_EQ(canvas.callsOf(CanvasCall::DrawDocument).size(), 3);
    // A new page is asked for only between pages, so three pages take two calls.
    EXPECT_EQ(canvas.callsOf(CanvasCall::NewPage).size(), 2);
    const QList<CanvasCall> numbers = canvas.callsOf(CanvasCall::TextOut);
    ASSERT_EQ(numbers.size(), 2);
    EXPECT_EQ(numbers[0].text, QStringLiteral("page 2"));
    EXPECT_EQ(numbers[1].text, QStringLiteral("page 3"));
    EXPECT_EQ(numbers[0].font.name, QStringLiteral("Arial"));
    EXPECT_EQ(numbers[0].font.pointSize, 10);
    EXPECT_EQ(numbers[0].font.color, QColor(Qt::black));
    // Centred in the footer area, one text height below its top; the
    // canvas counts from the printable area's corner.
    const QRect footer = footerArea(page, 600).translated(-75, -75);
    const int width = canvas.textWidth(QStringLiteral("page 2"));
    EXPECT_EQ(numbers[0].point.x(), footer.left() + (footer.width() - width) / 2);
    EXPECT_EQ(numbers[0].point.y(), footer.top() + canvas.textMetrics().height);
    // The text starts at the margins.
    const CanvasCall first = canvas.callsOf(CanvasCall::DrawDocument).first();
    // 1880 twips at 1440 to the inch come to 783 dots in whole numbers, or 708 from the printable
    // corner; the one-inch top margin gives 525.
    EXPECT_EQ(first.point, QPoint(1880 * 600 / 1440 - 75, 600 - 75));
}

using PrintedLetter = MemoFixture;

TEST_F(PrintedLetter, AThreePageLetterPrintsPageNumbersFromPageTwo)
{
    fillThreePages(document());
    form().action(QStringLiteral("&Print"))->trigger();
    ASSERT_EQ(dialogs.printDialogs, 1);
    ASSERT_TRUE(QFileInfo::exists(printed));
    QMap<int, QStringList> footers;
    bool firstParagraphOnPageOne = false;
    for (const PdfWord &w : pdfWords(printed)) {
        if (w.text == u"page")
            footers[w.page].append(QStringLiteral("page"));
        // Words starting more than 10.05 inches (723.6 points) down the sheet count as footer. The
        // word "page" is left out here because the check above has already taken it, wherever it
        // stands.
        if (w.box.top() > 10.05 * 72 && w.text != u"page")
            footers[w.page].append(w.text);
        // 1880 twips are 94 points, so the window of 92.88 to 95.76 points leaves a little room on
        // both sides.
        if (w.text == u"Paragraph" && w.page == 0 && w.box.left() > 1.29 * 72 && w.box.left() < 1.33 * 72)
            firstParagraphOnPageOne = true;
    }
    // A page without footer words has no entry in the map, and value() then gives an empty list.
    EXPECT_EQ(footers.value(0), QStringList());
    EXPECT_EQ(footers.value(1), (QStringList{QStringLiteral("page"), QStringLiteral("2")}));
    EXPECT_EQ(footers.value(2), (QStringList{QStringLiteral("page"), QStringLiteral("3")}));
    EXPECT_TRUE(firstParagraphOnPageOne) << "the text starts at the 1880-twip left margin";
    keepScreenshot(pdfPage(printed, 60, 2), "letter-printed-page2.png");
}

TEST_F(PrintedLetter, EachLineIsInThePdfOnceAndOnItsOwnPage)
{
    fillThreePages(document());
    form().action(QStringLiteral("&Print"))->trigger();
    ASSERT_TRUE(QFileInfo::exists(printed));
    // "Paragraph N of the long letter.": each N once, on one page, in order.
    QMap<int, int> pageOf;
    QMap<int, int> times;
    QList<PdfWord> words = pdfWords(printed);
    // Stops one short of the end because each hit also reads the word after it.
    for (qsizetype i = 0; i + 1 < words.size(); ++i) {
        if (words[i].text != u"Paragraph")
            continue;
        bool ok = false;
        const int n = words[i + 1].text.toInt(&ok);
        if (!ok)
            continue;
        // A number seen for the first time starts from 0, so a paragraph drawn twice ends at 2.
        ++times[n];
        pageOf[n] = words[i].page;
    }
    ASSERT_EQ(times.size(), 110);
    for (auto it = times.begin(); it != times.end(); ++it)
        EXPECT_EQ(it.value(), 1) << "paragraph " << it.key() << " is drawn " << it.value() << " times";
    for (int n = 2; n <= 110; ++n)
        EXPECT_GE(pageOf[n], pageOf[n - 1]) << n;
}

TEST_F(PrintedLetter, ThePreviewShowsThePrintedPagesAndFramesTheCaretsPage)
{
    fillThreePages(document());
    QTextCursor cursor(&document());
    // Half way through the text falls on the second of the three pages; caretPage() counts from 1.
    cursor.setPosition(document().characterCount() / 2);
    form().editor().setTextCursor(cursor);
    EXPECT_EQ(form().caretPage(), 2);
    PreviewSource source;
    // Renders through the same printLetter() as real printing, at the resolution asked for, so the
    // preview breaks its pages where the printer does.
    source.render = [this](int dpi) {
        ImagePrintCanvas canvas(QPageSize(QPageSize::Letter), dpi);
        printLetter(document(), form().page(), canvas, QString());
        return canvas.pages();
    };
    source.caretPage = form().caretPage();
    PrintPreviewForm preview(source);
    preview.show();
    keepScreenshot(preview.grab().toImage(), "letter-preview.png");
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("Print Preview"));
    EXPECT_EQ(preview.size(), QSize(440, 460));
    EXPECT_EQ(preview.pageCount(), 3);
    EXPECT_EQ(preview.page(), 2);
    // The frame is recognised by one red pixel just inside the corner; after priorPage() the same
    // spot must not be red.
    EXPECT_EQ(preview.shownPage().pixel(2, 2), qRgb(255, 0, 0));
    preview.priorPage();
    EXPECT_EQ(preview.page(), 1);
    EXPECT_NE(preview.shownPage().pixel(2, 2), qRgb(255, 0, 0));
    const QSize before = preview.shownPage().size();
    preview.zoomIn();
    EXPECT_EQ(preview.zoom(), 75);
    EXPECT_GT(preview.shownPage().width(), before.width());
}

} // namespace
} // namespace envelopia::test
