#pragma once
// A line too wide for its place even in the smallest print is cut where it
// would leave the place, between whole characters (a letter with its
// accents stays whole), so nothing is drawn on a neighbouring label.
#include <QString>

namespace envelopia {

class PrintCanvas;

// The longest start of `line` no wider than `width` device units in the
// canvas's current font; empty when not even one character fits.
QString cutToWidth(const PrintCanvas &canvas, const QString &line, int width);

} // namespace envelopia
