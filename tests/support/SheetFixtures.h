#pragma once
// A label sheet of the catalogue for tests: thirty 2-5/8 x 1 in labels.
#include "labels/SheetCatalogue.h"

namespace envelopia::test {

inline SheetEntry sheet(const char *brand, const char *code, const char *paper = "Letter")
{
    SheetEntry e;
    e.brand = QString::fromUtf8(brand);
    e.code = QString::fromUtf8(code);
    e.description = QStringLiteral("Test labels");
    e.paper = QString::fromUtf8(paper);
    e.labelWidth = 2.625;
    e.labelHeight = 1;
    e.columns = 3;
    e.rows = 10;
    e.left = 0.1875;
    e.top = 0.5;
    e.pitchX = 2.75;
    e.pitchY = 1;
    return e;
}

} // namespace envelopia::test
