/*
 * Helps print jobs draw in inches on a canvas that counts device units, turns bitmaps, and asks
 * the questions that precede a job. PrinterHelper converts positions by the canvas's resolution
 * and hands them on; the font set last stays on the canvas and decides the measured widths and
 * line height. The free functions keep no state: they get their answers through the Dialogs passed
 * in.
 */
#include "printing/PrintHelpers.h"

#include "common/Units.h"
#include "platform/Dialogs.h"

#include <QFileInfo>

#include <cmath>

namespace envelopia {

// Red is in the lowest byte, then green, then blue: 0x0000FF gives red and 0xFF0000 gives blue.
// The top byte is ignored.
QColor windowsColor(qint32 value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int PrinterHelper::toDevice(double inches) const
{
    return InchesToDevice(inches, m_canvas.logPixelsX());
}

float PrinterHelper::toInches(int units) const
{
    return DeviceToInches(units, m_canvas.logPixelsX());
}

void PrinterHelper::PreparePrinterCanvas()
{
    m_canvas.moveTo(QPoint(0, 0));
    m_canvas.setFont(m_canvas.font());
}

void PrinterHelper::SetPrinterFont(const QString &name, int size, quint8 style, qint32 color)
{
    m_canvas.setFont(CanvasFont{name, size, style, windowsColor(color), 0});
    // Measured after setFont, since the metrics belong to the font now on the canvas. The line
    // height includes the external leading.
    const CanvasTextMetrics metrics = m_canvas.textMetrics();
    m_lineHeight = toInches(metrics.height + metrics.externalLeading);
    m_externalLeading = toInches(metrics.externalLeading);
}

// In device units, unlike the inch positions of the text and line methods; negative when the text
// is wider than the page.
int PrinterHelper::CenteredX(const QString &text) const
{
    return (m_canvas.printableWidth() - m_canvas.textWidth(text)) / 2;
}

void PrinterHelper::PrinterLine(double x1, double y1, double x2, double y2)
{
    m_canvas.moveTo(QPoint(toDevice(x1), toDevice(y1)));
    m_canvas.lineTo(QPoint(toDevice(x2), toDevice(y2)));
}

void PrinterHelper::PrinterRect(double left, double top, double right, double bottom)
{
    m_canvas.rectangle(QRect(QPoint(toDevice(left), toDevice(top)), QPoint(toDevice(right), toDevice(bottom))));
}

void PrinterHelper::TextOutAt(const QString &text, double x, double y)
{
    m_canvas.textOut(QPoint(toDevice(x), toDevice(y)), text);
}

void PrinterHelper::StretchDrawBitmap(const QImage &bitmap, int x, int y, int width, int height)
{
    m_canvas.stretchDraw(QRect(x, y, width, height), bitmap);
}

// x and y are inches from the envelope's corner as its reader sees it. Turned by 180 degrees, that
// corner is the opposite one on the page, so both offsets are taken from the far edges: with the
// envelope at 1, 9 wide, and x = 2, the text starts at 3 upright and at 8 turned.
void PrinterHelper::PlaceText(const QString &text, bool rotate, const QRectF &envelope, double x, double y)
{
    if (!rotate) {
        m_canvas.textOut(QPoint(toDevice(envelope.x() + x), toDevice(envelope.y() + y)), text);
        return;
    }
    const CanvasFont upright = m_canvas.font();
    CanvasFont turned = upright;
    // Escapement counts tenths of a degree, so 1800 is half a turn.
    turned.escapement = 1800;
    m_canvas.setFont(turned);
    m_canvas.textOut(QPoint(toDevice(envelope.x() + envelope.width() - x),
                            toDevice(envelope.y() + envelope.height() - y)),
                     text);
    // Puts the upright font back, or later text would come out turned as well.
    m_canvas.setFont(upright);
}

// Walks over the destination and looks up the source pixel for each point, so turning leaves no
// gaps. Points whose source lies outside the image stay white.
QImage RotateBitmap(const QImage &source, QSize size, double angle, const PumpEvents &pump)
{
    QImage destination(size, QImage::Format_RGB32);
    destination.fill(Qt::white);
    if (source.isNull() || size.isEmpty())
        return destination;
    const QImage src = source.convertToFormat(QImage::Format_RGB32);
    const int scx = src.width() / 2;
    const int scy = src.height() / 2;
    const int dcx = size.width() / 2;
    const int dcy = size.height() / 2;
    // The larger half serves both directions because the loop also uses each offset with i and j
    // swapped; copy drops what falls outside.
    const int n = std::max(dcx, dcy);
    const double turn = angle * M_PI / 180.0;

    auto copy = [&](int di, int dj, int si, int sj) {
        const int dx = dcx + di, dy = dcy + dj, sx = scx + si, sy = scy + sj;
        if (dx < 0 || dy < 0 || dx >= destination.width() || dy >= destination.height())
            return;
        if (sx < 0 || sy < 0 || sx >= src.width() || sy >= src.height())
            return;
        reinterpret_cast<QRgb *>(destination.scanLine(dy))[dx] =
            reinterpret_cast<const QRgb *>(src.constScanLine(sy))[sx];
    };
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const double r = std::nearbyint(std::sqrt(double(i) * i + double(j) * j));
            const double phi = i == 0 ? M_PI / 2 : std::atan2(double(j), double(i));
            const int u = int(std::nearbyint(std::cos(turn + phi) * r));
            const int v = int(std::nearbyint(std::sin(turn + phi) * r));
            copy(i, j, u, v);
            copy(-i, -j, -u, -v);
            // A quarter turn maps (i, j) to (j, -i) and its source (u, v) to (v, -u), so one sine
            // and cosine pair serves four pixels. At 90 degrees, offset (10, 0) reads from (0,
            // 10), and (0, -10) from (10, 0).
            copy(j, -i, v, -u);
            copy(-j, i, -v, u);
        }
        // Called once per outer step, so a caller can handle events during a long turn.
        if (pump)
            pump();
    }
    return destination;
}

