/*
 * Records the drawing calls of a page as closures and replays them on a QPainter when the page
 * ends, into a PDF file or onto a printer. Drawing captures its coordinates, colours and fonts at
 * the moment of the call; newPage() and endDoc() pass the collected steps to the derived class's
 * outputPage(). Measuring asks device() directly, so it works before any painter is open. Each
 * derived class begins its painter at the first page put out and asks the device for a new page
 * before each later one. A printer job ends in finishJob(), while a PDF collects the pages of
 * several jobs until finish().
 */
#include "platform/QtPrintCanvas.h"

#include "common/FileError.h"
#include "common/FontSpec.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFontMetrics>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace envelopia {

// Colour and escapement have no place in a QFont; textOut() applies those two itself.
QFont QtPrintCanvas::qtFont(const CanvasFont &f)
{
    QFont font(f.name);
    // QFont does not accept a size of zero or less, so such sizes become 1.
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

// Nothing reaches the device here, so the title and copies may still be set until the first page
// is put out.
void QtPrintCanvas::beginDoc()
{
    if (m_printing)
        throw PrintError(QStringLiteral("A print job is already running on %1").arg(printerName()));
    m_steps.clear();
    m_pen = {};
    m_pagesOut = 0;
    m_printing = true;
}

void QtPrintCanvas::putOutPage()
{
    QList<Step> steps;
    // The steps leave m_steps before anything is drawn, so the next page starts empty even when
    // outputPage() throws.
    steps.swap(m_steps);
    const bool first = m_pagesOut == 0;
    // Counted before the output: if the very first page throws, abortDoc() still sees a started
    // job and abandons it.
    ++m_pagesOut;
    // A painter begun for a new job has its default font again, so the first text of a page must
    // set its own.
    m_painterFontSet = false;
    // The steps are captured by reference, so outputPage() has to run the drawing before it
    // returns and must not keep it.
    outputPage(
        [&steps](QPainter &painter) {
            for (const Step &step : steps)
                step(painter);
        },
        first);
}

// The page in progress is put out even when nothing was drawn: endDoc() straight after beginDoc()
// gives one blank page.
void QtPrintCanvas::endDoc()
{
    if (!m_printing)
        return;
    // Cleared first, so that a last page that throws does not leave the canvas refusing the next
    // beginDoc().
    m_printing = false;
    putOutPage();
    finishJob();
}

// Does not ask whether a job is running, so it can also clean up after an endDoc() that threw.
// With no page put out the device was never started and there is nothing to abandon.
void QtPrintCanvas::abortDoc()
{
    m_printing = false;
    m_steps.clear();
    if (m_pagesOut > 0)
        abandonJob();
    m_pagesOut = 0;
}

void QtPrintCanvas::newPage()
{
    if (!m_printing)
        throw PrintError(QStringLiteral("No print job is running on %1").arg(printerName()));
    putOutPage();
    // The pen returns to the origin as in beginDoc(); the current font carries over to the new
    // page.
    m_pen = {};
}

int QtPrintCanvas::paperSize() const
{
    switch (device().pageLayout().pageSize().id()) {
    case QPageSize::Letter: return 1;
    case QPageSize::Legal: return 5;
    case QPageSize::A4: return 9;
    default: return 0;
    }
}

// A code other than Legal or A4 sets Letter. A sheet outside these three sizes reads as 0 and
// cannot be restored from that code.
void QtPrintCanvas::setPaperSize(int code)
{
    const QPageSize::PageSizeId id = code == kLegalPaperCode ? QPageSize::Legal
                                     : code == kA4PaperCode  ? QPageSize::A4
                                                             : QPageSize::Letter;
    device().setPageSize(QPageSize(id));
}

int QtPrintCanvas::logPixelsX() const { return device().logicalDpiX(); }
int QtPrintCanvas::logPixelsY() const { return device().logicalDpiY(); }

// The page width less its margins, in device dots and with the orientation applied: upright Letter
// without margins at 600 dpi is 8.5 * 600 = 5100.
int QtPrintCanvas::printableWidth() const
{
    return device().pageLayout().paintRectPixels(logPixelsX()).width();
}

QPoint QtPrintCanvas::printingOffset() const
{
    return device().pageLayout().paintRectPixels(logPixelsX()).topLeft();
}

// Steps run after the caller has returned, so they must hold their values themselves and not refer
// to the caller's locals.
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
    // A 150th of an inch: 600 dpi gives 4 dots. Below 150 dpi the division gives 0, which is
    // raised to 1.
    const int width = qMax(1, logPixelsX() / 150);
    add([from, point, width](QPainter &p) {
        // Each step sets its own pen, since a text step before it may have left another colour.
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

// Finds the current font in a short list kept newest first, or makes it. With A, B, C in the list,
// asking for C leaves C, A, B. The reference is good only until the next call, which may shift the
// entries or drop the last.
QtPrintCanvas::FontInUse &QtPrintCanvas::fontInUse() const
{
    constexpr std::size_t kFontsKept = 4;
    const int dpi = device().logicalDpiY();
    const auto known = std::find_if(m_fontsInUse.begin(), m_fontsInUse.end(),
                                    [&](const FontInUse &f) { return f.font == m_font && f.dpi == dpi; });
    if (known != m_fontsInUse.end()) {
        std::rotate(m_fontsInUse.begin(), known, known + 1);
        return m_fontsInUse.front();
    }
    const QFont font = qtFont(m_font);
    FontInUse use{m_font, dpi, font, QFontMetrics(font, &device()), {}};
    // Negative means not measured yet; 0 would not do, as it can be a real advance.
    use.advances.fill(-1);
    m_fontsInUse.insert(m_fontsInUse.begin(), std::move(use));
    if (m_fontsInUse.size() > kFontsKept)
        m_fontsInUse.pop_back();
    return m_fontsInUse.front();
}

void QtPrintCanvas::usePainterFont(QPainter &painter, const QFont &font)
{
    // isCopyOf() compares shared data, not attributes. Texts using the same cache entry match; an
    // equal font built anew does not and is merely set again.
    if (m_painterFontSet && m_painterFont.isCopyOf(font))
        return;
    painter.setFont(font);
    m_painterFont = font;
    m_painterFontSet = true;
}

// The point is the top left corner of the text, while drawText() wants the baseline, hence the
// added ascent.
void QtPrintCanvas::textOut(QPoint point, const QString &text)
{
    const FontInUse &use = fontInUse();
    const QFont font = use.qtFont;
    const QColor color = m_font.color;
    const int escapement = m_font.escapement;
    const int ascent = use.metrics.ascent();
    add([this, point, text, font, color, escapement, ascent](QPainter &p) {
        // Set before save(), so that restore() does not undo the font that m_painterFont
        // remembers.
        usePainterFont(p, font);
        p.setPen(color);
        if (escapement == 0) {
            p.drawText(point + QPoint(0, ascent), text);
            return;
        }
        p.save();
        p.translate(point);
        // Escapement is in tenths of a degree counter-clockwise and QPainter turns clockwise: 900
        // becomes rotate(-90), text running upwards. The ascent is added after the turn, so it is
        // measured across the turned line.
        p.rotate(-escapement / 10.0);
        p.drawText(QPoint(0, ascent), text);
        p.restore();
    });
}

int QtPrintCanvas::textWidth(const QString &text) const
{
    return fontInUse().metrics.horizontalAdvance(text);
}

std::optional<int> QtPrintCanvas::textWidthBound(const QString &text) const
{
    // The letters' own advances added up, and a tenth of the line height
    // for each letter besides: kerning and ligatures move a line's letters
    // by far less. Measuring shapes the whole line, which costs as much as
    // drawing it. Tabs, controls and letters beyond Western European have
    // no bound: they are measured.
    FontInUse &use = fontInUse();
    double sum = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // This also keeps the index into the 256 advances in range.
        if (u < 0x20 || (u >= 0x7F && u < 0xA0) || u > 0xFF)
            return std::nullopt;
        float &advance = use.advances[u];
        if (advance < 0)
            advance = float(QFontMetricsF(use.qtFont, &device()).horizontalAdvance(c));
        sum += advance;
    }
    const double slack = 0.1 * use.metrics.height() * double(text.size());
    return int(std::ceil(sum + slack)) + 1;
}

CanvasTextMetrics QtPrintCanvas::textMetrics() const
{
    const QFontMetrics &metrics = fontInUse().metrics;
    return {metrics.height(), metrics.leading()};
}

void QtPrintCanvas::stretchDraw(const QRect &target, const QImage &picture)
{
    // QImage shares its pixels until one side changes them, so the captured copy is cheap and
    // keeps the picture as it was at the call.
    add([target, picture](QPainter &p) { p.drawImage(target, picture); });
}

void QtPrintCanvas::drawDocument(QPoint origin, const std::shared_ptr<const QTextDocument> &document,
                                 const QRectF &source)
{
    // The shared pointer keeps the document alive until the page is put out, but its content is
    // not copied: a change before then would be printed.
    add([origin, document, source](QPainter &p) {
        p.save();
        // Brings the top left of the source part to the origin: with the origin at y 300 and the
        // source starting at 1000, everything moves up by 700.
        p.translate(QPointF(origin) - source.topLeft());
        QAbstractTextDocumentLayout::PaintContext context;
        // The layout draws every line that touches the clip, so the line
        // starting at the page's foot (the next page's first) and the one
        // ending at its head would be drawn too, cut off by the painter's
        // clip but still in the file: half a unit in at each edge leaves
        // them out.
        context.clip = source.adjusted(0, 0.5, 0, -0.5);
        // The default palette follows the desktop's theme, whose text colour may be light.
        context.palette.setColor(QPalette::Text, Qt::black);
        p.setClipRect(source);
        document->documentLayout()->draw(&p, context);
        p.restore();
    });
}

QString pdfTargetProblem(const QString &path)
{
    if (const std::optional<QString> kind = unreplaceableKind(path))
        return QStringLiteral("%1 is %2, not a file a PDF can be written to").arg(path, *kind);
    return QString();
}

PdfPrintCanvas::PdfPrintCanvas(const QString &fileName, int dpi, QPageLayout::Unit marginUnit, QMarginsF margins)
    : m_file(std::make_unique<AtomicFileWriter>(fileName, true)), m_fileName(fileName)
{
    // A folder that cannot take the file, or a target that is no regular
    // file, shows at the first page.
    m_openProblem = pdfTargetProblem(fileName);
    // A failure is remembered, not thrown, so the canvas can still be measured with; outputPage()
    // throws it.
    if (m_openProblem.isEmpty()) {
        if (const AtomicWrite opened = m_file->open(); !opened)
            m_openProblem = QStringLiteral("Cannot write %1: %2").arg(fileName, opened.error);
    }
    // The writer writes into a device owned by m_file and so must be destroyed before it, as the
    // order of the members ensures.
    m_writer = std::make_unique<QPdfWriter>(m_file->device());
    m_writer->setResolution(dpi);
    m_writer->setCreator(QStringLiteral("Envelopia"));
    m_writer->setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, margins, marginUnit));
}

