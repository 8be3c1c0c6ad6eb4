/*
 * Stands in for a printer by appending calls to a list, each entry holding the font in force at
 * that moment. Drawing and job calls go mostly through record(), while pictures and documents
 * build their own entries to carry extra data. Text is measured by arithmetic on the point size
 * and resolution, so results do not depend on installed fonts. callsOf() and texts() read the list
 * back in call order.
 */
#include "platform/RecordingCanvas.h"

namespace envelopia {

RecordingCanvas::RecordingCanvas(int dpi, int printableWidth, QPoint offset)
    : m_dpi(dpi), m_printableWidth(printableWidth), m_offset(offset)
{
}

void RecordingCanvas::record(CanvasCall::Kind kind, QPoint point, QRect rect, QString text)
{
    calls.append(CanvasCall{kind, point, rect, std::move(text), m_font, {}, {}, m_orientation});
}

void RecordingCanvas::beginDoc()
{
    if (m_failBegin) {
        // The refusal works once: the flag clears before the throw, nothing is recorded, and the
        // next beginDoc() succeeds.
        m_failBegin = false;
        throw PrintError(QStringLiteral("The recording printer refused the job"));
    }
    m_printing = true;
    record(CanvasCall::BeginDoc);
}

void RecordingCanvas::endDoc()
{
    m_printing = false;
    ++m_ended;
    record(CanvasCall::EndDoc);
}

void RecordingCanvas::abortDoc()
{
    m_printing = false;
    ++m_aborted;
    record(CanvasCall::AbortDoc);
}

void RecordingCanvas::moveTo(QPoint point) { record(CanvasCall::MoveTo, point); }
void RecordingCanvas::lineTo(QPoint point) { record(CanvasCall::LineTo, point); }
void RecordingCanvas::rectangle(const QRect &outline) { record(CanvasCall::Rectangle, {}, outline); }

void RecordingCanvas::fillRect(const QRect &area, const QColor &color)
{
    // The colour is kept in the text field as "#rrggbb", without its alpha.
    record(CanvasCall::FillRect, {}, area, color.name());
}

void RecordingCanvas::setFont(const CanvasFont &font)
{
    // Stored before recording, so the SetFont entry already carries the new font.
    m_font = font;
    record(CanvasCall::SetFont, {}, {}, font.name);
}

void RecordingCanvas::textOut(QPoint point, const QString &text) { record(CanvasCall::TextOut, point, {}, text); }

int RecordingCanvas::textWidth(const QString &text) const
{
    // At 10 points and 600 dpi the height is 83, so five characters measure 5 * 83 / 2 = 207;
    // halving last loses less to rounding.
    return int(text.size()) * textMetrics().height / 2;
}

CanvasTextMetrics RecordingCanvas::textMetrics() const
{
    // A point is 1/72 inch; the leading is a tenth of the height.
    const int height = m_font.pointSize * m_dpi / 72;
    return {height, height / 10};
}

void RecordingCanvas::stretchDraw(const QRect &target, const QImage &picture)
{
    CanvasCall call{CanvasCall::StretchDraw, {}, target, {}, m_font, picture.size(), picture};
    calls.append(call);
}

void RecordingCanvas::drawDocument(QPoint origin, const std::shared_ptr<const QTextDocument> &document,
                                   const QRectF &source)
{
    // toAlignedRect() rounds outwards: a part from y 10.2 to 30.7 is recorded as 10 to 31.
    CanvasCall call{CanvasCall::DrawDocument, origin, source.toAlignedRect(), {}, m_font, {}, {}};
    call.document = document;
    calls.append(call);
}

QList<CanvasCall> RecordingCanvas::callsOf(CanvasCall::Kind kind) const
{
    QList<CanvasCall> out;
    for (const CanvasCall &c : calls) {
        if (c.kind == kind)
            out.append(c);
    }
    return out;
}

QStringList RecordingCanvas::texts() const
{
    QStringList out;
    for (const CanvasCall &c : callsOf(CanvasCall::TextOut))
        out << c.text;
    return out;
}

} // namespace envelopia
