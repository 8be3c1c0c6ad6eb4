#pragma once
// Whether a sheet of labels as defined fits the paper of the program's mode.
#include "labels/LabelSettings.h"

#include <QString>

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


// The paper a label job prints on, in inches as it lies on the page (the
// landscape type's paper turned).
struct PaperInches {
    double width = 0;
    double height = 0;
    QString name;
};
// Paper codes as the print options carry them: 1 Letter, 5 Legal, 9 A4.
PaperInches labelPaper(int paperSize, bool landscape);

// Why a type's sheet cannot print on `paper`: not 1 to 80 labels, a size
// that is no positive number, or the first label that reaches off the page.
// Empty when every label lies on the paper.
QString sheetFitProblem(int type, const TLabelSettings &record, const PaperInches &paper);

} // namespace envelopia
