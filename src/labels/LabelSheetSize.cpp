/*
 * Answers in two ways whether a sheet of labels fits its paper. The quick way adds up margin,
 * labels and gaps and compares the total with one fixed page size. The thorough way takes the
 * paper of the job, checks the record's numbers and then each label's position, and returns the
 * first problem as text.
 */
#include "labels/LabelSheetSize.h"

#include "labels/LabelPrinter.h"
#include "labels/LabelTypes.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace envelopia {

SheetExtent sheetExtent(int columns, int rows, const TLabelSettings &r)
{
    // Three columns of 2.625 with a margin of 0.1875 and gaps of 0.125 reach 7.875 + 0.1875 + 0.25
    // = 8.3125 inches. The margin on the far side is not counted.
    return {columns * double(r.LabelWidth) + r.SheetLeft + r.GapX * double(std::abs(columns - 1)),
            rows * double(r.LabelHeight) + r.SheetTop + r.GapY * double(std::abs(rows - 1))};
}

bool sheetTooBig(const SheetExtent &extent, bool metric)
{
    const double width = metric ? 8.27 : 8.5;
    const double height = metric ? 11.69 : 11.0;
    return extent.width > width || extent.height > height;
}


PaperInches labelPaper(int paperSize, bool landscape)
{
    // Codes other than 5 and 9 fall back to Letter.
    PaperInches paper = paperSize == 5   ? PaperInches{8.5, 14.0, QStringLiteral("Legal")}
                        : paperSize == 9 ? PaperInches{210 / 25.4, 297 / 25.4, QStringLiteral("A4")}
                                         : PaperInches{8.5, 11.0, QStringLiteral("Letter")};
    if (landscape)
        std::swap(paper.width, paper.height);
    return paper;
}

QString sheetFitProblem(int type, const TLabelSettings &r, const PaperInches &paper)
{
    const QString which = QStringLiteral("label type %1").arg(type);
    // Multiplied in 64 bits, since two large 32-bit counts could overflow. The sign test comes
    // before the product is used, because two negative counts would give a positive one.
    const qint64 labels = qint64(r.Columns) * r.Rows;
    if (r.Columns <= 0 || r.Rows <= 0)
        return which + QStringLiteral(" has no labels on its sheet");
    if (labels > kMaxLabelsPerSheet)
        return which + QStringLiteral(" has %1 labels; a sheet holds 1 to %2").arg(labels).arg(kMaxLabelsPerSheet);
    // Infinity and NaN must be caught here: a comparison with NaN is false, so such a label would
    // pass the paper test below. Margins and gaps may be zero, label sizes may not.
    const auto positive = [](float v) { return std::isfinite(v) && v > 0; };
    const auto placed = [](float v) { return std::isfinite(v) && v >= 0; };
    if (!positive(r.LabelWidth) || !positive(r.LabelHeight))
        return which + QStringLiteral(" has a label size that is not a positive number");
    if (!placed(r.SheetLeft) || !placed(r.SheetTop) || !placed(r.GapX) || !placed(r.GapY))
        return which + QStringLiteral(" has a negative or unreadable margin or gap");
    // Printed sizes are rounded to the thousandth of an inch: a sheet that
    // ends exactly at the paper's edge fits.
    constexpr double kSlack = 0.001;
    const QList<QPointF> positions = BuildLabelPositions(r);
    for (qsizetype n = 0; n < positions.size(); ++n) {
        // With the slack, a right edge at 8.5004 passes on 8.5 inch paper and one at 8.502 does
        // not.
        const double right = positions[n].x() + r.LabelWidth;
        const double bottom = positions[n].y() + r.LabelHeight;
        if (right > paper.width + kSlack || bottom > paper.height + kSlack) {
            return which + QStringLiteral(": label %1 does not fit on %2 paper (it reaches %3 x %4 in; the paper is "
                                          "%5 x %6 in)")
                               .arg(n + 1)
                               .arg(paper.name)
                               .arg(right, 0, 'f', 2)
                               .arg(bottom, 0, 'f', 2)
                               .arg(paper.width, 0, 'f', 2)
                               .arg(paper.height, 0, 'f', 2);
        }
    }
    return QString();
}

} // namespace envelopia