PdfPrintCanvas::~PdfPrintCanvas()
{
    // The result is lost here; a caller who needs to know whether the file was written calls
    // finish() first.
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

// The first-of-job flag is ignored: the painter stays active between jobs, so a second job
// continues with a new page in the same file, under the first job's title.
void PdfPrintCanvas::outputPage(const Draw &draw, bool)
{
    if (!m_painter.isActive()) {
        m_writer->setTitle(title());
        if (!m_openProblem.isEmpty())
            throw PrintError(m_openProblem);
        if (!m_painter.begin(m_writer.get()))
            throw PrintError(QStringLiteral("Cannot write %1: %2").arg(m_fileName, m_file->failure()));
    } else if (!m_writer->newPage()) {
        throw PrintError(QStringLiteral("Cannot add a page to %1").arg(m_fileName));
    }
    draw(m_painter);
    // Counted only once drawn, so a target that could not be opened still has no pages when
    // finish() looks.
    ++m_pages;
}

// Only the first call does the work; later ones, the destructor's among them, repeat its result.
bool PdfPrintCanvas::finish()
{
    if (m_finished)
        return m_written;
    m_finished = true;
    // Ending the painter completes the PDF, so it has to come before the commit.
    const bool ended = !m_painter.isActive() || m_painter.end();
    if (m_pages == 0 || m_abandoned || !ended) {
        // Nothing to keep: the target is left as it was.
        if (!ended)
            m_error = m_file->failure().isEmpty() ? QStringLiteral("the PDF could not be finished") : m_file->failure();
        m_file->cancel();
        // A canvas that never got a page counts as success without a file, an abandoned one as
        // failure.
        m_written = m_pages == 0 && !m_abandoned;
        return m_written;
    }
    // The writer's last pieces wait in the device's buffer: commit() flushes
    // and syncs them and says the system's reason when they do not fit.
    const AtomicWrite committed = m_file->commit();
    m_written = bool(committed);
    if (!m_written)
        m_error = committed.error;
    return m_written;
}

PrinterPrintCanvas::PrinterPrintCanvas(const QString &printerName) : m_requestedName(printerName) {}

QPrinter &PrinterPrintCanvas::printer() const
{
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (!m_requestedName.isEmpty())
            m_printer->setPrinterName(m_requestedName);
        // m_printer is already set and the callback already taken out, so the callback may call
        // printer() itself without starting over. A callback given after this point is not run.
        if (const auto setUp = std::exchange(m_whenMade, {}))
            setUp();
    }
    return *m_printer;
}

