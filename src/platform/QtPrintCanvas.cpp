#include "platform/QtPrintCanvas.h"

#include "common/FontSpec.h"

#include <QFile>
#include <QFontMetrics>
#include <QPdfWriter>
#include <QPrinter>

namespace envelopia {

QFont QtPrintCanvas::qtFont(const CanvasFont &f)
{
    QFont font(f.name);
    font.setPointSize(qMax(1, f.pointSize));
    font.setBold(f.style & TFontSpec::Bold);
    font.setItalic(f.style & TFontSpec::Italic);
    font.setUnderline(f.style & TFontSpec::Underline);
    font.setStrikeOut(f.style & TFontSpec::StrikeOut);
    return font;
}

void QtPrintCanvas::setOrientation(PageOrientation orientation)
{
    m_orientation = orientation;
    device().setPageOrientation(orientation == PageOrientation::Landscape ? QPageLayout::Landscape
                                                                          : QPageLayout::Portrait);
}

void QtPrintCanvas::beginDoc()
{
    if (m_printing)
        throw PrintError(QStringLiteral("A print job is already running on %1").arg(printerName()));
    m_steps.clear();
    m_pen = {};
    m_printing = true;
}

void QtPrintCanvas::endDoc()
{
    if (!m_printing)
        return;
    m_printing = false;
    QList<Step> steps;
    steps.swap(m_steps);
    outputJob([&steps](QPainter &painter) {
        for (const Step &step : steps)
            step(painter);
    });
}

void QtPrintCanvas::abortDoc()
{
    m_printing = false;
    m_steps.clear();
}

void QtPrintCanvas::newPage()
{
    // One envelope is one page; a second page of a job is not used.
    throw PrintError(QStringLiteral("Only one page per print job is supported"));
}

int QtPrintCanvas::logPixelsX() const { return device().logicalDpiX(); }
int QtPrintCanvas::logPixelsY() const { return device().logicalDpiY(); }

int QtPrintCanvas::printableWidth() const
{
    return device().pageLayout().paintRectPixels(logPixelsX()).width();
}

QPoint QtPrintCanvas::printingOffset() const
{
    return device().pageLayout().paintRectPixels(logPixelsX()).topLeft();
}

void QtPrintCanvas::add(Step step)
{
    m_steps.append(std::move(step));
}

void QtPrintCanvas::moveTo(QPoint point)
{
    m_pen = point;
}

void QtPrintCanvas::lineTo(QPoint point)
{
    const QPoint from = m_pen;
    const int width = qMax(1, logPixelsX() / 150);
    add([from, point, width](QPainter &p) {
        p.setPen(QPen(Qt::black, width));
        p.drawLine(from, point);
    });
    m_pen = point;
}

void QtPrintCanvas::rectangle(const QRect &outline)
{
    const int width = qMax(1, logPixelsX() / 150);
    add([outline, width](QPainter &p) {
        p.setPen(QPen(Qt::black, width));
        p.setBrush(Qt::NoBrush);
        p.drawRect(outline);
    });
}

void QtPrintCanvas::fillRect(const QRect &area, const QColor &color)
{
    add([area, color](QPainter &p) { p.fillRect(area, color); });
}

void QtPrintCanvas::setFont(const CanvasFont &font)
{
    m_font = font;
}

void QtPrintCanvas::textOut(QPoint point, const QString &text)
{
    const CanvasFont font = m_font;
    add([point, text, font](QPainter &p) {
        p.setFont(qtFont(font));
        p.setPen(font.color);
        const int ascent = p.fontMetrics().ascent();
        p.save();
        p.translate(point);
        p.rotate(-font.escapement / 10.0);
        p.drawText(QPoint(0, ascent), text);
        p.restore();
    });
}

int QtPrintCanvas::textWidth(const QString &text) const
{
    return QFontMetrics(qtFont(m_font), &device()).horizontalAdvance(text);
}

CanvasTextMetrics QtPrintCanvas::textMetrics() const
{
    const QFontMetrics metrics(qtFont(m_font), &device());
    return {metrics.height(), metrics.leading()};
}

void QtPrintCanvas::stretchDraw(const QRect &target, const QImage &picture)
{
    add([target, picture](QPainter &p) { p.drawImage(target, picture); });
}

PdfPrintCanvas::PdfPrintCanvas(const QString &fileName, int dpi, QPageLayout::Unit marginUnit, QMarginsF margins)
    : m_writer(std::make_unique<QPdfWriter>(fileName)), m_fileName(fileName)
{
    m_writer->setResolution(dpi);
    m_writer->setCreator(QStringLiteral("Envelopia"));
    m_writer->setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, margins, marginUnit));
}

PdfPrintCanvas::~PdfPrintCanvas()
{
    finish();
}

QString PdfPrintCanvas::printerName() const
{
    return m_fileName;
}

QPagedPaintDevice &PdfPrintCanvas::device() const
{
    return *m_writer;
}

void PdfPrintCanvas::outputJob(const std::function<void(QPainter &)> &draw)
{
    if (!m_painter.isActive()) {
        m_writer->setTitle(title());
        if (!m_painter.begin(m_writer.get()))
            throw PrintError(QStringLiteral("Cannot write %1").arg(m_fileName));
    } else if (!m_writer->newPage()) {
        throw PrintError(QStringLiteral("Cannot add a page to %1").arg(m_fileName));
    }
    draw(m_painter);
    ++m_pages;
}

bool PdfPrintCanvas::finish()
{
    if (!m_painter.isActive())
        return m_pages == 0 || QFile::exists(m_fileName);
    return m_painter.end();
}

PrinterPrintCanvas::PrinterPrintCanvas(const QString &printerName)
    : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    if (!printerName.isEmpty())
        m_printer->setPrinterName(printerName);
}

PrinterPrintCanvas::~PrinterPrintCanvas() = default;

QString PrinterPrintCanvas::printerName() const
{
    return m_printer->printerName();
}

QPagedPaintDevice &PrinterPrintCanvas::device() const
{
    return *m_printer;
}

void PrinterPrintCanvas::outputJob(const std::function<void(QPainter &)> &draw)
{
    m_printer->setDocName(title());
    m_printer->setCopyCount(copies());
    QPainter painter;
    if (!painter.begin(m_printer.get()))
        throw PrintError(QStringLiteral("Cannot print on %1").arg(printerName()));
    draw(painter);
    if (!painter.end())
        throw PrintError(QStringLiteral("The print job on %1 failed").arg(printerName()));
}

} // namespace envelopia
