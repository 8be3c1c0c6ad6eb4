/*
 * Draws addresses on sheets of labels through a PrintCanvas, one sheet for each PrintLabelPage
 * call. A SheetPlan says which address goes in which slot, and BuildLabelPositions gives the
 * slots' corners. The first call opens the document and the last one closes it, so a job's sheets
 * must be printed in order with those flags set to match. Between sheets the job keeps the earlier
 * paper size, measured widths and the next mail serial. PrintAddressList spreads a list over many
 * sheets, while PrintSheet and PrintTestSheet print a single one.
 */
#include "labels/LabelPrinter.h"

#include "printing/TextCut.h"

#include "common/AddressText.h"
#include "printing/PrintHelpers.h"
#include "platform/Dialogs.h"
#include "platform/IntelligentMailBarcode.h"
#include "platform/PostnetBarcode.h"
#include "platform/PrintCanvas.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace envelopia {
namespace {

// A line that ends closer than this to the label's right edge runs over.
constexpr double kOverflowAllowance = 0.2;
// Replaces kPostnetBarWidth when small bar codes are chosen; Intelligent Mail codes do not use it.
constexpr double kSmallBarWidth = 0.011;

bool finite(float value) { return std::isfinite(value); }

// A record read from a damaged file may hold positions that are not
// numbers; they print as 0 so nothing lands off the paper.
TLabelSettings withFinitePositions(TLabelSettings r)
{
    // LabelWidth and LabelHeight are not in this list: when one of them is not finite,
    // BuildLabelPositions gives no positions and no label is drawn at all.
    for (float *value : {&r.ReturnLeft, &r.ReturnTop, &r.ReturnRight, &r.AddressLeft, &r.AddressTop, &r.AddressRight,
                         &r.BarcodeLeft, &r.BarcodeTop, &r.LogoLeft, &r.LogoTop, &r.LogoWidth, &r.LogoHeight}) {
        if (!finite(*value))
            *value = 0;
    }
    return r;
}

} // namespace

QList<QPointF> BuildLabelPositions(const TLabelSettings &r)
{
    QList<QPointF> positions;
    // An unusable record gives an empty list, which callers treat as a sheet without labels. The
    // test on Columns also keeps the division below from dividing by zero.
    const bool usable = r.Columns > 0 && r.Rows > 0 && finite(r.SheetLeft) && finite(r.SheetTop)
        && finite(r.LabelWidth) && finite(r.LabelHeight) && finite(r.GapX) && finite(r.GapY);
    if (!usable)
        return positions;
    // The product is taken in 64 bits, so large column and row counts cannot overflow before the
    // cap is applied.
    const qint64 count = qMin<qint64>(qint64(r.Columns) * r.Rows, kMaxLabelsPerSheet);
    for (qint64 n = 0; n < count; ++n) {
        const qint64 row = n / r.Columns;
        const qint64 column = n % r.Columns;
        positions.append(QPointF(double(r.SheetLeft) + (double(r.LabelWidth) + r.GapX) * double(column),
                                 double(r.SheetTop) + (double(r.LabelHeight) + r.GapY) * double(row)));
    }
    return positions;
}

// The positions are built from the record as passed, which is sound because withFinitePositions
// changes none of the fields BuildLabelPositions reads. m_returnWidths starts with one empty place
// per return line, filled by returnLineWidth.
LabelJob::LabelJob(PrintCanvas &canvas, OverflowWarning &warning, const TLabelSettings &record,
                   const LabelSheetContent &content, const LabelPrintOptions &options)
    : m_canvas(canvas), m_print(canvas), m_warning(warning), m_r(withFinitePositions(record)), m_content(content), m_options(options),
      m_positions(BuildLabelPositions(record)), m_returnWidths(std::size_t(content.returnLines.size()))
{
}

