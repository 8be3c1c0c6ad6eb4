/*
 * Paints envelope pictures at a requested size. drawEnvelopePicture works in a 48-unit square
 * scaled to the image, with proportions from shapeOf. drawApplicationIcon uses it from 32 pixels
 * up and below that fills whole-pixel rectangles instead, without smoothing.
 */
#include "envelope/EnvelopePictures.h"

#include <QPainter>
#include <algorithm>

namespace envelopia {
namespace {

// Width and height of each shape inside a 48-unit square.
QSizeF shapeOf(EnvelopePicture picture)
{
    switch (picture) {
    case EnvelopePicture::Business: return {46, 20};
    case EnvelopePicture::Catalog: return {44, 32};
    case EnvelopePicture::Tall: return {30, 42};
    case EnvelopePicture::Personal: return {38, 22};
    case EnvelopePicture::Card: return {30, 22};
    }
    // Reached only by a value outside the enumeration, which then gets the business shape.
    return {46, 20};
}

} // namespace

QImage drawEnvelopePicture(EnvelopePicture picture, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before anything is drawn.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 48.0, size / 48.0);
    const QSizeF shape = shapeOf(picture);
    // Centres the shape: Business, 46 by 20, starts at 1, 14.
    const QRectF envelope(QPointF((48 - shape.width()) / 2, (48 - shape.height()) / 2), shape);
    p.setPen(QPen(QColor(40, 40, 70), 1.2));
    p.setBrush(QColor(250, 248, 240));
    p.drawRoundedRect(envelope, 1.5, 1.5);
    // Stamp at the top right, address lines in the middle.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 50, 50));
    p.drawRect(QRectF(envelope.right() - 7, envelope.top() + 2, 5, 6));
    p.setPen(QPen(QColor(40, 60, 150), 1.2));
    // The lines run from 40 to 80 percent of the width, for Business from 19.4 to 37.8.
    const double x = envelope.left() + envelope.width() * 0.4;
    const double y = envelope.center().y() - 2;
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(x, y + i * 3.5), QPointF(x + envelope.width() * 0.4, y + i * 3.5));
    return image;
}

QImage drawApplicationIcon(int size)
{
    if (size >= 32)
        return drawEnvelopePicture(EnvelopePicture::Business, size);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // Size 16 gives a height of 10, with 3 pixels free above and below.
    const int height = std::max(6, size * 5 / 8);
    const QRect envelope(0, (size - height) / 2, size, height);
    p.fillRect(envelope, QColor(40, 40, 70));
    // One pixel less on each side leaves the dark fill visible as the outline.
    p.fillRect(envelope.adjusted(1, 1, -1, -1), QColor(250, 248, 240));
    const int stamp = std::max(2, size / 5);
    // QRect::right() is the last pixel inside. At size 16 the stamp covers columns 11 to 13,
    // leaving one of paper before the outline at 15.
    p.fillRect(QRect(envelope.right() - stamp - 1, envelope.top() + 2, stamp, stamp), QColor(200, 50, 50));
    const int left = envelope.left() + size * 3 / 8;
    const int right = envelope.right() - 2;
    const int middle = envelope.center().y() + 1;
    // A QRect from two points includes both, so each line is one pixel high. At size 16 they lie
    // on rows 8 and 10, just below the stamp.
    for (const int y : {middle, middle + 2})
        p.fillRect(QRect(QPoint(left, y), QPoint(right, y)), QColor(40, 60, 150));
    return image;
}

} // namespace envelopia
