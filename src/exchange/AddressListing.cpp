/*
 * Prints an address book through a canvas as one job: the canvas is set up first, the document
 * begun, then entries are laid out row by row at a running height measured in inches. Each row
 * puts a field at the left and its caption and a second field at the right, with a rule below. The
 * job ends in exactly one way, finished or aborted.
 */
#include "exchange/AddressListing.h"

#include "addressbook/SortList.h"
#include "printing/PrintHelpers.h"
#include "platform/PrintCanvas.h"

namespace envelopia {
namespace {

// Inches from the printable area's corner.
constexpr double kTop = 1.0;
constexpr double kBottom = 10.0;
constexpr double kLineX = 0.75;
constexpr double kCaptionX = 3.75;
constexpr double kFieldX = 4.9;
constexpr double kRuleEnd = 7.5;
constexpr int kRows = 5;

} // namespace

ListingResult PrintAddressListing(PrintCanvas &canvas, const TSortList &book, const QStringList &captions,
                                  const std::function<bool()> &cancelled, const PumpEvents &pump)
{
    PrinterHelper print(canvas);
    canvas.setOrientation(PageOrientation::Portrait);
    canvas.setCopies(1);
    canvas.setTitle(QStringLiteral("Envelopia"));
    canvas.beginDoc();
    try {
        print.PreparePrinterCanvas();
        print.SetPrinterFont(QStringLiteral("ARIAL"), 10, TFontSpec::Bold);
        const double h = print.lineHeight();
        const double gap = print.externalLeading();
        double y = kTop;
        for (qsizetype i = 0; i < book.count(); ++i) {
            if (pump)
                pump();
            if (cancelled && cancelled()) {
                canvas.abortDoc();
                return ListingResult::Cancelled;
            }
            // An entry is never split: the break is decided before it.
            if (y > kBottom - 6 * h) {
                // The page changes only between entries, so the new one starts again at the top
                // margin.
                canvas.newPage();
                y = kTop;
            }
            const AddressRecord &entry = book.record(i);
            for (int k = 0; k < kRows; ++k) {
                print.TextOutAt(entry.fields[std::size_t(k)], kLineX, y);
                print.TextOutAt(captions.value(k), kCaptionX, y);
                print.TextOutAt(entry.fields[std::size_t(k + kRows)], kFieldX, y);
                y += h;
                print.PrinterLine(kLineX, y, kRuleEnd, y);
                // The last row is followed by a whole line instead of the leading, which sets
                // entries apart: one entry moves y by 6 * h + 4 * gap.
                y += k < kRows - 1 ? gap : h;
            }
        }
    } catch (...) {
        // Failures of the pump or the cancel question land here too, so no begun document stays
        // open.
        canvas.abortDoc();
        throw;
    }
    canvas.endDoc();
    return ListingResult::Printed;
}

} // namespace envelopia