EnvelopePrintResult LabelJob::PrintLabelPage(const SheetPlan &plan, const QList<QStringList> &addresses, bool first,
                                             bool last)
{
    if (first) {
        // Remembered so that the paper can be put back after the last sheet or when the job is
        // abandoned. Paper and orientation are set before beginDoc so they hold from the first
        // page.
        m_previousPaper = m_canvas.paperSize();
        m_canvas.setPaperSize(m_options.paperSize);
        m_canvas.setOrientation(m_options.labelType == kLandscapeLabelType ? PageOrientation::Landscape
                                                                           : PageOrientation::Portrait);
        // The copies are what the print dialog chose: the whole job is
        // printed that many times, collated.
        m_canvas.setTitle(QStringLiteral("Envelopia"));
        m_canvas.beginDoc();
    }
    try {
        m_canvas.moveTo(QPoint(0, 0));
        if (first)
            m_print.PreparePrinterCanvas();
        // Taken from the options again for each sheet, because drawLabel may switch it on.
        m_outline = m_options.outline;
        m_returnOverflow = false;
        m_overflowLine.clear();
        for (qsizetype s = 0; s < m_positions.size(); ++s) {
            const SheetSlot &slot = plan[std::size_t(s)];
            // An entry outside the list leaves its label blank. Several slots may name the same
            // entry, which prints that address several times.
            if (slot.entry < 0 || slot.entry >= addresses.size())
                continue;
            drawLabel(m_positions[s], addresses[slot.entry], slot.alignment);
        }
    } catch (...) {
        // The document is aborted before the exception goes on, so a failure while drawing does
        // not leave it open.
        m_canvas.abortDoc();
        throw;
    }
    if (m_returnOverflow && m_options.warnForTextOverflow
        && !m_warning.continuePrinting(QStringLiteral("Shipping label"), QStringLiteral("return address"),
                                       m_overflowLine)) {
        // Refusing the warning drops the document, not just this sheet, and the result tells
        // PrintAddressList to stop.
        m_canvas.abortDoc();
        m_canvas.setPaperSize(m_previousPaper);
        return EnvelopePrintResult::Abandoned;
    }
    if (last) {
        m_canvas.endDoc();
        if (m_previousPaper != m_options.paperSize)
            m_canvas.setPaperSize(m_previousPaper);
    } else {
        // A new page is begun only when another sheet follows, so the document does not end with a
        // blank one.
        m_canvas.newPage();
    }
    return EnvelopePrintResult::Printed;
}

void LabelJob::drawLabel(QPointF position, const QStringList &lines, LabelAlignment alignment)
{
    PrinterHelper &print = m_print;
    const QPoint offsetDevice = m_canvas.printingOffset();
    // The canvas counts from the printable area while positions count from the paper's corner, so
    // the offset is taken off: a label at 0.5 inch on a printer with a 0.25 inch margin is drawn
    // at 0.25.
    const double left = position.x() - print.toInches(offsetDevice.x());
    const double right = left + m_r.LabelWidth;
    // Both offsets are converted with the horizontal resolution, as the
    // printer helpers do.
    const double top = position.y() - print.toInches(offsetDevice.y());
    m_returnOverflow = false;
    // A first delivery line of exactly "STATS" draws the outlines even when the option is off.
    if (m_content.firstDeliveryLine == QLatin1String("STATS"))
        m_outline = true;
    if (m_outline)
        print.PrinterRect(left, top, right, top + m_r.LabelHeight);
    if (m_r.UseLogo && !m_content.logo.isNull())
        print.StretchDrawBitmap(m_content.logo, print.toDevice(left + m_r.LogoLeft), print.toDevice(top + m_r.LogoTop),
                                print.toDevice(m_r.LogoWidth), print.toDevice(m_r.LogoHeight));
    if (m_r.UseReturn && !m_content.returnLines.isEmpty())
        drawReturnAddress(left, right, top);
    drawDeliveryAddress(left, right, top, lines, alignment);
    if (m_r.UseBarcode)
        drawBarcode(position, lines);
}

