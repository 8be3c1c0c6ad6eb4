#pragma once
// The envelope print command of the main window: the empty-address
// question, the print dialog, the feed method when none is chosen yet, the
// feed placement and one job per copy.
#include "envelope/EnvelopeBatchPreview.h"
#include "envelope/EnvelopePrinter.h"

#include <functional>
#include <optional>

namespace envelopia {

struct AppConfig;
class Dialogs;
class EnvelopeData;
class PrintCanvas;

struct EnvelopePrintRequest {
    QStringList returnLines;
    QStringList deliveryLines;
    bool centred = false;
    QString note;
    int copies = 1;
};

struct EnvelopePrintServices {
    const AppConfig &settings;
    QString dataFolder;
    Dialogs &dialogs;
    EnvelopeData &envelopes;
    PrintCanvas &canvas;
    OverflowWarning &overflow;
    // Opens the feed method window; the chosen feed is in `settings` after.
    std::function<void()> openFeedWindow;
    std::function<QImage()> logo;
    // Puts a printer settings file in force (the envelope's own settings of
    // the printer-settings feed, and the start-up settings afterwards).
    std::function<void(const QString &file)> applyPrinterSettings;
    // Keeps the next serial number of the Intelligent Mail barcode after a
    // job that printed it; without it (a serial given for one run) the
    // stored number stays.
    std::function<void(quint64 nextSerial)> storeNextSerial = {};
};

// The print options the user's settings give for a feed method and slot.
EnvelopePrintOptions envelopePrintOptions(const AppConfig &settings, int feed, int slot);

// Printing to a PDF file, the paper of the program's mode: Letter in USA
// mode, A4 in metric mode (a printer keeps its own paper).
void usePdfPaperOfTheMode(const EnvelopePrintServices &services);

// Returns the number of envelopes printed.
int printEnvelopes(const EnvelopePrintServices &services, const EnvelopePrintRequest &request);

// One envelope for each address, in order: "Use <printer>?" when prints are
// confirmed (before the envelope's preparation for a list picked by hand,
// one with `openFeedWindow`; after it for the whole book), the feed
// placement once, `showAddress` before each envelope
// (the main window shows the address it prints). Returns the number printed.
int printEnvelopeBatch(const EnvelopePrintServices &services, const QList<QStringList> &addresses,
                       const EnvelopePrintRequest &common, const std::function<void(const QStringList &)> &showAddress,
                       const PumpEvents &pump = {});

// The batch as it would print, for a preview before it prints: nothing when
// no slot is chosen or the printer-settings feed lacks its file (the
// warning is then shown).
std::optional<EnvelopeBatchPreview> previewEnvelopeBatch(const EnvelopePrintServices &services,
                                                         const QList<QStringList> &addresses,
                                                         const EnvelopePrintRequest &common);

// The logo file a record prints: its own, or the data folder's dove picture
// (empty when that is gone too: the built-in picture then).
QString envelopeLogoFile(const TEnvelopeSettings &record, const QString &dataFolder);

// With the printer-settings feed, the slot's settings file must exist: false
// (after the warning) when it does not. Any other feed passes.
bool printerSettingsFileReady(const QString &dataFolder, int slot, int feed, Dialogs &dialogs);

} // namespace envelopia
