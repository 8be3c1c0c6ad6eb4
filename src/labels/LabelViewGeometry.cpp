/*
 * Computes what the label window draws and says from a label record or plain numbers: pixel
 * rectangles, a fitting scale and two texts. The functions keep no state and do not call each
 * other, so they can be used in any order.
 */
#include "labels/LabelViewGeometry.h"

#include "common/Units.h"

#include <algorithm>
#include <cmath>

namespace envelopia {
namespace {

constexpr double kMiniaturePixelsPerInch = 18.0;
// Past this the label is too large to draw at all; the loop ends there.
constexpr int kLargestDivisor = 100000;

int miniature(double inches)
{
    return int(std::lround(inches * kMiniaturePixelsPerInch));
}

// A number as "###.##" shows it: no leading zero, no trailing zeros.
QString hashes(double value, int decimals)
{
    QString text = QString::number(value, 'f', decimals);
    // Zeros are cut only behind a decimal point: 0.5 goes from "0.50" to ".5" and 1 from "1.00" to
    // "1". A value that rounds to zero ends as an empty text.
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    return text == QLatin1String("0") ? QString() : text;
}

} // namespace

// Lengths are rounded before they are multiplied, so all labels come out equal. USA type 1 gives 2
// * 3 + 3 * 47 + 2 * 3 = 153 pixels across.
SheetMiniature sheetMiniature(const TLabelSettings &r)
{
    const int left = miniature(r.SheetLeft);
    const int top = miniature(r.SheetTop);
    const int width = miniature(r.LabelWidth);
    const int height = miniature(r.LabelHeight);
    const int gapX = miniature(r.GapX);
    const int gapY = qMax(1, miniature(r.GapY));
    SheetMiniature out;
    out.sheet = QSize(2 * left + width * r.Columns + gapX * (r.Columns - 1),
                      2 * top + height * r.Rows + gapY * (r.Rows - 1));
    for (int row = 0; row < r.Rows; ++row) {
        for (int column = 0; column < r.Columns; ++column)
            out.labels << QRect(left + (width + gapX) * column, top + (height + gapY) * row, width, height);
    }
    return out;
}

LabelViewScale labelViewScale(double ppi, QSize area, double width, double height)
{
    LabelViewScale out;
    auto size = [&] {
        return QSize(int(std::lround(ppi * width * out.scale)), int(std::lround(ppi * height * out.scale)));
    };
    out.panel = size();
    int k = 100;
    // At 96 pixels per inch a 4 inch label is 384 wide; in an area of 300 the limit is 290,
    // reached at k = 134 with 287. An area under 10 pixels gives a negative limit, which only the
    // bound on k can end. The height loop goes on from this k, so the scale never grows again.
    while (out.panel.width() > area.width() - 10 && k < kLargestDivisor) {
        k += 2;
        out.scale = 100.0 / k;
        out.panel = size();
    }
    while (out.panel.height() > area.height() && k < kLargestDivisor) {
        k += 2;
        out.scale = 100.0 / k;
        out.panel = size();
    }
    return out;
}

QString labelDimensionsCaption(const TLabelSettings &r, bool metric)
{
    if (metric)
        return hashes(r.LabelHeight * kMillimetresPerInch, 1) + QStringLiteral("mm High x ") +
               hashes(r.LabelWidth * kMillimetresPerInch, 1) + QStringLiteral("mm Wide");
    return hashes(r.LabelHeight, 2) + QStringLiteral("\" High x ") + hashes(r.LabelWidth, 2) +
           QStringLiteral("\" Wide");
}

QString printAllQuestion(int entries, int labelsPerSheet, const QString &source, int startAt)
{
    // The labels before the start are used: they count toward the sheets.
    const int skipped = std::max(0, startAt - 1);
    // With 25 entries, 10 labels a sheet and a start at label 4, this is 28 / 10 = 2.8, so 3
    // sheets are asked for.
    const double ratio = labelsPerSheet > 0 ? double(entries + skipped) / labelsPerSheet : 0.0;
    const QString suffix = ratio > 1 ? QStringLiteral(" sheets of labels.") : QStringLiteral(" label sheet.");
    const int sheets = int(std::ceil(ratio));
    const QString start = skipped > 0 ? QStringLiteral(", the first one used up to label %1").arg(skipped) : QString();
    return QStringLiteral("Print all %1 addresses from %2?\n\r\n\rLoad %3").arg(entries).arg(source).arg(sheets) +
           suffix.chopped(1) + start + u'.';
}

} // namespace envelopia
