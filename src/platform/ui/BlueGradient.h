#pragma once
#include <QRect>

class QPainter;

namespace envelopia {

// The background of most windows: 256 horizontal bands, band i in
// RGB(0, 0, i), each (height + 255) / 256 pixels high, black at the top.
void paintBlueGradient(QPainter &painter, const QRect &area);

} // namespace envelopia
