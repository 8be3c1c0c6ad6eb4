#include "labels/LabelFit.h"

#include "printing/PrintHelpers.h"
#include "labels/LabelPrinter.h"
#include "platform/PrintCanvas.h"

#include <algorithm>
#include <cmath>

namespace envelopia {
namespace {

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

} // namespace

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
        const double line = print.lineHeight() - print.externalLeading();
        canvas.setFont(before);
        const auto fit = line > 0 ? qsizetype(std::floor((r.LabelHeight - r.AddressTop) / line)) : longest->size();
        if (longest->size() > fit)
            problems << QStringLiteral("The longest address has %1 lines; %2 fit on a label, even in the smallest "
                                       "print.")
                            .arg(longest->size())
                            .arg(std::max<qsizetype>(fit, 0));
    }
    const bool anyReturn = std::any_of(returnLines.begin(), returnLines.end(),
                                       [](const QString &l) { return !l.trimmed().isEmpty(); });
    if (r.UseReturn && anyReturn && startsOff(r, r.ReturnLeft, r.ReturnTop))
        problems << startsOffText(QStringLiteral("return address"), r, r.ReturnLeft, r.ReturnTop, unitMode);
    return problems;
}

} // namespace envelopia