PrinterPrintCanvas::~PrinterPrintCanvas() = default;

QString PrinterPrintCanvas::startProblem() const
{
    // QPrinter falls back to PDF output when it has no valid printer. A file name tells a chosen
    // PDF file from that fallback.
    if (printer().outputFormat() == QPrinter::PdfFormat) {
        if (!printer().outputFileName().isEmpty())
            return QString();
        // Qt forgets a name it does not know: the one asked for says which.
        if (!m_requestedName.isEmpty() && QPrinterInfo::printerInfo(m_requestedName).isNull())
            return QStringLiteral("There is no printer named %1").arg(m_requestedName);
        return QPrinterInfo::availablePrinterNames().isEmpty()
                   ? QStringLiteral("No printer is installed. Choose \"Print to File (PDF)\" in the print dialog to "
                                    "make a PDF file instead.")
                   : QStringLiteral("No printer is chosen. Choose one, or \"Print to File (PDF)\", in the print "
                                    "dialog.");
    }
    if (QPrinterInfo::printerInfo(printer().printerName()).isNull())
        return QStringLiteral("There is no printer named %1").arg(printer().printerName());
    return QString();
}

// An empty string, unlike no value, means PDF output with no file name, which startProblem()
// refuses.
std::optional<QString> PrinterPrintCanvas::outputFile() const
{
    if (printer().outputFormat() != QPrinter::PdfFormat)
        return std::nullopt;
    return printer().outputFileName();
}