void LabelJob::drawReturnAddress(double left, double right, double top)
{
    PrinterHelper &print = m_print;
    print.SetPrinterFont(m_r.ReturnFont);
    const double pitch = print.lineHeight(); // text height and external leading
    double y = top + m_r.ReturnTop;
    const QStringList &lines = m_content.returnLines;
    const double room = roomInLabel(m_content.returnAlignment, m_r.ReturnLeft, m_r.ReturnRight);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        const int width = returnLineWidth(i);
        // The flag is raised a little before the edge, and the cut comes later: on a label 4
        // inches wide with ReturnLeft 0.25, a left-aligned line over 3.55 inches raises the flag,
        // but only one over 3.75 is cut.
        if (print.toInches(width) + left + m_r.ReturnLeft + kOverflowAllowance > right)
            m_returnOverflow = true;
        // Printed anyway after the warning, a line wider than the label is
        // cut at its edge (and measured again where it is placed).
        const bool cut = print.toInches(width) > room;
        placeLine(cut ? cutToWidth(m_canvas, line, print.toDevice(room)) : line, m_content.returnAlignment, left,
                  right, m_r.ReturnLeft, m_r.ReturnRight, y, cut ? std::nullopt : std::optional<int>(width));
        // An empty line takes no height, so the lines after it move up.
        if (!line.isEmpty())
            y += pitch;
    }
}

double LabelJob::roomInLabel(LabelAlignment alignment, double blockLeft, double blockRight) const
{
    return labelLineRoom(m_r.LabelWidth, alignment, blockLeft, blockRight);
}

// The widest a line may be without crossing the label's edge, in inches. Left alignment looks only
// at blockLeft, the others only at blockRight. LabelFit measures with this too, so a change here
// moves both the check and the cut.
double labelLineRoom(double labelWidth, LabelAlignment alignment, double blockLeft, double blockRight)
{
    switch (alignment) {
    case LabelAlignment::Left:
        return labelWidth - blockLeft;
    case LabelAlignment::Right:
        return labelWidth - blockRight;
    // Moving the middle takes room from one side, and a centred line loses as much on both: with a
    // width of 4 and blockRight 0.25 the room is 3.5. The absolute value covers a move the other
    // way.
    default:
        // Centred on the label's middle, moved left by blockRight.
        return labelWidth - 2 * std::abs(blockRight);
    }
}

// Each width is measured at the first label that needs it and reused for the rest of the job. That
// holds only while ReturnFont is the canvas font, which drawReturnAddress sets before it calls
// this.
int LabelJob::returnLineWidth(qsizetype i)
{
    std::optional<int> &width = m_returnWidths[std::size_t(i)];
    if (!width)
        width = m_canvas.textWidth(m_content.returnLines[i]);
    return *width;
}

namespace {

// Each line's width as far as a test needs it. Measuring shapes a line as
// drawing does, so a line is first judged by the canvas's quick bound of
// its width and measured only when the bound fails a test (or there is
// none); a line is measured at most once a font size.
class LineWidths {
public:
    // Only references to the canvas and the lines are kept, so both must outlive this object.
    LineWidths(const PrintCanvas &canvas, const QStringList &lines) : m_canvas(canvas), m_lines(lines) { remeasure(); }

    // The font changed.
    void remeasure()
    {
        // Widths of the old font are worthless after a size change, so every line starts again
        // from its bound, or from a real measurement where the canvas has none.
        m_widths.clear();
        for (const QString &line : m_lines) {
            const std::optional<int> bound = m_canvas.textWidthBound(line);
            m_widths.push_back(bound ? Width{*bound, false} : Width{m_canvas.textWidth(line), true});
        }
    }

    // `test` must accept any width narrower than one it accepts, because a bound that passes
    // stands in for the real width. With room for 300, a bound of 310 fails, the line is measured
    // at 290 and passes; the 290 is then kept for later tests.
    template <class Test> bool passes(qsizetype i, const Test &test)
    {
        Width &w = m_widths[std::size_t(i)];
        if (test(w.width))
            return true;
        if (w.measured)
            return false;
        w = {m_canvas.textWidth(m_lines[i]), true};
        return test(w.width);
    }

