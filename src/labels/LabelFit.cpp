/*
 * Checks a list of addresses and a return address against one label before anything prints, and
 * puts each problem found into a sentence for the user. labelFitProblems runs the checks in turn:
 * the address corner, the line count, the line widths, then the return address. The count, width
 * and overlap checks run only when the address corner lies on the label, because the room beside
 * or below a corner off it has no meaning. Widths are judged by labelLineRoom, the same measure
 * the print uses when it cuts a line. Measuring changes the caller's canvas font, so it is put
 * back after each measurement.
 */
#include "labels/LabelFit.h"

#include "printing/PrintHelpers.h"
#include "labels/LabelPrinter.h"
#include "platform/PrintCanvas.h"

#include <algorithm>
#include <cmath>

namespace envelopia {
namespace {

// A corner exactly on the right or bottom edge counts as off, since nothing could print from
// there: on a label 4 inches wide, a left of 4 is off and 3.99 is not.
bool startsOff(const TLabelSettings &r, double left, double top)
{
    return left < 0 || top < 0 || left >= r.LabelWidth || top >= r.LabelHeight;
}

QString startsOffText(const QString &what, const TLabelSettings &r, double left, double top, int unitMode)
{
    return QStringLiteral("The %1 starts outside the label: its top-left corner is %2 from the left and %3 from the "
                          "top of a label %4 wide and %5 high.")
        .arg(what, lengthWithUnit(left, unitMode), lengthWithUnit(top, unitMode), lengthWithUnit(r.LabelWidth, unitMode),
             lengthWithUnit(r.LabelHeight, unitMode));
}

// The stretch of a block of text on the label, in inches.
struct TextArea {
    double left, top, right, bottom;
    // The comparisons are strict, so blocks that only touch do not meet: a sender ending at 0.7
    // inch and an address starting at 0.7 are accepted.
    bool meets(const TextArea &other) const
    {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

// Where `lines` print at (`left`, `top`) in `font`: lines as the print
// steps them, as wide as the widest of them.
TextArea textArea(PrintCanvas &canvas, const TFontSpec &font, double left, double top, const QStringList &lines)
{
    // This leaves `font` set on the canvas; returnOverlapProblem, which calls it twice, restores
    // the earlier font after the second call.
    PrinterHelper print(canvas);
    print.SetPrinterFont(font);
    int widest = 0;
    int printed = 0;
    for (const QString &line : lines) {
        // Empty lines take no height here because the print does not step down for them either:
        // four lines with one empty give a block three line heights deep.
        if (line.isEmpty())
            continue;
        widest = std::max(widest, canvas.textWidth(line));
        ++printed;
    }
    return {left, top, left + print.toInches(widest), top + printed * print.lineHeight()};
}

// A return address that would print over the delivery address (checked
// with the address of most lines).
QString returnOverlapProblem(PrintCanvas &canvas, const TLabelSettings &r, const QList<QStringList> &addresses,
                             const QStringList &returnLines)
{
    if (addresses.isEmpty())
        return {};
    const auto longest = std::max_element(addresses.begin(), addresses.end(),
                                          [](const QStringList &a, const QStringList &b) { return a.size() < b.size(); });
    const CanvasFont before = canvas.font();
    // Both blocks are measured at the font sizes of the record, before any shrinking the print may
    // do for a particular address.
    const TextArea sender = textArea(canvas, r.ReturnFont, r.ReturnLeft, r.ReturnTop, returnLines);
    TextArea addressee = textArea(canvas, r.AddressFont, r.AddressLeft, r.AddressTop, *longest);
    // Centred or right-aligned lines may fall anywhere across the label.
    addressee.right = std::max(addressee.right, double(r.LabelWidth));
    canvas.setFont(before);
    if (!sender.meets(addressee))
        return {};
    return QStringLiteral("The return address prints over the delivery address on every label. Move one of them on "
                          "the label, or leave the return address off.");
}

} // namespace

// Measures each line at the smallest size the print goes down to, because a line too wide at a
// larger size would still be shrunk. The result follows the order of the addresses, with at most
// one item for each.
QList<LabelOverflow> labelOverflows(PrintCanvas &canvas, const TLabelSettings &r, const QList<QStringList> &addresses,
                                    int alignment)
{
    QList<LabelOverflow> overflows;
    const CanvasFont before = canvas.font();
    PrinterHelper print(canvas);
    TFontSpec smallest = r.AddressFont;
    smallest.Size = qint16(kSmallestFittedPoints);
    print.SetPrinterFont(smallest);
    const double room = labelLineRoom(r.LabelWidth, LabelAlignment(alignment), r.AddressLeft, r.AddressRight);
    // The room is turned into device units once, so that each line needs only an integer
    // comparison.
    const int roomDevice = print.toDevice(room);
    for (qsizetype i = 0; i < addresses.size(); ++i) {
        for (const QString &line : addresses[i]) {
            // The quick bound clears most lines without shaping them.
            if (const auto bound = canvas.textWidthBound(line); bound && *bound <= roomDevice)
                continue;
            if (canvas.textWidth(line) > roomDevice) {
                overflows.append({i, line});
                // One line is enough to report an address, so the rest of its lines are not
                // measured.
                break;
            }
        }
    }
    canvas.setFont(before);
    return overflows;
}

QString labelOverflowSentence(const QList<LabelOverflow> &overflows, const QList<QStringList> &addresses, int named)
{
    if (overflows.isEmpty())
        return {};
    QStringList examples;
    for (qsizetype i = 0; i < std::min<qsizetype>(named, overflows.size()); ++i) {
        const LabelOverflow &o = overflows[i];
        // value() gives an empty string for an index out of range or an address without lines, so
        // a stale entry cannot crash the message.
        const QString first = addresses.value(o.entry).value(0);
        examples << (first == o.line ? QStringLiteral("\"%1\"").arg(o.line)
                                     : QStringLiteral("\"%1\" (in %2)").arg(o.line, first));
    }
    // With 7 overflows and `named` at 5, five are quoted and the sentence ends in "and 2 more";
    // with 5 or fewer nothing is added.
    const QString more = overflows.size() > named ? QStringLiteral(" and %1 more").arg(overflows.size() - named) : QString();
    // The examples and the tail go in through one arg call, which fills both places in a single
    // pass, so an address containing "%5" is not taken for a place marker.
    return QStringLiteral("%1 %2 a line wider than the label even in the smallest print (%3 pt); printed, it is "
                          "cut at the label's edge: %4%5.")
        .arg(overflows.size())
        .arg(overflows.size() == 1 ? QStringLiteral("address has") : QStringLiteral("addresses have"))
        .arg(kSmallestFittedPoints)
        .arg(examples.join(QStringLiteral(", ")), more);
}

QStringList labelFitProblems(PrintCanvas &canvas, const TLabelSettings &r, const QList<QStringList> &addresses,
                             const QStringList &returnLines, int unitMode)
{
    QStringList problems;
    if (startsOff(r, r.AddressLeft, r.AddressTop)) {
        problems << startsOffText(QStringLiteral("address"), r, r.AddressLeft, r.AddressTop, unitMode);
    } else if (!addresses.isEmpty()) {
        // The print makes the text smaller until the lines fit, down to its
        // smallest size: what does not fit then runs off the label.
        const auto longest = std::max_element(addresses.begin(), addresses.end(),
                                              [](const QStringList &a, const QStringList &b) { return a.size() < b.size(); });
        const CanvasFont before = canvas.font();
        PrinterHelper print(canvas);
        TFontSpec smallest = r.AddressFont;
        smallest.Size = qint16(kSmallestFittedPoints);
        print.SetPrinterFont(smallest);
        // The external leading is left out, as it is when drawDeliveryAddress shrinks text to the
        // label's height; the two must agree, or addresses that print would be refused.
        const double line = print.lineHeight() - print.externalLeading();
        canvas.setFont(before);
        // With a label 1 inch high, an address top of 0.25 and a line of 0.0625, 0.75 / 0.0625
        // gives 12 lines, so an address of 13 is reported. A line height of zero cannot be divided
        // by, so the count then passes.
        const auto fit = line > 0 ? qsizetype(std::floor((r.LabelHeight - r.AddressTop) / line)) : longest->size();
        if (longest->size() > fit)
            problems << QStringLiteral("The longest address has %1 lines; %2 fit on a label, even in the smallest "
                                       "print.")
                            .arg(longest->size())
                            .arg(std::max<qsizetype>(fit, 0));
    }
    if (!startsOff(r, r.AddressLeft, r.AddressTop)) {
        if (const QString sentence = labelOverflowSentence(labelOverflows(canvas, r, addresses), addresses);
            !sentence.isEmpty())
            problems << sentence;
    }
    // A return address made only of blank lines counts as none, so its position raises no problem.
    const bool anyReturn = std::any_of(returnLines.begin(), returnLines.end(),
                                       [](const QString &l) { return !l.trimmed().isEmpty(); });
    // A return address that starts off the label is reported for that alone; the overlap is tested
    // only when both corners are on the label.
    if (r.UseReturn && anyReturn && startsOff(r, r.ReturnLeft, r.ReturnTop))
        problems << startsOffText(QStringLiteral("return address"), r, r.ReturnLeft, r.ReturnTop, unitMode);
    else if (r.UseReturn && anyReturn && !startsOff(r, r.AddressLeft, r.AddressTop))
        if (const QString overlap = returnOverlapProblem(canvas, r, addresses, returnLines); !overlap.isEmpty())
            problems << overlap;
    return problems;
}

} // namespace envelopia
