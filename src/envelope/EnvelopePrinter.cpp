/*
 * Draws one envelope and sends it as one print job. PrintEnvelope turns a busy printer away, sets
 * the page orientation, opens the job and leaves the drawing to an EnvelopeJob. That object first
 * fixes the envelope's rectangle on the page, then places logo, return address, delivery address,
 * note and bar code relative to it, in an order that matters because the logo decides where the
 * return address starts. The job stays open until any overflow question is answered, so a refusal
 * or an exception can still drop it. A first delivery line of STATS prints the record's
 * measurements in place of the texts.
 */
#include "envelope/EnvelopePrinter.h"

#include "common/Units.h"
#include "contentlists/BuiltinLogos.h"
#include "contentlists/LogoFiles.h"
#include "common/AddressText.h"
#include "printing/PrintHelpers.h"
#include "platform/BusyCursor.h"
#include "platform/Dialogs.h"
#include "platform/PostnetBarcode.h"

#include <QFileInfo>
#include <QImageReader>

namespace envelopia {
namespace {

// The widest page the overflow test allows for, and its margin.
constexpr double kOverflowPageWidth = 11.0;
// Added to a line's right edge before it is compared with the page width, so in effect text has to
// end by 10.6 inches.
constexpr double kOverflowAllowance = 0.4;

QString grouped(const char *label, double value)
{
    return QString::fromLatin1(label) + FormatGrouped2(value);
}

// Meant for one draw() within one PrintEnvelope call: it keeps references to the record, content,
// options and pump, so these must outlive it.
class EnvelopeJob {
public:
    EnvelopeJob(PrintCanvas &canvas, const TEnvelopeSettings &record, const EnvelopeContent &content,
                const EnvelopePrintOptions &options, const PumpEvents &pump)
        : m_canvas(canvas), m_print(canvas), m_r(record), m_content(content), m_options(options), m_pump(pump)
    {
        // Capitals are applied first, so "stats" works too. With no delivery lines, value(0) is an
        // empty string and the envelope prints normally.
        m_testPage = ToAllCaps(content.deliveryLines.value(0)) == QLatin1String("STATS");
        // Decided once for the whole envelope, so that logo, texts and bar code all turn together.
        m_rotate = envelopeTurned(options.feedMethod, options.rotate180);
    }

    // Draws the whole envelope; returns whether a delivery line ran over.
    bool draw()
    {
        m_canvas.moveTo(QPoint(0, 0));
        m_print.PreparePrinterCanvas();
        const int dpi = m_canvas.logPixelsX();
        m_offset = m_canvas.printingOffset();
        const EnvelopeOrigin origin =
            envelopeOrigin(m_r, m_options.shiftEnvelope, m_canvas.printableWidth(), m_offset, dpi);
        // The drawing steps below measure from this rectangle, in inches, so it has to be set
        // before the first of them.
        m_envelope = QRectF(origin.x, origin.y, m_r.EnvLength, m_r.EnvHeight);

        m_print.SetPrinterFont(m_r.ReturnFont);
        // Must come before the return address, which reads the shift set here.
        drawLogo();
        drawReturnAddress();
        m_print.SetPrinterFont(m_r.AddressFont);
        // Line widths are measured while drawing, so the address font has to be selected by now.
        const bool overflow = drawDeliveryAddress();
        m_print.SetPrinterFont(m_r.NoteFont);
        drawNote();
        drawBarcode();
        return overflow;
    }

private:
    // The bar-code calls add these offsets to their coordinates, while the text and picture calls
    // do not. For y this cancels the offset envelopeOrigin took off, which leaves PageY plus the
    // item's own position.
    double offsetXInches() const { return m_print.toInches(m_offset.x()); }
    double offsetYInches() const { return m_print.toInches(m_offset.y()); }

