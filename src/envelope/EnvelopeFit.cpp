/*
 * Measures the address blocks in their own fonts on the print canvas and collects one sentence per
 * problem. envelopeFitProblems describes each address as a TextBlock and hands it to checkBlock,
 * which tests the starting corner, then the number of lines, then their widths. checkBlock
 * switches the canvas font, so the caller's font is taken first and put back at the end.
 */
#include "envelope/EnvelopeFit.h"

#include "printing/PrintHelpers.h"
#include "platform/PrintCanvas.h"

#include <algorithm>
#include <cmath>

namespace envelopia {
namespace {

struct TextBlock {
    QString name; // "delivery address"
    QStringList lines;
    double left = 0;
    double top = 0;
    TFontSpec font;
};

// A line's first 40 characters, enough to recognise it.
QString shortened(const QString &line)
{
    return line.size() > 40 ? line.left(40) + QChar(0x2026) : line;
}

void checkBlock(PrinterHelper &print, const TEnvelopeSettings &r, const TextBlock &block, int unitMode,
                QStringList &problems)
{
    // Also true for a list without lines, so an empty block never counts as a problem, wherever it
    // is placed.
    if (std::all_of(block.lines.begin(), block.lines.end(), [](const QString &l) { return l.trimmed().isEmpty(); }))
        return;
    // A corner exactly on the right or bottom edge counts as outside. The other checks are skipped
    // then, since they would only repeat the same fault.
    if (block.left < 0 || block.top < 0 || block.left >= r.EnvLength || block.top >= r.EnvHeight) {
        problems << QStringLiteral("The %1 starts outside the envelope: its top-left corner is %2 from the left "
                                   "and %3 from the top of an envelope %4 long and %5 high.")
                        .arg(block.name, lengthWithUnit(block.left, unitMode), lengthWithUnit(block.top, unitMode),
                             lengthWithUnit(r.EnvLength, unitMode), lengthWithUnit(r.EnvHeight, unitMode));
        return;
    }
    print.SetPrinterFont(block.font);
    const double lineHeight = print.lineHeight();
    // Guards the division below. With height 4, top 3.03, line height 0.2 and leading 0.04, 1.01 /
    // 0.2 gives 5 lines; without the leading it would be 4.
    if (lineHeight > 0) {
        // The last line needs its own height only, without the gap after it.
        const auto fit = qsizetype(std::floor((r.EnvHeight - block.top + print.externalLeading()) / lineHeight));
        if (block.lines.size() > fit)
            problems << QStringLiteral("The %1 has %2 lines; %3 fit between its top and the bottom of the envelope.")
                            .arg(block.name)
                            .arg(block.lines.size())
                            .arg(std::max<qsizetype>(fit, 0));
    }
    for (const QString &line : block.lines) {
        if (block.left + print.toInches(print.canvas().textWidth(line)) > r.EnvLength) {
            problems << QStringLiteral("A line of the %1 (\"%2\") runs past the right edge of the envelope.")
                            .arg(block.name, shortened(line));
            // One long line is enough: a block gets at most one sentence about its width.
            break;
        }
    }
}

} // namespace

QStringList envelopeFitProblems(PrintCanvas &canvas, const TEnvelopeSettings &r, const EnvelopeContent &content,
                                bool shiftReturnForLogo, int unitMode)
{
    const CanvasFont font = canvas.font();
    PrinterHelper print(canvas);
    QStringList problems;
    checkBlock(print, r, {QStringLiteral("delivery address"), content.deliveryLines, r.AddressLeft, r.AddressTop,
                          r.AddressFont},
               unitMode, problems);
    // A return address that is switched off is not measured. Its left edge includes the shift for
    // the logo, so the check sees the moved position.
    if (r.UseReturn) {
        checkBlock(print, r, {QStringLiteral("return address"), content.returnLines,
                              r.ReturnLeft + returnShiftForLogo(r, shiftReturnForLogo),
                              r.ReturnTop, r.ReturnFont},
                   unitMode, problems);
    }
    canvas.setFont(font);
    return problems;
}

} // namespace envelopia
