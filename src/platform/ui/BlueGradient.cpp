/*
 * Paints a background that runs from black to blue.
 */
#include "platform/ui/BlueGradient.h"

#include <QPainter>

namespace envelopia {

void paintBlueGradient(QPainter &painter, const QRect &area)
{
    // Rounded up so that 256 bands cover the area: 600 pixels give 3 each, 768 in all.
    const int band = (area.height() + 255) / 256;
    for (int i = 0; i < 256; ++i)
        painter.fillRect(QRect(area.left(), area.top() + i * band, area.width(), band), QColor(0, 0, i));
}

} // namespace envelopia