    void drawLogo()
    {
        m_logoShift = 0;
        if (!m_r.UseLogo)
            return;
        // Checked only when the record wants a logo. The exception makes PrintEnvelope abort the
        // job, and this holds for the measurement page too, since the logo is drawn there as well.
        if (m_content.logo.isNull())
            throw PrintError(QStringLiteral("The logo picture cannot be printed"));
        const int width = m_print.toDevice(m_r.LogoWidth);
        const int height = m_print.toDevice(m_r.LogoHeight);
        if (m_rotate) {
            // The turned picture is one pixel smaller each way but never below 1 by 1. The printed
            // size stays the same, because it is stretched to the record's logo width and height.
            const QSize turnedSize(qMax(1, m_content.logo.width() - 1), qMax(1, m_content.logo.height() - 1));
            const QImage turned = RotateBitmap(m_content.logo, turnedSize, 180, m_pump);
            // Mirrors the logo's box through the envelope's centre, so its right edge becomes the
            // new left one. With a length of 9.5, LogoLeft 0.3 and LogoWidth 0.75, it starts 8.45
            // inches from the envelope's left.
            m_print.StretchDrawBitmap(turned,
                                      m_print.toDevice(m_envelope.x() + m_r.EnvLength - (m_r.LogoLeft + m_r.LogoWidth)),
                                      m_print.toDevice(m_envelope.y() + m_r.EnvHeight - (m_r.LogoTop + m_r.LogoHeight)),
                                      width, height);
        } else {
            m_print.StretchDrawBitmap(m_content.logo, m_print.toDevice(m_envelope.x() + m_r.LogoLeft),
                                      m_print.toDevice(m_envelope.y() + m_r.LogoTop), width, height);
        }
        m_logoShift = returnShiftForLogo(m_r, m_options.shiftReturnForLogo);
    }

    // Takes upright positions even for a turned envelope: PlaceText gets the flag and the
    // rectangle along with them. An empty line still uses up one line height.
    void placeLines(const QStringList &lines, double x, double y)
    {
        for (const QString &line : lines) {
            m_print.PlaceText(line, m_rotate, m_envelope, x, y);
            y += m_print.lineHeight();
        }
    }

    void drawReturnAddress()
    {
        const double x = m_r.ReturnLeft + m_logoShift;
        if (m_testPage) {
            // The measurement page shows the envelope's rectangle and the return position even
            // when UseReturn is off. The figure printed is the record's ReturnLeft, while the text
            // itself starts at x, with the logo shift added.
            m_print.PrinterRect(m_envelope.left(), m_envelope.top(), m_envelope.left() + m_r.EnvLength,
                                m_envelope.top() + m_r.EnvHeight);
            placeLines({QStringLiteral("Return Address:  towards Printer --->"),
                        grouped("From Left of envelope: ", m_r.ReturnLeft),
                        grouped("From Top of envelope : ", m_r.ReturnTop)},
                       x, m_r.ReturnTop);
            return;
        }
        if (m_r.UseReturn)
            placeLines(m_content.returnLines, x, m_r.ReturnTop);
    }

    bool drawDeliveryAddress()
    {
        if (m_testPage) {
            placeLines({QStringLiteral("Envelope # %1  Feed # %2").arg(m_options.slot).arg(m_options.feedMethod),
                        grouped("From Left of envelope: ", m_r.AddressLeft),
                        grouped("From top of envelope: ", m_r.AddressTop),
                        grouped("(Envelope Left from Left of page: ", m_envelope.x()) + u')',
                        grouped("(Envelope Top from Top of page: ", m_r.PageY) + u')'},
                       m_r.AddressLeft, m_r.AddressTop);
            return false;
        }
        // Found before any line is placed, because each centred line needs the width of the
        // longest one. It is in device units.
        int widest = 0;
        if (m_content.centred) {
            for (const QString &line : m_content.deliveryLines)
                widest = qMax(widest, m_canvas.textWidth(line));
        }
        bool overflow = false;
        double y = m_r.AddressTop;
        for (const QString &line : m_content.deliveryLines) {
            const double w = m_print.toInches(m_canvas.textWidth(line));
            // With the envelope at 1.5 and AddressLeft 4.37, a 4.8-inch line gives 11.07 and
            // counts as overflow, while a 4.7-inch line gives 10.97 and passes. Centring can be
            // left out of the sum, since the widest line is not moved by it.
            if (w + m_envelope.x() + m_r.AddressLeft + kOverflowAllowance > kOverflowPageWidth)
                overflow = true;
            // Lines are centred on the widest one, not on the envelope: if that is 3 inches wide,
            // a 2-inch line starts 0.5 inches right of AddressLeft.
            const double x = m_content.centred ? m_r.AddressLeft + (m_print.toInches(widest) - w) * 0.5
                                               : double(m_r.AddressLeft);
            m_print.PlaceText(line, m_rotate, m_envelope, x, y);
            y += m_print.lineHeight();
        }
        return overflow;
    }

