#pragma once
// Prints one envelope from the current record: logo, return address,
// delivery address, note and POSTNET bar code, upright or turned by 180
// degrees, placed on the page as the feed method and the shift setting say.
#include "core/FileHelpers.h"
#include "core/MailBarcode.h"
#include "envelope/EnvelopeSettings.h"
#include "printing/PrintJobs.h"
#include "printsetup/FeedMethods.h"

#include <QImage>
#include <QStringList>

namespace envelopia {

class Dialogs;
class PrintCanvas;

struct EnvelopePrintOptions {
    int feedMethod = 0;
    bool rotate180 = false;
    int shiftEnvelope = 0;
    bool shiftReturnForLogo = true;
    bool warnForTextOverflow = true;
    bool humanReadableBarcode = true;
    bool useDeliveryPoint = true;
    BarcodeKind barcode = BarcodeKind::Postnet;
    ImbSettings imb;
    quint64 serial = 1; // of this piece, with the Intelligent Mail barcode
    int slot = 1; // shown on the measurement page
};

struct EnvelopeContent {
    QStringList returnLines;
    QStringList deliveryLines;
    bool centred = false;
    QString note;
    QImage logo; // the picture shown on the main window
};


// Where the envelope's top-left corner lies in the printable area, inches.
struct EnvelopeOrigin {
    double x = 0;
    double y = 0;
};
EnvelopeOrigin envelopeOrigin(const TEnvelopeSettings &record, int shiftEnvelope, int printableWidth,
                              QPoint printingOffset, int dpi);

// How far the return address moves right to clear the logo: past the
// logo's right edge and a tenth of an inch, when the record prints a logo
// and the setting asks for it.
double returnShiftForLogo(const TEnvelopeSettings &record, bool shiftReturnForLogo);

// Turned by 180 degrees when exactly one of feed method 7 and the rotate
// setting holds.
constexpr bool envelopeTurned(int feedMethod, bool rotate180) { return (feedMethod == kFeedDJFrontWay2) != rotate180; }

// The nominal bar-code width the placement allows: 1.5 inches for a
// five-character code, 2.4 inches for the others.
double barcodeAllowance(const QString &code);

// Throws PrintError when the printer fails or the logo cannot be drawn; the
// job is then dropped and the printer's orientation restored.
EnvelopePrintResult PrintEnvelope(PrintCanvas &canvas, Dialogs &dialogs, OverflowWarning &warning,
                                  const TEnvelopeSettings &record, const EnvelopeContent &content,
                                  const EnvelopePrintOptions &options, const PumpEvents &pump = {});


} // namespace envelopia
