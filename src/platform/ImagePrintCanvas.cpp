#include "platform/ImagePrintCanvas.h"

#include <QPdfWriter>

namespace envelopia {

ImagePrintCanvas::ImagePrintCanvas(const QPageSize &paper, int dpi) : m_dpi(dpi)
{
    // A PDF writer that is never painted on measures fonts and the page at
    // the canvas's resolution.
    m_nowhere.open(QIODevice::WriteOnly);
    m_measure = std::make_unique<QPdfWriter>(&m_nowhere);
    m_measure->setResolution(dpi);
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
    const int dotsPerMetre = qRound(m_dpi / 0.0254);
    page.setDotsPerMeterX(dotsPerMetre);
    page.setDotsPerMeterY(dotsPerMetre);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    draw(painter);
    painter.end();
    m_pages.append(page);
}

} // namespace envelopia