    void drawNote()
    {
        if (m_testPage) {
            m_print.PlaceText(grouped("Note Left: ", m_r.NoteLeft) + grouped(" Note Top: ", m_r.NoteTop), m_rotate,
                              m_envelope, m_r.NoteLeft, m_r.NoteTop);
        } else if (!m_content.note.isEmpty()) {
            m_print.PlaceText(m_content.note, m_rotate, m_envelope, m_r.NoteLeft, m_r.NoteTop);
        }
    }

    void drawBarcode()
    {
        if (m_testPage) {
            // Printed one line height below BarcodeTop, and whether or not the record uses a bar
            // code.
            m_print.PlaceText(grouped("Barcode Left: ", m_r.BarcodeLeft) + grouped("Barcode Top: ", m_r.BarcodeTop),
                              m_rotate, m_envelope, m_r.BarcodeLeft, m_r.BarcodeTop + m_print.lineHeight());
            return;
        }
        if (!m_r.UseBarcode)
            return;
        const QString code = BarcodeDigits(m_content.deliveryLines, m_options.useDeliveryPoint);
        if (m_options.barcode == BarcodeKind::IntelligentMail) {
            drawIntelligentMailBarcode(code);
            return;
        }
        TSSBarcode barcode;
        barcode.setData(code);
        barcode.setHumanReadable(m_options.humanReadableBarcode);
        if (m_rotate) {
            // The turned code lies over the 180-degree image of the upright
            // one's box, measured from the envelope's own corner.
            barcode.setOrientation(TSSBarcode::Orientation::RightToLeft);
            // The code's nominal width is taken off as well, because x is the left edge of the
            // turned box. For a length of 9.5, BarcodeLeft 5.25 and an allowance of 2.4, that is
            // 1.85 inches from the envelope's left.
            const double x = m_print.toInches(m_print.toDevice(m_envelope.x() + m_r.EnvLength + offsetXInches() -
                                                               m_r.BarcodeLeft - barcodeAllowance(code)));
            const double y = m_print.toInches(m_print.toDevice(m_envelope.y() + offsetYInches() + m_r.EnvHeight -
                                                               m_r.BarcodeTop));
            barcode.printAt(m_canvas, x, y, 0);
        } else {
            barcode.setOrientation(TSSBarcode::Orientation::LeftToRight);
            barcode.printAt(m_canvas, m_envelope.x() + m_r.BarcodeLeft + offsetXInches(),
                            m_envelope.y() + offsetYInches() + m_r.BarcodeTop, 0);
        }
    }

    // Settings that make no code print none: the print command has said
    // what is missing.
    void drawIntelligentMailBarcode(const QString &code)
    {
        const ImbFields fields = imbFieldsFor(m_options.imb, m_options.serial, code);
        if (!fields.problem().isEmpty())
            return;
        if (m_rotate) {
            // The same mirroring as for the other bar code, but with the fixed kImbWidth in place
            // of an allowance that depends on the digits.
            const double x = m_print.toInches(m_print.toDevice(m_envelope.x() + m_r.EnvLength + offsetXInches() -
                                                               m_r.BarcodeLeft - kImbWidth));
            const double y = m_print.toInches(m_print.toDevice(m_envelope.y() + offsetYInches() + m_r.EnvHeight -
                                                               m_r.BarcodeTop));
            printImb(m_canvas, fields, x, y, true, m_options.humanReadableBarcode);
        } else {
            printImb(m_canvas, fields, m_envelope.x() + m_r.BarcodeLeft + offsetXInches(),
                     m_envelope.y() + offsetYInches() + m_r.BarcodeTop, false, m_options.humanReadableBarcode);
        }
    }

