#pragma once
// A print canvas whose pages become pictures: what a print preview shows is
// drawn by the same code that prints. The paper has no unprintable margin.
#include "platform/QtPrintCanvas.h"

#include <QBuffer>
#include <QList>
#include <QPageSize>

namespace envelopia {

class ImagePrintCanvas : public QtPrintCanvas {
public:
    // Pages of `dpi` dots an inch. `layoutDpi` (0: the same) is the
    // resolution fonts are measured and lengths counted at: the printer's,
    // so text shrinks and is cut exactly where the print's does, and the
    // drawing is then scaled onto the picture.
    ImagePrintCanvas(const QPageSize &paper, int dpi, int layoutDpi = 0);
    ~ImagePrintCanvas() override;
    QString printerName() const override { return QStringLiteral("Preview"); }
    const QList<QImage> &pages() const { return m_pages; }

protected:
    QPagedPaintDevice &device() const override;
    void outputPage(const Draw &draw, bool firstOfJob) override;
    void finishJob() override {}
    void abandonJob() override { m_pages.clear(); }

private:
    QBuffer m_nowhere; // the measuring device's output, never written
    std::unique_ptr<QPdfWriter> m_measure;
    int m_dpi;
    int m_layoutDpi;
    QList<QImage> m_pages;
};

} // namespace envelopia
