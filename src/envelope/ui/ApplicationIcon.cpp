#include "envelope/ui/ApplicationIcon.h"

#include "envelope/EnvelopePictures.h"

#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

namespace envelopia {

namespace {

// Draws the picture at the size asked for, when it is asked for. The window
// system copies every listed size into each window it shows, so the list
// stops at 128 pixels; larger sizes are still drawn on request.
class DrawnIconEngine : public QIconEngine {
public:
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const int side = qMax(1, qMin(size.width(), size.height()));
        auto drawn = m_drawn.find(side);
        if (drawn == m_drawn.end())
            drawn = m_drawn.insert(side, QPixmap::fromImage(drawApplicationIcon(side)));
        return *drawn;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const int side : {16, 24, 32, 48, 64, 128})
            sizes.append(QSize(side, side));
        return sizes;
    }

    QIconEngine *clone() const override { return new DrawnIconEngine(*this); }

private:
    QHash<int, QPixmap> m_drawn;
};

} // namespace

QIcon drawnApplicationIcon()
{
    return QIcon(new DrawnIconEngine);
}

QIcon applicationIcon()
{
    return QIcon::fromTheme(QStringLiteral("envelopia"), drawnApplicationIcon());
}

} // namespace envelopia
