/*
 * Draws a small page whose label grid is read from the picture's name, or a crossed page when the
 * name gives no usable grid. The page and its border are painted first, so both outcomes share
 * them.
 */
#include "labels/LabelSheetPictures.h"

#include <QPainter>
#include <QRegularExpression>

namespace envelopia {

QImage drawLabelSheetPicture(const QString &name, int size)
{
    QImage image(size * 3 / 4, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 36 x 48 unit page, scaled to the asked size.
    p.scale(size / 48.0, size / 48.0);
    // Inset by one unit so that the border's pen stays inside the image.
    const QRectF page(1, 1, 34, 46);
    p.setPen(QPen(QColor(40, 40, 70), 1));
    p.setBrush(Qt::white);
    p.drawRect(page);

    static const QRegularExpression shape(QStringLiteral("^(\\d+)X(\\d+)_BMP$"));
    const QRegularExpressionMatch m = shape.match(name);
    // A name that does not match becomes 0 columns and 0 rows, which the range test below turns
    // into the crossed page.
    const int columns = m.hasMatch() ? m.captured(1).toInt() : 0;
    const int rows = m.hasMatch() ? m.captured(2).toInt() : 0;
    if (columns < 1 || rows < 1 || columns > 4 || rows > 20) {
        // The neutral sheet: a page with a question of its own.
        p.setPen(QPen(QColor(150, 150, 160), 1.2));
        p.drawLine(QPointF(8, 14), QPointF(28, 34));
        p.drawLine(QPointF(28, 14), QPointF(8, 34));
        return image;
    }
    const QRectF area = page.adjusted(3, 4, -3, -4);
    const double gap = 1.2;
    // The gaps between labels are taken off before dividing. The area is 28 x 38 units, so three
    // columns are (28 - 2.4) / 3 = 8.53 wide, and even 20 rows keep a height of 0.76.
    const double w = (area.width() - gap * (columns - 1)) / columns;
    const double h = (area.height() - gap * (rows - 1)) / rows;
    p.setPen(QPen(QColor(40, 60, 150), 0.6));
    p.setBrush(QColor(235, 240, 255));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            p.drawRoundedRect(QRectF(area.left() + c * (w + gap), area.top() + r * (h + gap), w, h), 0.8, 0.8);
    }
    return image;
}

} // namespace envelopia
