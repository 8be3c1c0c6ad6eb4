#pragma once
// The label print engine: where each label of a sheet lies, which address
// goes on which label, and one sheet drawn as one page of a print job. A
// job of many sheets puts each page out as it is finished.
#include "core/FileHelpers.h"
#include "core/MailBarcode.h"
#include "labels/LabelTypes.h"
#include "printing/PrintHelpers.h"
#include "printing/PrintJobs.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace envelopia {

class Dialogs;
class PrintCanvas;

// Where a label's bar code goes so that its bars and digits end inside the
// label: at `wantedTop`, or higher as far as needed; when the label is too
// low for bars and digits together, the digits are left out and the bars
// end at the label's bottom. Inches on the paper.
struct BarcodePlace {
    double top = 0;
    bool digits = true;
};
BarcodePlace placeBarcodeInLabel(double wantedTop, double labelTop, double labelBottom, double barHeight,
                                 double digitsDepth);

// The top-left corner of each label of the sheet on the paper, inches,
// row by row (label 1 top left, label Columns + 1 starting the second row).
// At most 80; none for a sheet of no labels or sizes that are not numbers.
QList<QPointF> BuildLabelPositions(const TLabelSettings &record);

// Addresses too wide or too tall for their label print smaller, a point at a
// time, down to this size.
inline constexpr int kSmallestFittedPoints = 4;

enum class LabelAlignment : quint8 { Left = 0, Right = 1, Centred = 2 };

struct SheetSlot {
    int entry = -1; // index of the address printed here; -1: left blank
    LabelAlignment alignment = LabelAlignment::Left;
};
// Slots 1 to 80 (index 0 to 79).
using SheetPlan = std::array<SheetSlot, kMaxLabelsPerSheet>;

struct LabelPrintOptions {
    int labelType = 0;
    int paperSize = 1;   // 1 Letter, 5 Legal, 9 A4
    bool outline = false;
    bool warnForTextOverflow = true;
    bool humanReadableBarcode = true;
    bool smallBarcodes = false;
    bool useDeliveryPoint = true;
    BarcodeKind barcode = BarcodeKind::Postnet;
    ImbSettings imb;
    quint64 serial = 1; // of the first label with the Intelligent Mail barcode
};

// What the label window shows besides the addresses.
struct LabelSheetContent {
    QStringList returnLines;
    LabelAlignment returnAlignment = LabelAlignment::Left;
    QImage logo;
    // The first line of the window's delivery-address box: "STATS" outlines
    // every label.
    QString firstDeliveryLine;
};

// How far a long job has got: sheet k of n, before each sheet is drawn.
using SheetProgress = std::function<void(int sheet, int sheets)>;

class LabelJob {
public:
    LabelJob(PrintCanvas &canvas, OverflowWarning &warning, const TLabelSettings &record,
             const LabelSheetContent &content, const LabelPrintOptions &options);

    // One sheet as one page: slots 1 to N of the plan, each with the
    // address `addresses[slot.entry]`. The first page starts the job, the
    // last ends it. Abandoned when the overflow warning is declined; a
    // printer failure aborts the job and is thrown.
    EnvelopePrintResult PrintLabelPage(const SheetPlan &plan, const QList<QStringList> &addresses, bool first,
                                       bool last);
    int labelsPerSheet() const { return int(m_positions.size()); }
    // Ends a job begun and not yet ended without output (a cancelled list):
    // nothing of it is printed.
    void abandon();
    // The serial number the next Intelligent Mail barcode would take: one
    // more for every label that printed one.
    quint64 nextSerial() const { return m_options.serial; }
    // True when the job prints Intelligent Mail barcodes and has printed one.
    bool usedSerials() const { return m_serialsUsed; }

private:
    void drawLabel(QPointF position, const QStringList &lines, LabelAlignment alignment);
    void drawReturnAddress(double left, double right, double top);
    void drawDeliveryAddress(double left, double right, double top, const QStringList &lines,
                             LabelAlignment alignment);
    void drawBarcode(QPointF position, const QStringList &lines);
    // How far the bar code's digits reach below the bars, inches.
    double digitsDepth();
    // The width of return address line `i` in the return font, device units.
    int returnLineWidth(qsizetype i);
    double roomInLabel(LabelAlignment alignment, double blockLeft, double blockRight) const;
    // `width` is the line's, when already known; a line placed left needs none.
    void placeLine(const QString &line, LabelAlignment alignment, double left, double right, double blockLeft,
                   double blockRight, double y, std::optional<int> width = std::nullopt);

    PrintCanvas &m_canvas;
    PrinterHelper m_print;
    OverflowWarning &m_warning;
    TLabelSettings m_r;
    LabelSheetContent m_content;
    LabelPrintOptions m_options;
    QList<QPointF> m_positions;
    // The return address is the same lines in the same font on every label:
    // each line is measured once a job, when first needed.
    std::vector<std::optional<int>> m_returnWidths;
    int m_previousPaper = 0;
    bool m_outline = false;
    bool m_returnOverflow = false;
    bool m_serialsUsed = false;
    bool m_digitsLeftOutNoted = false;
    std::optional<double> m_digitsDepth;
    QString m_overflowLine;
};

// How wide a line placed with `alignment` from a block `blockLeft` /
// `blockRight` inches in may be and still lie on a label `labelWidth` wide.
double labelLineRoom(double labelWidth, LabelAlignment alignment, double blockLeft, double blockRight);

// How many sheets a list of `addresses` takes from label `startSlot` (1 to
// N) of the first sheet on, and which address goes on which label of sheet
// `sheet` (0 first): what a list job prints and its preview shows.
int listSheetCount(int perSheet, qsizetype addresses, int startSlot);
SheetPlan listSheetPlan(int perSheet, qsizetype addresses, int startSlot, int sheet, LabelAlignment alignment);

// True when the user asked to stop a long job.
using StopRequested = std::function<bool()>;

// Every address on sheet after sheet, starting at label `startSlot` (1 to N)
// of the first sheet. Returns the sheets printed; stops early when a sheet
// is abandoned. Nothing is printed for no addresses. When `stop` answers
// true before a sheet, the job is abandoned after the sheet drawn last and
// none of it is printed (0).
int PrintAddressList(LabelJob &job, const QList<QStringList> &addresses, LabelAlignment alignment,
                     int startSlot = 1, const SheetProgress &progress = {}, const PumpEvents &pump = {},
                     const StopRequested &stop = {});
// The label window's Print command: one sheet as it is filled in. The
// print dialog first when prints are confirmed; "select a label" when no
// label of the sheet has an address.
EnvelopePrintResult PrintSheet(LabelJob &job, PrintCanvas &canvas, Dialogs &dialogs, bool confirmPrint,
                               const SheetPlan &plan, const QList<QStringList> &addresses);
// The test sheet, every label outlined: the labels `placed` on the window's
// sheet with their `addresses`, every other label with the address box's
// `lines` in the box's alignment.
EnvelopePrintResult PrintTestSheet(PrintCanvas &canvas, OverflowWarning &warning, const TLabelSettings &record,
                                   const LabelSheetContent &content, LabelPrintOptions options,
                                   const QStringList &lines, LabelAlignment boxAlignment = LabelAlignment::Left,
                                   const SheetPlan &placed = {}, const QList<QStringList> &addresses = {});

} // namespace envelopia