QString PrinterPrintCanvas::printerName() const
{
    return printer().printerName();
}

QPagedPaintDevice &PrinterPrintCanvas::device() const
{
    return printer();
}

void PrinterPrintCanvas::outputPage(const Draw &draw, bool firstOfJob)
{
    if (firstOfJob) {
        // A printer that cannot start a job is refused before the painter
        // tries: a failed start leaves Qt's printer busy for good, and every
        // later job (a PDF file chosen in the print dialog too) would fail.
        if (const QString problem = startProblem(); !problem.isEmpty())
            throw PrintError(problem);
        // Name and copies belong to the job and must be set before begin() starts it.
        printer().setDocName(title());
        printer().setCopyCount(copies());
        printer().setCollateCopies(true);
        if (!m_painter.begin(&printer()))
            throw PrintError(QStringLiteral("Cannot print on %1").arg(printerName()));
    } else if (!printer().newPage()) {
        throw PrintError(QStringLiteral("Cannot add a page on %1").arg(printerName()));
    }
    draw(m_painter);
}

// An inactive painter means there is nothing to close, which is not an error.
void PrinterPrintCanvas::finishJob()
{
    if (m_painter.isActive() && !m_painter.end())
        throw PrintError(QStringLiteral("The print job on %1 failed").arg(printerName()));
}

void PrinterPrintCanvas::abandonJob()
{
    // Aborted before the painter ends, since end() on its own would complete the job and let it
    // print.
    printer().abort();
    if (m_painter.isActive())
        m_painter.end();
}

} // namespace envelopia