    PrintCanvas &m_canvas;
    PrinterHelper m_print;
    const TEnvelopeSettings &m_r;
    const EnvelopeContent &m_content;
    const EnvelopePrintOptions &m_options;
    const PumpEvents &m_pump;
    bool m_testPage = false;
    bool m_rotate = false;
    QPoint m_offset;
    QRectF m_envelope;
    // In inches; written by drawLogo and read by drawReturnAddress. It stays 0 when no logo is
    // printed.
    double m_logoShift = 0;
};

} // namespace

// Setting 1 puts the envelope against the far side and setting 2 at the paper's own left edge. Any
// other value lets PageX choose, purely as a switch: below 0.01 means the left of the printable
// area, anything else the far side.
EnvelopeOrigin envelopeOrigin(const TEnvelopeSettings &r, int shiftEnvelope, int printableWidth,
                              QPoint printingOffset, int dpi)
{
    // For 3200 printable dots, an offset of 50 and 300 dpi, the far side is 3250 / 300 = 10.83
    // inches, so a 9.5-inch envelope starts at 1.33.
    const double farSide = double(DeviceToInches(printableWidth + printingOffset.x(), dpi)) - r.EnvLength;
    EnvelopeOrigin origin;
    switch (shiftEnvelope) {
    case 1: origin.x = farSide; break;
    // Negative whenever the offset is positive, since the paper's edge lies outside the printable
    // area.
    case 2: origin.x = 0.0 - DeviceToInches(printingOffset.x(), dpi); break;
    default: origin.x = r.PageX < 0.01f ? 0.0 : farSide; break;
    }
    origin.y = double(r.PageY) - DeviceToInches(printingOffset.y(), dpi);
    return origin;
}

double returnShiftForLogo(const TEnvelopeSettings &record, bool shiftReturnForLogo)
{
    // With the default logo this is 0.3 + 0.75 + 0.1 = 1.15 inches, which is added to ReturnLeft.
    return record.UseLogo && shiftReturnForLogo ? double(record.LogoLeft) + record.LogoWidth + 0.1 : 0.0;
}

double barcodeAllowance(const QString &code)
{
    return code.size() == 5 ? 1.5 : 2.4;
}

EnvelopePrintResult PrintEnvelope(PrintCanvas &canvas, Dialogs &dialogs, OverflowWarning &warning,
                                  const TEnvelopeSettings &record, const EnvelopeContent &content,
                                  const EnvelopePrintOptions &options, const PumpEvents &pump)
{
    // Tested before anything is changed, so a job already running keeps its orientation, copies
    // and title.
    if (canvas.printing()) {
        dialogs.inform(QStringLiteral("Printer busy"), QStringLiteral("Printer is Busy"));
        return EnvelopePrintResult::PrinterBusy;
    }
    BusyCursor busy;
    const PageOrientation previous = canvas.orientation();
    // The destructor puts the old orientation back on every way out below: printed, abandoned or
    // thrown. As it runs on leaving the function, the job has been ended or aborted by then.
    struct RestoreOrientation {
        PrintCanvas &canvas;
        PageOrientation orientation;
        ~RestoreOrientation() { canvas.setOrientation(orientation); }
    } restore{canvas, previous};

    canvas.setOrientation(record.Landscape ? PageOrientation::Landscape : PageOrientation::Portrait);
    // The print command sends one job per copy, so a job must not multiply itself.
    canvas.setCopies(1);
    canvas.setTitle(QStringLiteral("Envelopia"));
    canvas.beginDoc();
    bool overflow = false;
    try {
        EnvelopeJob job(canvas, record, content, options, pump);
        overflow = job.draw();
    } catch (...) {
        // Half an envelope is a wasted envelope: nothing of it goes out.
        canvas.abortDoc();
        throw;
    }
    // Asked while the job is still open, because after endDoc the envelope could no longer be held
    // back.
    if (overflow && options.warnForTextOverflow) {
        BusyCursor normal(Qt::ArrowCursor);
        if (!warning.continuePrinting(QStringLiteral("envelope"), QStringLiteral("address"),
                                      content.deliveryLines.value(0))) {
            canvas.abortDoc();
            return EnvelopePrintResult::Abandoned;
        }
    }
    canvas.endDoc();
    return EnvelopePrintResult::Printed;
}

} // namespace envelopia
