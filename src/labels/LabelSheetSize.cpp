#include "labels/LabelSheetSize.h"

#include <cstdlib>

namespace envelopia {

SheetExtent sheetExtent(int columns, int rows, const TLabelSettings &r)
{
    return {columns * double(r.LabelWidth) + r.SheetLeft + r.GapX * double(std::abs(columns - 1)),
            rows * double(r.LabelHeight) + r.SheetTop + r.GapY * double(std::abs(rows - 1))};
}

bool sheetTooBig(const SheetExtent &extent, bool metric)
{
    const double width = metric ? 8.27 : 8.5;
    const double height = metric ? 11.69 : 11.0;
    return extent.width > width || extent.height > height;
}

} // namespace envelopia
