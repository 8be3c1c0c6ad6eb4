#include "platform/ImagePrintCanvas.h"

#include <QPdfWriter>

namespace envelopia {

ImagePrintCanvas::ImagePrintCanvas(const QPageSize &paper, int dpi, int layoutDpi)
    : m_dpi(dpi), m_layoutDpi(layoutDpi > 0 ? layoutDpi : dpi)
{
    // A PDF writer that is never painted on measures fonts and the page at
    // the canvas's resolution.
    m_nowhere.open(QIODevice::WriteOnly);
    m_measure = std::make_unique<QPdfWriter>(&m_nowhere);
    m_measure->setResolution(m_layoutDpi);
    m_measure->setPageLayout(QPageLayout(paper, QPageLayout::Portrait, QMarginsF()));
}

ImagePrintCanvas::~ImagePrintCanvas() = default;

QPagedPaintDevice &ImagePrintCanvas::device() const
{
    return *m_measure;
}

void ImagePrintCanvas::outputPage(const Draw &draw, bool)
{
    const QSize size = m_measure->pageLayout().fullRectPixels(m_dpi).size();
    QImage page(size, QImage::Format_RGB32);
    // Fonts take their pixel sizes from the resolution the layout counts
    // in; the painter then brings the drawing down to the picture's dots.
    const int dotsPerMetre = qRound(m_layoutDpi / 0.0254);
    page.setDotsPerMeterX(dotsPerMetre);
    page.setDotsPerMeterY(dotsPerMetre);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.scale(double(m_dpi) / m_layoutDpi, double(m_dpi) / m_layoutDpi);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    draw(painter);
    painter.end();
    m_pages.append(page);
}

} // namespace envelopia