bool ConfirmPrinter(Dialogs &dialogs, const QString &printerName)
{
    return isAgreement(dialogs.show({QString(), QStringLiteral("Use ") + printerName + u'?', DialogIcon::Question,
                                     DialogButtons::OkCancel}));
}

// A file with an empty name goes to confirmPrint even when confirm is off. The replace question is
// reached only without that dialog.
bool readyToPrint(Dialogs &dialogs, PrintCanvas &canvas, bool confirm)
{
    const std::optional<QString> file = canvas.outputFile();
    if (confirm || (file && file->isEmpty()))
        return dialogs.confirmPrint(canvas);
    if (file && QFileInfo::exists(*file))
        return isAgreement(dialogs.show({QStringLiteral("Print to File"),
                                         QStringLiteral("%1 already exists.\n\nReplace it?").arg(*file),
                                         DialogIcon::Question, DialogButtons::YesNo}));
    return true;
}

QString printedSummary(int count, const std::pair<QString, QString> &items, const PrintCanvas &canvas)
{
    if (const std::optional<QString> file = canvas.outputFile(); file && !file->isEmpty())
        return QStringLiteral("Saved %1").arg(*file);
    return QStringLiteral("Printed %1 %2 on %3")
        .arg(count)
        .arg(count == 1 ? items.first : items.second, canvas.printerName());
}

QString lengthWithUnit(double inches, int unitMode)
{
    return FormatUnits(unitMode, inches) + (unitMode == 1 ? QStringLiteral(" mm") : QStringLiteral(" in"));
}

bool printAnyway(Dialogs &dialogs, const QString &heading, const QStringList &problems, const QString &question)
{
    return isAgreement(dialogs.show({heading, problems.join(QStringLiteral("\n\n")) + QStringLiteral("\n\n") + question,
                                     DialogIcon::Warning, DialogButtons::YesNo}));
}

} // namespace envelopia