    // Stops at the first line that fails, so the lines after it are not measured at a size that is
    // about to be dropped.
    template <class Test> bool allPass(const Test &test)
    {
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            if (!passes(i, test))
                return false;
        }
        return true;
    }

private:
    struct Width {
        int width;
        // False while `width` is only the upper bound; a failed test is final only once this is
        // true.
        bool measured;
    };
    const PrintCanvas &m_canvas;
    const QStringList &m_lines;
    std::vector<Width> m_widths;
};

} // namespace

void LabelJob::drawDeliveryAddress(double left, double right, double top, const QStringList &lines,
                                   LabelAlignment alignment)
{
    PrinterHelper &print = m_print;
    // A copy, so the shrinking for one address does not carry over to the next label.
    TFontSpec font = m_r.AddressFont;
    print.SetPrinterFont(font);
    // The size comes down a point at a time until the widest line fits the
    // label, then until the lines fit its height; never below 4 points.
    LineWidths widths(m_canvas, lines);
    const auto fitsLabel = [&](int width) { return print.toInches(width) + left + m_r.AddressLeft <= right; };
    while (font.Size > kSmallestFittedPoints && !widths.allPass(fitsLabel)) {
        --font.Size;
        print.SetPrinterFont(font);
        widths.remeasure();
    }
    bool smallerForHeight = false;
    for (int step = 0; step < 101 && font.Size > kSmallestFittedPoints; ++step) {
        // Every line counts towards the height here, empty ones included, and the external leading
        // does not.
        const double block = (print.lineHeight() - print.externalLeading()) * double(lines.size());
        if (top + m_r.AddressTop + block <= top + m_r.LabelHeight)
            break;
        --font.Size;
        print.SetPrinterFont(font);
        smallerForHeight = true;
    }
    // The height loop does not look at widths, so they are renewed once after it rather than at
    // each step; without this the tests below would use widths of the larger font.
    if (smallerForHeight)
        widths.remeasure();
    const auto clearOfTheEdge = [&](int width) {
        return !(print.toInches(width) + left + m_r.AddressLeft + kOverflowAllowance > right);
    };
    // A line wider than the label even in the smallest print is cut at the
    // label's edge: it never prints on the neighbour (the commands refuse or
    // ask before they print such a list).
    const double room = roomInLabel(alignment, m_r.AddressLeft, m_r.AddressRight);
    const auto insideTheLabel = [&](int width) { return print.toInches(width) <= room; };
    const double pitch = print.lineHeight();
    double y = top + m_r.AddressTop;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        QString shown = line;
        // Two limits again: with a label 4 inches wide and AddressLeft 1, a left-aligned line of
        // 2.9 inches is noted, as 2.9 + 1 + 0.2 passes 4, yet prints whole because the room is 3.
        if (!widths.passes(i, clearOfTheEdge)) {
            m_overflowLine = line;
            if (!widths.passes(i, insideTheLabel))
                shown = cutToWidth(m_canvas, line, print.toDevice(room));
        }
        placeLine(shown, alignment, left, right, m_r.AddressLeft, m_r.AddressRight, y);
        if (!line.isEmpty())
            y += pitch;
    }
}

BarcodePlace placeBarcodeInLabel(double wantedTop, double labelTop, double labelBottom, double barHeight,
                                 double digitsDepth)
{
    if (wantedTop + barHeight + digitsDepth <= labelBottom)
        return {wantedTop, true};
    const double raised = labelBottom - barHeight - digitsDepth;
    if (raised >= labelTop)
        return {raised, true};
    return {std::max(labelTop, labelBottom - barHeight), false};
}

double LabelJob::digitsDepth()
{
    // The same for every label of the job: measured once, not per label.
    if (!m_digitsDepth)
        m_digitsDepth = barcodeDigitsDepth(m_canvas);
    return *m_digitsDepth;
}

