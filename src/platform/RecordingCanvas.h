#pragma once
// A print canvas that draws nothing and keeps every call, with a simple
// font model: each character is half the font's height wide.
#include "platform/PrintCanvas.h"

#include <QList>

namespace envelopia {

struct CanvasCall {
    enum Kind { BeginDoc, EndDoc, AbortDoc, NewPage, MoveTo, LineTo, Rectangle, FillRect, SetFont, TextOut, StretchDraw, DrawDocument };
    Kind kind;
    QPoint point;
    QRect rect;
    QString text;
    CanvasFont font;      // the font in force
    QSize pictureSize;    // StretchDraw
    QImage picture;       // StretchDraw
    PageOrientation orientation = PageOrientation::Portrait; // in force
    std::shared_ptr<const QTextDocument> document = {}; // DrawDocument, with `rect` the part drawn
};

class RecordingCanvas : public PrintCanvas {
public:
    explicit RecordingCanvas(int dpi = 600, int printableWidth = 6300, QPoint offset = {75, 75});

    QString printerName() const override { return QStringLiteral("Recording printer"); }
    std::optional<QString> outputFile() const override { return file; }
    // Set, the canvas stands for "Print to File (PDF)" with this file.
    std::optional<QString> file;
    bool printing() const override { return m_printing; }
    PageOrientation orientation() const override { return m_orientation; }
    void setOrientation(PageOrientation orientation) override { m_orientation = orientation; }
    void setCopies(int copies) override { m_copies = copies; }
    void setTitle(const QString &title) override { m_title = title; }
    void beginDoc() override;
    void endDoc() override;
    void abortDoc() override;
    void newPage() override { record(CanvasCall::NewPage); }
    int paperSize() const override { return m_paperSize; }
    void setPaperSize(int code) override { m_paperSize = code; }

    int logPixelsX() const override { return m_dpi; }
    int logPixelsY() const override { return m_dpi; }
    int printableWidth() const override { return m_printableWidth; }
    QPoint printingOffset() const override { return m_offset; }

    void moveTo(QPoint point) override;
    void lineTo(QPoint point) override;
    void rectangle(const QRect &outline) override;
    void fillRect(const QRect &area, const QColor &color) override;
    void setFont(const CanvasFont &font) override;
    CanvasFont font() const override { return m_font; }
    void textOut(QPoint point, const QString &text) override;
    int textWidth(const QString &text) const override;
    std::optional<int> textWidthBound(const QString &text) const override
    {
        return m_boundSlack ? std::optional(textWidth(text) + *m_boundSlack) : std::nullopt;
    }
    CanvasTextMetrics textMetrics() const override;
    void stretchDraw(const QRect &target, const QImage &picture) override;
    void drawDocument(QPoint origin, const std::shared_ptr<const QTextDocument> &document,
                      const QRectF &source) override;

    // Test controls.
    void setPrinting(bool printing) { m_printing = printing; }
    void failNextBegin() { m_failBegin = true; }
    // A quick width bound this many dots wider than the text, as a canvas
    // that estimates widths gives it (none unless set).
    void setWidthBoundSlack(int dots) { m_boundSlack = dots; }

    QList<CanvasCall> calls;
    int copies() const { return m_copies; }
    QString title() const { return m_title; }
    int documentsEnded() const { return m_ended; }
    int documentsAborted() const { return m_aborted; }

    // The calls of one kind, in order.
    QList<CanvasCall> callsOf(CanvasCall::Kind kind) const;
    // The text drawn by each TextOut, in order.
    QStringList texts() const;

private:
    void record(CanvasCall::Kind kind, QPoint point = {}, QRect rect = {}, QString text = {});

    int m_dpi;
    std::optional<int> m_boundSlack;
    int m_printableWidth;
    QPoint m_offset;
    bool m_printing = false;
    bool m_failBegin = false;
    PageOrientation m_orientation = PageOrientation::Portrait;
    int m_copies = 1;
    int m_paperSize = 1;
    QString m_title;
    CanvasFont m_font{QStringLiteral("ARIAL"), 10};
    int m_ended = 0;
    int m_aborted = 0;
};

} // namespace envelopia
