#pragma once
// The eight label types: their defaults in both modes, their place in the
// label data file, and how a button presents a type (caption, sheet picture
// name, hint).
#include "labels/LabelSettings.h"

#include <QString>
#include <array>

namespace envelopia {

inline constexpr int kLabelTypeCount = 8;
// The only landscape type: the printer is turned for it.
inline constexpr int kLandscapeLabelType = 6;
// Labels a sheet may hold (label window, print engine, position table).
inline constexpr int kMaxLabelsPerSheet = 80;

using LabelRecords = std::array<TLabelSettings, kLabelTypeCount>;

// Where type `type` (0 to 7) stands in a group of the data file: 0, 1, 2, 3,
// 4, 7, 6, 5.
int labelFilePosition(int type);

// Offsets 0 to 31 (the sheet) of the type's record for the mode.
void DefaultLabelGeometry(TLabelSettings &record, int type, bool metric);
// Offsets 32 to 715 (the contents); reads the record's label width and
// height, so it is applied after the geometry.
void DefaultLabelContent(TLabelSettings &record, int type, bool metric);
// All eight types: first every geometry, then every content.
LabelRecords defaultLabelRecords(bool metric);

// What a label-type button shows.
struct LabelButtonFace {
    QString objectName; // "Label5267CMD" ...
    QString caption;    // height x width in the mode's unit: "1.000 x 2.625"
    QString picture;    // the sheet picture's name: "3X10_BMP", or "NG_BMP"
    QString hint;
};
LabelButtonFace labelButtonFace(int type, const TLabelSettings &record, bool metric);
// The sheet picture's name for a sheet of `columns` x `rows` labels.
QString labelSheetPictureName(int columns, int rows);

} // namespace envelopia
