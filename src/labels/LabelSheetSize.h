#pragma once
// Whether a sheet of labels as defined fits the paper of the program's mode.
#include "labels/LabelSettings.h"

namespace envelopia {

struct SheetExtent {
    double width = 0;  // inches
    double height = 0; // inches
};

// Columns x width + side margin + horizontal gap x |columns - 1|, and the
// same downwards.
SheetExtent sheetExtent(int columns, int rows, const TLabelSettings &record);
// Wider or higher than a letter sheet (USA mode) or an A4 sheet (metric).
bool sheetTooBig(const SheetExtent &extent, bool metric);

} // namespace envelopia
