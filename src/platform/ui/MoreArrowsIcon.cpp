/*
 * Draws the overflow arrows with a custom icon engine instead of loading a picture. paint() does
 * all the drawing, scaled to the rectangle it gets; pixmap() calls it on a transparent picture,
 * and clone() lets a copied icon have its own engine.
 */
#include "platform/ui/MoreArrowsIcon.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

namespace envelopia {
namespace {

// Two chevrons pointing along the bar's overflow direction, in the text
// colour of the current palette (so a dark theme gets light arrows).
class MoreArrowsEngine : public QIconEngine {
public:
    explicit MoreArrowsEngine(bool pointingDown) : m_down(pointingDown) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        // Read at each paint rather than stored, so a changed palette takes effect at the next
        // drawing.
        const QPalette palette = QGuiApplication::palette();
        const QColor colour = palette.color(mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active,
                                      QPalette::ButtonText);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF area(rect);
        // The arrows sit in a centred square, so an oblong button does not distort them.
        const qreal side = qMin(area.width(), area.height());
        const QRectF box(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
        // A tenth of the side, but at least one unit: 2 for a side of 20, 1 for a side of 8.
        QPen pen(colour, qMax(1.0, side / 10));
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter->setPen(pen);
        QPainterPath arrows;
        // In a box of side 20 at the origin, the chevrons start at x = 5 and x = 10, have their
        // tips at 9.4 and 14.4, and run from y = 5 to y = 15.
        for (const qreal offset : {0.25, 0.5}) {
            // A chevron pointing right; turned for a vertical bar.
            const qreal x = box.left() + box.width() * offset;
            arrows.moveTo(x, box.top() + box.height() * 0.25);
            arrows.lineTo(x + box.width() * 0.22, box.center().y());
            arrows.lineTo(x, box.bottom() - box.height() * 0.25);
        }
        if (m_down) {
            QTransform turn;
            // The steps apply to the points in reverse: the box's centre goes to the origin, the
            // path turns by 90 degrees, which points right-hand tips down, and the centre goes
            // back.
            turn.translate(box.center().x(), box.center().y());
            turn.rotate(90);
            turn.translate(-box.center().x(), -box.center().y());
            arrows = turn.map(arrows);
        }
        painter->drawPath(arrows);
        painter->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap picture(size);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        paint(&painter, QRect(QPoint(), size), mode, state);
        return picture;
    }

    QIconEngine *clone() const override { return new MoreArrowsEngine(m_down); }

private:
    bool m_down;
};

} // namespace

QIcon moreArrowsIcon(bool pointingDown)
{
    // The QIcon takes ownership of the engine.
    return QIcon(new MoreArrowsEngine(pointingDown));
}

} // namespace envelopia