void LabelJob::drawBarcode(QPointF position, const QStringList &lines)
{
    // An address that yields no digits gets no bar code, and takes no serial.
    const QString code = BarcodeDigits(lines, m_options.useDeliveryPoint);
    if (code.isEmpty())
        return;
    const bool imb = m_options.barcode == BarcodeKind::IntelligentMail;
    // The bars and their digits stay on this label: on the next one they
    // would print over its return address.
    const BarcodePlace place = placeBarcodeInLabel(
        position.y() + m_r.BarcodeTop, position.y(), position.y() + m_r.LabelHeight,
        imb ? kImbFullHeight : kPostnetFullBarHeight, m_options.humanReadableBarcode ? digitsDepth() : 0);
    // The exchange sets the flag as it reads it, so the note is logged once per job and not for
    // each label.
    if (!place.digits && !std::exchange(m_digitsLeftOutNoted, true))
        qInfo("envelopia: the labels of type %d are too low for the bar code's digits; they are left out",
              m_options.labelType);
    const bool digits = m_options.humanReadableBarcode && place.digits;
    if (imb) {
        // Settings that make no code print none; the command says why.
        const ImbFields fields = imbFieldsFor(m_options.imb, m_options.serial, code);
        if (!fields.problem().isEmpty())
            return;
        printImb(m_canvas, fields, position.x() + m_r.BarcodeLeft, place.top, false, digits);
        // Counted only after a code has printed: if the job starts at 100 and the second of three
        // labels has no code, 100 and 101 are used and 102 is next.
        ++m_options.serial;
        m_serialsUsed = true;
        return;
    }
    TSSBarcode barcode;
    barcode.setData(code);
    barcode.setHumanReadable(digits);
    barcode.setBarWidth(m_options.smallBarcodes ? kSmallBarWidth : kPostnetBarWidth);
    barcode.setOrientation(TSSBarcode::Orientation::LeftToRight);
    // At its place on the paper: the bar code takes the printable-area
    // offset off itself.
    barcode.printAt(m_canvas, position.x() + m_r.BarcodeLeft, place.top);
}

// A `width` passed in must be that of this very line in the current font; without one the line is
// measured here. Left alignment needs no width at all.
void LabelJob::placeLine(const QString &line, LabelAlignment alignment, double left, double right, double blockLeft,
                         double blockRight, double y, std::optional<int> width)
{
    PrinterHelper &print = m_print;
    if (alignment == LabelAlignment::Left) {
        print.TextOutAt(line, left + blockLeft, y);
        return;
    }
    const int lineWidth = width ? *width : m_canvas.textWidth(line);
    const int x = alignment == LabelAlignment::Right
        ? print.toDevice(right - blockRight) - lineWidth
        : print.toDevice(left + (right - left) * 0.5 - blockRight) - lineWidth / 2;
    m_canvas.textOut(QPoint(x, print.toDevice(y)), line);
}

void LabelJob::abandon()
{
    // A job stopped before its first sheet has no open document and has not remembered a paper
    // size, so there is nothing to undo.
    if (!m_canvas.printing())
        return;
    m_canvas.abortDoc();
    m_canvas.setPaperSize(m_previousPaper);
}

// The skipped labels count as used places: with 30 per sheet, 70 addresses and start slot 11, (10
// + 70 + 29) / 30 gives 3 sheets. The start slot counts from 1 and is brought into range, so 0
// acts as 1 and 99 as 30.
int listSheetCount(int perSheet, qsizetype addresses, int startSlot)
{
    if (addresses <= 0 || perSheet <= 0)
        return 0;
    const int start = qBound(1, startSlot, perSheet) - 1;
    return int((start + addresses + perSheet - 1) / perSheet);
}

