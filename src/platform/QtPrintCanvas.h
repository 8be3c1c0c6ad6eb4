#pragma once
// Print canvases that draw with QPainter: on a real printer through CUPS
// (QPrinter) or into a PDF file (QPdfWriter). A page's drawing is kept until
// the page ends and is then put out, so memory does not grow with the pages
// of a long job; an abandoned job leaves no trace (the printer job is
// aborted, the PDF file is not written).
#include "common/AtomicFile.h"
#include "platform/PrintCanvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QList>
#include <QPageLayout>
#include <QPainter>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPdfWriter;
class QPrinter;

namespace envelopia {

class QtPrintCanvas : public PrintCanvas {
public:
    bool printing() const override { return m_printing; }
    PageOrientation orientation() const override { return m_orientation; }
    void setOrientation(PageOrientation orientation) override;
    void setCopies(int copies) override { m_copies = copies; }
    void setTitle(const QString &title) override { m_title = title; }
    void beginDoc() override;
    void endDoc() override;
    void abortDoc() override;
    void newPage() override;
    int paperSize() const override;
    void setPaperSize(int code) override;

    int logPixelsX() const override;
    int logPixelsY() const override;
    int printableWidth() const override;
    QPoint printingOffset() const override;

    void moveTo(QPoint point) override;
    void lineTo(QPoint point) override;
    void rectangle(const QRect &outline) override;
    void fillRect(const QRect &area, const QColor &color) override;
    void setFont(const CanvasFont &font) override;
    CanvasFont font() const override { return m_font; }
    void textOut(QPoint point, const QString &text) override;
    int textWidth(const QString &text) const override;
    std::optional<int> textWidthBound(const QString &text) const override;
    CanvasTextMetrics textMetrics() const override;
    void stretchDraw(const QRect &target, const QImage &picture) override;
    void drawDocument(QPoint origin, const std::shared_ptr<const QTextDocument> &document,
                      const QRectF &source) override;

    // The font the canvas draws for a font description.
    static QFont qtFont(const CanvasFont &font);

protected:
    using Draw = std::function<void(QPainter &)>;
    virtual QPagedPaintDevice &device() const = 0;
    // Puts one finished page out; `draw` runs with the painter on a fresh
    // page. The first page of a job starts the job.
    virtual void outputPage(const Draw &draw, bool firstOfJob) = 0;
    // The last page is out.
    virtual void finishJob() = 0;
    // A job that has put pages out is given up.
    virtual void abandonJob() = 0;
    int copies() const { return m_copies; }
    const QString &title() const { return m_title; }

private:
    using Step = Draw;
    void add(Step step);
    void putOutPage();
    // The current font as the toolkit draws and measures it, made once per
    // font: a label job sets the same few fonts for every label (return
    // address, address, bar-code digits), and building a font and its
    // metrics anew for each line costs more than drawing it.
    struct FontInUse {
        CanvasFont font;
        int dpi = 0; // metrics are the device's: a new resolution measures anew
        QFont qtFont;
        QFontMetrics metrics;
        // The advances of the Western European letters, looked up as they
        // are first met (negative: not yet), for the width bound.
        std::array<float, 256> advances;
    };
    FontInUse &fontInUse() const;
    // Sets the text's font on the painter unless the text before it had the
    // same one (a font set again rewrites the page's text state).
    void usePainterFont(QPainter &painter, const QFont &font);

    bool m_printing = false;
    PageOrientation m_orientation = PageOrientation::Portrait;
    int m_copies = 1;
    QString m_title;
    CanvasFont m_font{QStringLiteral("ARIAL"), 10};
    QPoint m_pen;
    QList<Step> m_steps; // the page being drawn
    mutable std::vector<FontInUse> m_fontsInUse; // the last few, newest first
    QFont m_painterFont; // what the last text of the page being put out set
    bool m_painterFontSet = false;
    int m_pagesOut = 0;  // pages of the running job already put out
};

// Why a PDF cannot be written at `path`: it names a folder, a device, a pipe
// or a socket (which a finished PDF, renamed over it, would replace). Empty
// for a regular file or a name not yet taken.
QString pdfTargetProblem(const QString &path);

// Every job's pages go into one PDF file, written to a temporary file in the
// target folder and renamed over the target when finish() is called or the
// canvas is destroyed. A job given up after its first pages were put out
// leaves no file. Pages are US Letter unless told.
class PdfPrintCanvas : public QtPrintCanvas {
public:
    explicit PdfPrintCanvas(const QString &fileName, int dpi = 600, QPageLayout::Unit marginUnit = QPageLayout::Inch,
                            QMarginsF margins = {});
    ~PdfPrintCanvas() override;
    QString printerName() const override;
    std::optional<QString> outputFile() const override { return m_fileName; }
    // Closes the file; false when it could not be written (the target is
    // then left as it was, and error() says why).
    bool finish();
    QString error() const { return m_error; }
    int pages() const { return m_pages; }

protected:
    QPagedPaintDevice &device() const override;
    void outputPage(const Draw &draw, bool firstOfJob) override;
    void finishJob() override {}
    void abandonJob() override { m_abandoned = true; }

private:

    std::unique_ptr<AtomicFileWriter> m_file;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    QString m_fileName;
    int m_pages = 0;
    bool m_abandoned = false;
    bool m_finished = false;
    bool m_written = false;
    QString m_error;
    QString m_openProblem; // why the target cannot be written, known before the first page
};

// A printer known to CUPS; an empty name is the system's default printer.
class PrinterPrintCanvas : public QtPrintCanvas {
public:
    explicit PrinterPrintCanvas(const QString &printerName = {});
    ~PrinterPrintCanvas() override;
    QString printerName() const override;
    // The file of "Print to File (PDF)" when the print dialog chose it, or
    // when no printer is installed.
    std::optional<QString> outputFile() const override;
    // Made at its first use: finding the system's printers asks CUPS,
    // which a window can show itself without.
    QPrinter &printer() const;
    bool printerMade() const { return bool(m_printer); }
    // Runs once, right after the printer is made and before it is used.
    void whenPrinterMade(std::function<void()> setUp) { m_whenMade = std::move(setUp); }
    // Why a job cannot start on the printer as it is set; empty when it can.
    QString startProblem() const;

protected:
    QPagedPaintDevice &device() const override;
    void outputPage(const Draw &draw, bool firstOfJob) override;
    void finishJob() override;
    void abandonJob() override;

private:
    mutable std::unique_ptr<QPrinter> m_printer;
    mutable std::function<void()> m_whenMade;
    QString m_requestedName;
    QPainter m_painter;
};

} // namespace envelopia
