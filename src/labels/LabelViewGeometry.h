#pragma once
// The label window's drawings: the sheet miniature at 18 pixels per inch,
// one label at screen scale shrunk until it fits, the dimensions caption,
// and the counts of the print-all question.
#include "labels/LabelSettings.h"

#include <QList>
#include <QRect>
#include <QSize>

namespace envelopia {

struct SheetMiniature {
    QSize sheet;
    QList<QRect> labels; // row by row, label 1 first
};
// Every length is the record's inches x 18, rounded; a vertical gap under
// one pixel counts as one.
SheetMiniature sheetMiniature(const TLabelSettings &record);

struct LabelViewScale {
    double scale = 1.0;
    QSize panel;
};
// The label at `pixelsPerInch`; while wider than the area less 10 pixels,
// then while higher than the area, the scale goes to 100/k for k = 102,
// 104, ...
LabelViewScale labelViewScale(double pixelsPerInch, QSize area, double width, double height);

// "1" High x 2.63" Wide" in USA mode, "25.4mm High x 66.7mm Wide" in metric.
QString labelDimensionsCaption(const TLabelSettings &record, bool metric);

// The print-all question's text for `entries` addresses on sheets of
// `labelsPerSheet` labels, from `source` (a book's file name, or "edited
// list").
// `startAt`: the first label of the first sheet that is still free.
QString printAllQuestion(int entries, int labelsPerSheet, const QString &source, int startAt = 1);

} // namespace envelopia