// Continuing that example, sheet 0 takes entries 0 to 19 in slots 10 to 29, sheet 1 starts at
// entry 20, and sheet 2 puts entries 50 to 69 in its first 20 slots. The start must be worked out
// as in listSheetCount, or addresses would be lost or repeated between sheets.
SheetPlan listSheetPlan(int perSheet, qsizetype addresses, int startSlot, int sheet, LabelAlignment alignment)
{
    SheetPlan plan{};
    if (perSheet <= 0)
        return plan;
    const int start = qBound(1, startSlot, perSheet) - 1;
    // The entries before this sheet: the first sheet's free labels, then
    // whole sheets.
    qsizetype next = sheet == 0 ? 0 : qsizetype(perSheet - start) + qsizetype(sheet - 1) * perSheet;
    for (int s = sheet == 0 ? start : 0; s < perSheet && next < addresses; ++s)
        plan[std::size_t(s)] = {int(next++), alignment};
    return plan;
}

// Returns the number of sheets printed. A stop gives 0 whatever was drawn before, since the
// document is aborted. The three callbacks may be left empty.
int PrintAddressList(LabelJob &job, const QList<QStringList> &addresses, LabelAlignment alignment, int startSlot,
                     const SheetProgress &progress, const PumpEvents &pump, const StopRequested &stop)
{
    const int perSheet = job.labelsPerSheet();
    if (addresses.isEmpty() || perSheet <= 0)
        return 0;
    const qsizetype total = addresses.size();
    const int sheets = listSheetCount(perSheet, total, startSlot);
    for (int sheet = 0; sheet < sheets; ++sheet) {
        // Events are handled before the stop test, so a request that arrives with them takes
        // effect before the next sheet is drawn.
        if (pump)
            pump();
        if (stop && stop()) {
            job.abandon();
            return 0;
        }
        if (progress)
            progress(sheet + 1, sheets);
        // A list that fits on one sheet gets both flags at once, so its document is opened and
        // closed by the same call.
        if (job.PrintLabelPage(listSheetPlan(perSheet, total, startSlot, sheet, alignment), addresses, sheet == 0,
                               sheet == sheets - 1)
            != EnvelopePrintResult::Printed)
            return sheet;
    }
    return sheets;
}

EnvelopePrintResult PrintSheet(LabelJob &job, PrintCanvas &canvas, Dialogs &dialogs, bool confirmPrint,
                               const SheetPlan &plan, const QList<QStringList> &addresses)
{
    canvas.setCopies(1);
    if (!readyToPrint(dialogs, canvas, confirmPrint))
        return EnvelopePrintResult::Abandoned;
    // Only the slots this label type has are looked at; an address placed beyond them does not
    // count as a selection.
    const bool assigned = std::any_of(plan.begin(), plan.begin() + job.labelsPerSheet(),
                                      [](const SheetSlot &slot) { return slot.entry >= 0; });
    // Tested before the job is started, so an empty selection opens no document.
    if (!assigned) {
        dialogs.inform(QStringLiteral("select a label"), QStringLiteral("Select a label to print"));
        return EnvelopePrintResult::Abandoned;
    }
    return job.PrintLabelPage(plan, addresses, true, true);
}

EnvelopePrintResult PrintTestSheet(PrintCanvas &canvas, OverflowWarning &warning, const TLabelSettings &record,
                                   const LabelSheetContent &content, LabelPrintOptions options,
                                   const QStringList &lines, LabelAlignment boxAlignment, const SheetPlan &placed,
                                   const QList<QStringList> &addresses)
{
    options.outline = true;
    canvas.setCopies(1);
    LabelJob job(canvas, warning, record, content, options);
    QList<QStringList> texts = addresses;
    // The text of the box is appended after the real addresses, so its index is their count: with
    // 3 addresses it is entry 3.
    const int box = int(texts.size());
    texts.append(lines);
    SheetPlan plan{};
    for (int s = 0; s < job.labelsPerSheet(); ++s) {
        const SheetSlot &slot = placed[std::size_t(s)];
        // Every label of the sheet gets something: a slot with a valid address keeps it and its
        // alignment, and the others, such as entry -1 or one past the list, show the box text.
        plan[std::size_t(s)] = slot.entry >= 0 && slot.entry < box ? slot : SheetSlot{box, boxAlignment};
    }
    return job.PrintLabelPage(plan, texts, true, true);
}

} // namespace envelopia
