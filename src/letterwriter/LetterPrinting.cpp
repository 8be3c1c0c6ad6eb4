#include "letterwriter/LetterPrinting.h"

#include "letterwriter/LetterFields.h"
#include "letterwriter/LetterParts.h"
#include "platform/PrintCanvas.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextDocument>
#include <QTextFrame>
#include <QtMath>
#include <cmath>
#include <memory>

namespace envelopia {

namespace {

// The copy and the device it is measured on live and die together.
struct LaidOutLetter {
    QImage device;
    std::unique_ptr<QTextDocument> document;
};

int toDots(int twips, int dotsPerInch)
{
    return int(qint64(twips) * dotsPerInch / kTwipsPerInch);
}

// A copy of the document without frame margins, measured on a device of the
// printer's resolution: fonts, pictures and indents come out as printed.
std::shared_ptr<LaidOutLetter> copyForPrinting(const QTextDocument &document, int dotsPerInch)
{
    auto holder = std::make_shared<LaidOutLetter>();
    holder->device = QImage(1, 1, QImage::Format_RGB32);
    const int dotsPerMetre = qRound(dotsPerInch / 0.0254);
    holder->device.setDotsPerMeterX(dotsPerMetre);
    holder->device.setDotsPerMeterY(dotsPerMetre);
    holder->document.reset(document.clone());
    QTextDocument &copy = *holder->document;
    copy.documentLayout()->setPaintDevice(&holder->device);
    QTextFrameFormat root = copy.rootFrame()->frameFormat();
    root.setMargin(0);
    root.setPadding(0);
    copy.rootFrame()->setFrameFormat(root);
    return holder;
}

} // namespace

std::shared_ptr<const QTextDocument> layOutLetter(const QTextDocument &document, const LetterPage &page,
                                                  int dotsPerInch)
{
    const std::shared_ptr<LaidOutLetter> holder = copyForPrinting(document, dotsPerInch);
    const LetterPage sane = page.sane();
    holder->document->setPageSize(
        QSizeF(toDots(sane.textWidth(), dotsPerInch), toDots(sane.textHeight(), dotsPerInch)));
    return std::shared_ptr<const QTextDocument>(holder, holder->document.get());
}

QRect footerArea(const LetterPage &page, int dotsPerInch)
{
    const LetterPage p = page.sane();
    const int top = toDots(p.height - p.bottom, dotsPerInch);
    const int bottom = toDots(p.height - p.footer, dotsPerInch);
    const int left = toDots(p.left, dotsPerInch);
    const int right = toDots(p.width - p.right, dotsPerInch);
    return QRect(QPoint(left, top), QPoint(right - 1, std::max(top, bottom) - 1));
}

std::shared_ptr<const QTextDocument> layOutPart(const QTextDocument &part, const LetterPage &page, int dotsPerInch)
{
    const std::shared_ptr<LaidOutLetter> holder = copyForPrinting(part, dotsPerInch);
    // One block of text as tall as it is: a part is never split in pages.
    holder->document->setTextWidth(toDots(page.sane().textWidth(), dotsPerInch));
    return std::shared_ptr<const QTextDocument>(holder, holder->document.get());
}

namespace {

// A header from its distance below the paper's top edge down; a footer up
// to its distance above the bottom edge.
void printPart(PrintCanvas &canvas, const QTextDocument &part, const LetterPage &page, int dpi, bool header,
               int pageNumber, int pages)
{
    // The page's number, the number of pages and today's date where the
    // part shows them, in a copy of the part.
    std::unique_ptr<QTextDocument> live;
    if (hasLiveFields(part)) {
        live.reset(part.clone());
        fillLiveFields(*live, pageNumber, pages, QDate::currentDate());
    }
    const std::shared_ptr<const QTextDocument> laidOut = layOutPart(live ? *live : part, page, dpi);
    const QSizeF size = laidOut->documentLayout()->documentSize();
    const LetterPage p = page.sane();
    const int top = header ? toDots(p.header, dpi) : toDots(p.height - p.footer, dpi) - qCeil(size.height());
    canvas.drawDocument(QPoint(toDots(p.left, dpi), top) - canvas.printingOffset(), laidOut,
                        QRectF(QPointF(0, 0), size));
}

} // namespace

LetterPage bodyPage(const QTextDocument &document, const LetterPage &page)
{
    // The body keeps below the tallest header and above the tallest footer,
    // as word processors keep it: a header taller than the room between its
    // distance and the top margin pushes the body down.
    LetterPage body = page.sane();
    for (const LetterPart part : kLetterParts) {
        const QTextDocument *own = letterPart(document, part);
        if (!own)
            continue;
        const int height = int(std::ceil(layOutPart(*own, page, kTwipsPerInch)->documentLayout()->documentSize().height()));
        const bool header = part == LetterPart::Header || part == LetterPart::FirstHeader || part == LetterPart::LeftHeader
                            || part == LetterPart::RightHeader;
        // A twentieth of an inch between them, as the text's height at the
        // printer's resolution may come out a dot or two taller.
        constexpr int kGap = kTwipsPerInch / 20;
        if (header && body.header + height > body.top)
            body.top = body.header + height + kGap;
        else if (!header && body.footer + height > body.bottom)
            body.bottom = body.footer + height + kGap;
    }
    return body.sane();
}

int printLetter(const QTextDocument &document, const LetterPage &page, PrintCanvas &canvas, const QString &title)
{
    const int dpi = canvas.logPixelsY();
    const LetterPage p = bodyPage(document, page);
    const std::shared_ptr<const QTextDocument> laidOut = layOutLetter(document, p, dpi);
    const int pages = std::max(1, laidOut->pageCount());
    const QSizeF pageSize = laidOut->pageSize();
    const QPoint offset = canvas.printingOffset();
    const QPoint textOrigin = QPoint(toDots(p.left, dpi), toDots(p.top, dpi)) - offset;
    canvas.setTitle(title);
    canvas.beginDoc();
    for (int n = 1; n <= pages; ++n) {
        if (n > 1)
            canvas.newPage();
        const QRectF source(0, (n - 1) * pageSize.height(), pageSize.width(), pageSize.height());
        canvas.drawDocument(textOrigin, laidOut, source);
        // The letter's own header and footer; without a footer of its own,
        // the page number from the second page on.
        if (const QTextDocument *header = letterPartForPage(document, true, n, p.facingPages))
            printPart(canvas, *header, page, dpi, true, n, pages);
        if (const QTextDocument *footer = letterPartForPage(document, false, n, p.facingPages)) {
            printPart(canvas, *footer, page, dpi, false, n, pages);
        } else if (n >= 2) {
            canvas.setFont(CanvasFont{QStringLiteral("Arial"), 10, 0, Qt::black});
            const QString number = QStringLiteral("page %1").arg(n);
            const QRect footer = footerArea(page, dpi).translated(-offset);
            const int height = canvas.textMetrics().height;
            const int x = footer.left() + (footer.width() - canvas.textWidth(number)) / 2;
            canvas.textOut(QPoint(x, footer.top() + height), number);
        }
    }
    canvas.endDoc();
    return pages;
}

} // namespace envelopia
