#pragma once
// One label drawn by the print engine on a picture: what the label window
// shows is what prints (lines shrunk or cut as the print does, the bar code
// where it lands with its digits, the logo and return address as printed).
#include "labels/LabelPrinter.h"

#include <QImage>
#include <QStringList>

namespace envelopia {

// The label with `address` at `dotsPerInch`, the label's own rectangle
// only (its width and height in inches times the dots).
QImage renderLabelFace(const TLabelSettings &record, const LabelSheetContent &content, LabelPrintOptions options,
                       const QStringList &address, LabelAlignment alignment, double dotsPerInch);

} // namespace envelopia
