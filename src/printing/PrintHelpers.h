#pragma once
// Printing helpers shared by envelopes, labels and address lists: inch
// positions turned into device units, fonts with their line height, text
// placed upright or turned by 180 degrees inside an envelope.
#include "common/FontSpec.h"
#include "core/FileHelpers.h"
#include "platform/PrintCanvas.h"

#include <QImage>
#include <QRectF>

namespace envelopia {

class Dialogs;

class PrinterHelper {
public:
    explicit PrinterHelper(PrintCanvas &canvas) : m_canvas(canvas) {}
    PrintCanvas &canvas() { return m_canvas; }

    int toDevice(double inches) const;
    float toInches(int units) const;

    // Right after a document begins: pen to the corner, font set afresh so
    // it is measured against the printer's resolution.
    void PreparePrinterCanvas();
    void SetPrinterFont(const QString &name, int size, quint8 style, qint32 windowsColor = 0);
    void SetPrinterFont(const TFontSpec &font) { SetPrinterFont(font.Name, font.Size, font.Style, font.Color); }
    // Height of one line of the font last set, and its external leading, in inches.
    double lineHeight() const { return m_lineHeight; }
    double externalLeading() const { return m_externalLeading; }

    int CenteredX(const QString &text) const;
    void PrinterLine(double x1, double y1, double x2, double y2);
    void PrinterRect(double left, double top, double right, double bottom);
    void TextOutAt(const QString &text, double x, double y);
    void StretchDrawBitmap(const QImage &bitmap, int x, int y, int width, int height);
    // One text item at (x, y) inside the envelope whose top-left corner is
    // at `envelope`'s top-left; turned, it is drawn as the 180-degree image
    // of that placement about the envelope's centre.
    void PlaceText(const QString &text, bool rotate, const QRectF &envelope, double x, double y);

private:
    PrintCanvas &m_canvas;
    double m_lineHeight = 0;
    double m_externalLeading = 0;
};

// A Windows colour value (0x00BBGGRR) as a colour.
QColor windowsColor(qint32 value);

// The source turned about its centre by `angle` degrees into a picture of
// `size`, pixel by pixel; `pump` runs after each column of the sweep.
QImage RotateBitmap(const QImage &source, QSize size, double angle, const PumpEvents &pump = {});

// "Use <printer>?" with OK and Cancel.
bool ConfirmPrinter(Dialogs &dialogs, const QString &printerName);

// Before a job of the windows: the print dialog when `confirm` asks for it,
// or when the canvas prints to a file and none is chosen yet this session
// (the dialog itself asks before it replaces a file); a file chosen before
// that exists by now is replaced only when the user says so. False: the
// job does not start.
bool readyToPrint(Dialogs &dialogs, PrintCanvas &canvas, bool confirm);

// A length for a warning before printing: "4.125 in" or "104.8 mm"
// (`unitMode` 0 inches, 1 millimetres).
QString lengthWithUnit(double inches, int unitMode);

// The problems found before a print, one paragraph each, and `question`
// ("Print it anyway?") with Yes and No under `heading`; true: print.
bool printAnyway(Dialogs &dialogs, const QString &heading, const QStringList &problems, const QString &question);

// What a finished job did, for the status line: "Printed 2 envelopes on
// Office-Laser" or "Saved /home/ann/envelope.pdf". `items` are the
// singular and the plural ("envelope", "envelopes").
QString printedSummary(int count, const std::pair<QString, QString> &items, const PrintCanvas &canvas);

} // namespace envelopia
