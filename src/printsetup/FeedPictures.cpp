#include "printsetup/FeedPictures.h"

#include <QPainter>

namespace envelopia {
namespace {

enum class Place { Left, Right, Middle, LowerRight, Bottom, Top };

struct FeedDrawing {
    Place place;
    bool addressSide; // else the flap side
    bool flapLeft;    // where the flap's point looks, flap side only
    bool arrowDown;
    bool upsideDown;
    bool twoArrows;
    bool printTurned = false; // the print is turned by 180 degrees for this feed
};

FeedDrawing drawingFor(int feed)
{
    switch (feed) {
    case 1: return {Place::Left, true, false, false, false, false};
    case 2: return {Place::Right, false, true, false, false, false};
    case 3: return {Place::Middle, true, false, false, false, true};
    case 4: return {Place::Left, false, true, false, false, false};
    case 5: return {Place::Right, true, false, false, false, false};
    case 6: return {Place::Right, false, false, false, false, false};
    // The envelope lies as for feed 2; what tells the two apart is the
    // print turned round, which the picture shows.
    case 7: return {Place::Right, false, true, false, false, false, true};
    case 8: return {Place::LowerRight, true, false, true, false, false};
    case 9: return {Place::Bottom, true, false, true, true, false};
    default: return {Place::Top, false, false, false, false, false};
    }
}

void drawArrow(QPainter &p, QPointF at, bool down)
{
    const double dir = down ? 1 : -1;
    p.setPen(QPen(QColor(220, 0, 0), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(at - QPointF(0, 9 * dir), at + QPointF(0, 9 * dir));
    p.setBrush(QColor(220, 0, 0));
    p.drawPolygon(QPolygonF({at + QPointF(0, 13 * dir), at + QPointF(-4, 7 * dir), at + QPointF(4, 7 * dir)}));
}

} // namespace

QImage drawFeedPicture(int feed, int size)
{
    const FeedDrawing d = drawingFor(feed);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);

    // The printer's paper path: a light tray with its guides.
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(QColor(225, 228, 235));
    p.drawRect(QRectF(6, 4, 52, 56));

    const bool lying = d.place == Place::Bottom || d.place == Place::Top;
    QRectF envelope = lying ? QRectF(0, 0, 44, 20) : QRectF(0, 0, 20, 40);
    switch (d.place) {
    case Place::Left: envelope.moveTopLeft({7, 14}); break;
    case Place::Right: envelope.moveTopLeft({37, 14}); break;
    case Place::Middle: envelope.moveTopLeft({22, 14}); break;
    case Place::LowerRight: envelope.moveTopLeft({37, 19}); break;
    case Place::Bottom: envelope.moveTopLeft({10, 38}); break;
    case Place::Top: envelope.moveTopLeft({10, 6}); break;
    }
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(d.addressSide ? QColor(Qt::white) : QColor(245, 240, 225));
    p.drawRect(envelope);

    if (d.addressSide) {
        // Stamp and address lines, read with the envelope's top edge to the
        // left when it stands upright.
        p.save();
        p.translate(envelope.center());
        if (!lying)
            p.rotate(-90);
        if (d.upsideDown)
            p.rotate(180);
        const double w = lying ? envelope.width() : envelope.height();
        const double h = lying ? envelope.height() : envelope.width();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 60, 60));
        p.drawRect(QRectF(w / 2 - 6, -h / 2 + 2, 4, 4));
        p.setPen(QPen(QColor(60, 60, 140), 1));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(-4, -1 + i * 3), QPointF(8, -1 + i * 3));
        p.restore();
    } else {
        // The flap: a triangle on the envelope's top edge, its point looking
        // the way the picture says.
        QPolygonF flap;
        const QRectF &e = envelope;
        if (lying)
            flap << e.topLeft() << QPointF(e.center().x(), e.top() + e.height() * 0.6) << e.topRight();
        else if (d.flapLeft)
            flap << e.topRight() << QPointF(e.right() - e.width() * 0.7, e.center().y()) << e.bottomRight();
        else
            flap << e.topLeft() << QPointF(e.left() + e.width() * 0.7, e.center().y()) << e.bottomLeft();
        p.setPen(QPen(QColor(60, 60, 60), 1));
        p.setBrush(QColor(230, 222, 200));
        p.drawPolygon(flap);
    }

    if (d.printTurned) {
        // A half-circle arrow on the tray: the print comes out turned round.
        p.setPen(QPen(QColor(0, 90, 200), 2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        const QRectF turn(11, 22, 16, 16);
        p.drawArc(turn, 0, 180 * 16);
        p.setBrush(QColor(0, 90, 200));
        p.drawPolygon(QPolygonF({QPointF(23.5, 30), QPointF(30.5, 30), QPointF(27, 35)}));
    }

    const double arrowY = d.arrowDown ? 18 : 46;
    if (d.twoArrows) {
        drawArrow(p, {14, 32}, false);
        drawArrow(p, {50, 32}, false);
    } else {
        const double arrowX = envelope.center().x() < 32 ? envelope.right() + 9 : envelope.left() - 9;
        drawArrow(p, {lying ? 54.0 : arrowX, lying ? (d.place == Place::Top ? 44.0 : 20.0) : arrowY}, d.arrowDown);
    }
    return image;
}

} // namespace envelopia
