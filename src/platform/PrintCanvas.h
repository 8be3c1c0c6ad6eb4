#pragma once
// Every printer operation the program uses, in printer device units with
// the origin at the top-left corner of the printable area. One
// implementation draws with QPainter (real printers through CUPS, PDF
// files); another records every call for tests.
#include "common/FileError.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QString>
#include <memory>
#include <optional>

class QTextDocument;

namespace envelopia {

enum class PageOrientation { Portrait, Landscape };

struct CanvasFont {
    QString name;
    int pointSize = 10;
    quint8 style = 0;      // TFontSpec style bits
    QColor color = Qt::black;
    int escapement = 0;    // tenths of a degree; 1800 draws upside down

    bool operator==(const CanvasFont &) const = default;
};

struct CanvasTextMetrics {
    int height = 0;           // ascent + descent
    int externalLeading = 0;  // extra space the font asks for between lines
};

// A printer that failed: cannot start a job, lost its output.
class PrintError : public MessageError {
public:
    using MessageError::MessageError;
};

// The printer paper-size codes of the program's files and settings.
inline constexpr int kLetterPaperCode = 1;
inline constexpr int kLegalPaperCode = 5;
inline constexpr int kA4PaperCode = 9;

class PrintCanvas {
public:
    virtual ~PrintCanvas() = default;

    virtual QString printerName() const = 0;
    // The PDF file a job goes to when the canvas prints to a file (empty
    // while none is chosen); nothing when it prints on a printer.
    virtual std::optional<QString> outputFile() const { return std::nullopt; }
    // True between beginDoc and endDoc/abortDoc.
    virtual bool printing() const = 0;
    virtual PageOrientation orientation() const = 0;
    virtual void setOrientation(PageOrientation orientation) = 0;
    virtual void setCopies(int copies) = 0;
    virtual void setTitle(const QString &title) = 0;
    // Throws PrintError when the job cannot start.
    virtual void beginDoc() = 0;
    virtual void endDoc() = 0;
    // Ends the job without output.
    virtual void abortDoc() = 0;
    // Ends the page and starts the next one of the same job.
    virtual void newPage() = 0;
    // The paper by its printer paper-size code: 1 Letter, 5 Legal, 9 A4 (0:
    // any other paper). Setting it takes effect from the next page.
    virtual int paperSize() const = 0;
    virtual void setPaperSize(int code) = 0;

    virtual int logPixelsX() const = 0;
    virtual int logPixelsY() const = 0;
    // Width of the printable area (the driver's HORZRES).
    virtual int printableWidth() const = 0;
    // The printable area's offset from the paper's top-left corner.
    virtual QPoint printingOffset() const = 0;

    virtual void moveTo(QPoint point) = 0;
    virtual void lineTo(QPoint point) = 0;
    virtual void rectangle(const QRect &outline) = 0;
    virtual void fillRect(const QRect &area, const QColor &color) = 0;
    virtual void setFont(const CanvasFont &font) = 0;
    virtual CanvasFont font() const = 0;
    // The text's top-left corner is at `point`; with an escapement of 1800
    // the text runs leftwards, upside down, from it.
    virtual void textOut(QPoint point, const QString &text) = 0;
    virtual int textWidth(const QString &text) const = 0;
    // A width the text in the current font never exceeds, for the checks
    // that only ask whether a line fits: a canvas with a quicker answer than
    // measuring gives it (a little wider than the text); none when it would
    // have to measure, so the caller measures once.
    virtual std::optional<int> textWidthBound(const QString &) const { return std::nullopt; }
    virtual CanvasTextMetrics textMetrics() const = 0;
    virtual void stretchDraw(const QRect &target, const QImage &picture) = 0;
    // Draws the part `source` of a rich-text document with its top-left
    // corner at `origin`. The document is laid out for the canvas's
    // resolution (its layout's paint device has the canvas's dots per inch)
    // and is kept until the page is out.
    virtual void drawDocument(QPoint origin, const std::shared_ptr<const QTextDocument> &document,
                              const QRectF &source) = 0;
};

} // namespace envelopia
