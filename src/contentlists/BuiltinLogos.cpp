/*
 * Draws small pictures with QPainter and pairs each with a file name. Each drawing starts with
 * canvas, which makes a white image, begins the painter on it and sets the scale, so shapes are
 * given in 96-unit coordinates whatever size is asked. Shapes are painted back to front, later
 * ones covering earlier ones, so the order of the calls is part of the picture.
 */
#include "contentlists/BuiltinLogos.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace envelopia {
namespace {

// Each picture is drawn on a 96-unit square and scaled to the asked size.
QImage canvas(int size, QPainter &painter)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    painter.begin(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 96.0, size / 96.0);
    return image;
}

QImage drawStar(int size)
{
    QPainter p;
    QImage image = canvas(size, p);
    QPainterPath star;
    for (int i = 0; i < 10; ++i) {
        // Even corners lie on the outer radius and odd ones on the inner, which makes five tips
        // with a notch between each pair.
        const double radius = (i % 2 == 0) ? 42 : 17;
        // Starts at minus 90 degrees and steps by 36; y grows downwards, so the first tip is at
        // the top, at (48, 8).
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const QPointF point(48 + radius * std::cos(angle), 50 + radius * std::sin(angle));
        // The first corner has to be a move, or the outline would start with a line from the
        // origin.
        i == 0 ? star.moveTo(point) : star.lineTo(point);
    }
    star.closeSubpath();
    p.setPen(QPen(QColor(150, 100, 0), 2));
    p.setBrush(QColor(240, 190, 30));
    p.drawPath(star);
    p.end();
    return image;
}

QImage drawHouse(int size)
{
    QPainter p;
    QImage image = canvas(size, p);
    p.setPen(QPen(QColor(60, 40, 30), 2));
    p.setBrush(QColor(190, 60, 40));
    p.drawPolygon(QPolygonF({QPointF(10, 46), QPointF(48, 12), QPointF(86, 46)}));
    p.setBrush(QColor(235, 220, 180));
    // The walls come before the door and windows, which would otherwise be painted over. The door
    // ends at 60 + 26 = 86, level with the foot of the walls.
    p.drawRect(QRectF(20, 46, 56, 40));
    p.setBrush(QColor(90, 60, 40));
    p.drawRect(QRectF(42, 60, 14, 26));
    p.setBrush(QColor(150, 200, 240));
    p.drawRect(QRectF(26, 54, 12, 12));
    p.drawRect(QRectF(60, 54, 12, 12));
    p.end();
    return image;
}

QImage drawLeaf(int size)
{
    QPainter p;
    QImage image = canvas(size, p);
    QPainterPath leaf;
    leaf.moveTo(14, 84);
    leaf.cubicTo(10, 30, 50, 8, 86, 10);
    // The second curve ends where the first began, so the outline is closed without closeSubpath.
    leaf.cubicTo(86, 50, 60, 90, 14, 84);
    p.setPen(QPen(QColor(30, 90, 30), 2));
    p.setBrush(QColor(70, 160, 60));
    p.drawPath(leaf);
    p.drawLine(QPointF(14, 84), QPointF(70, 26));
    p.end();
    return image;
}

} // namespace

QImage drawDoveLogo(int size)
{
    QPainter p;
    QImage image = canvas(size, p);
    const QColor ink(20, 40, 110);
    p.setPen(QPen(ink, 2));

    // Olive branch held in the beak.
    p.setBrush(QColor(70, 150, 60));
    // Painted before the head and beak, so the beak covers the end of the branch and seems to hold
    // it.
    p.drawLine(QPointF(80, 30), QPointF(93, 40));
    p.drawEllipse(QRectF(84, 29, 8, 4));
    p.drawEllipse(QRectF(86, 38, 8, 4));

    // Body and tail.
    QPainterPath body;
    body.moveTo(8, 62);
    body.cubicTo(24, 60, 40, 72, 60, 64);
    body.cubicTo(72, 58, 76, 44, 74, 34);
    body.cubicTo(62, 38, 40, 52, 20, 50);
    body.closeSubpath();
    p.setBrush(QColor(235, 240, 250));
    p.drawPath(body);

    // Raised wing.
    QPainterPath wing;
    wing.moveTo(34, 52);
    wing.cubicTo(30, 30, 38, 12, 52, 6);
    wing.cubicTo(52, 24, 56, 40, 58, 50);
    wing.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(wing);

    // Head, eye and beak.
    p.drawEllipse(QRectF(66, 24, 14, 13));
    // The head was still filled with the wing's white; the brush changes only now, for the eye.
    p.setBrush(ink);
    p.drawEllipse(QRectF(73, 28, 3, 3));
    p.setBrush(QColor(230, 150, 40));
    p.drawPolygon(QPolygonF({QPointF(79, 28), QPointF(86, 31), QPointF(79, 33)}));
    p.end();
    return image;
}

QList<BuiltinLogo> builtinLogos()
{
    // The pictures are drawn afresh on each call, as nothing is kept between calls.
    return {{QString::fromLatin1(kDoveLogoFile), drawDoveLogo()},
            {QStringLiteral("STAR.BMP"), drawStar(96)},
            {QStringLiteral("HOUSE.BMP"), drawHouse(96)},
            {QStringLiteral("LEAF.BMP"), drawLeaf(96)}};
}

} // namespace envelopia
