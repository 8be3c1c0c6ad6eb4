/*
 * Prints one address in copies or a list of addresses, or prepares a preview of the list. Both
 * print functions ask their questions first, get the slot's record from placedRecord and hand the
 * work to printAll, the one loop that prints. The feed method ties the steps together: it decides
 * the placement, whether a printer settings file is needed, and whether that file is applied.
 * Callbacks in the services are optional and tested before use. The print functions return the
 * number of envelopes printed, 0 when the user declines.
 */
#include "envelope/EnvelopePrintCommand.h"

#include "contentlists/BuiltinLogos.h"
#include "core/AppConfig.h"
#include "envelope/EnvelopeData.h"
#include "envelope/EnvelopeFit.h"
#include "printing/PrintHelpers.h"
#include "platform/BusyCursor.h"
#include "platform/Dialogs.h"
#include "platform/PrintCanvas.h"
#include "envelope/FeedPlacement.h"
#include "printsetup/FeedMethods.h"
#include "printsetup/PrinterSettingsFile.h"

#include <QFile>
#include <algorithm>

namespace envelopia {

QString envelopeLogoFile(const TEnvelopeSettings &record, const QString &dataFolder)
{
    // The record's own logo comes first, then the dove file in the data folder; an empty result
    // means neither is there.
    if (!record.LogoFile.isEmpty())
        return record.LogoFile;
    const QString dove = dataFolder + QString::fromLatin1(kDoveLogoFile);
    return QFile::exists(dove) ? dove : QString();
}

bool printerSettingsFileReady(const QString &dataFolder, int slot, int feed, Dialogs &dialogs)
{
    // Only the feed that uses the printer's own settings needs a file, and each slot has its own.
    if (feed != kPrinterSettingsFeed || QFile::exists(dataFolder + printerSettingsFile(slot)))
        return true;
    dialogs.show({QString(),
                  QStringLiteral("Envelopia is configured to use the printer's envelope settings.\rNo "
                                 "configuration file exists for this envelope.\r\rTo print this envelope:\r1.  "
                                 "Select an envelope feed method from the Envelope Feed Method Screen.\r\ror:"
                                 "\r\r2.  Use the \"Options\" menu on the Envelope Feed Screen to assign a "
                                 "Printer envelope size to this envelope."),
                  DialogIcon::Warning, DialogButtons::OkHelp, DialogStyle::Plain, 72});
    return false;
}

namespace {

// What every envelope of a batch shares; each address is put in per envelope.
EnvelopeContent batchContent(const EnvelopePrintRequest &common)
{
    // The delivery lines stay empty here; printAll fills them before each envelope.
    EnvelopeContent content;
    content.returnLines = common.returnLines;
    content.centred = common.centred;
    content.note = common.note;
    return content;
}

// The slot's record placed for the feed, or nothing when a printer
// settings file is missing (the warning is then shown).
std::optional<TEnvelopeSettings> placedRecord(const EnvelopePrintServices &s, int feed)
{
    const int slot = s.envelopes.currentSlot();
    if (slot < 1)
        return std::nullopt;
    // A copy, so the placement for the feed never alters the stored slot.
    TEnvelopeSettings record = s.envelopes.slot(slot);
    ApplyFeedPlacement(record, feed);
    if (!printerSettingsFileReady(s.dataFolder, slot, feed, s.dialogs))
        return std::nullopt;
    return record;
}

} // namespace

EnvelopePrintOptions envelopePrintOptions(const AppConfig &settings, int feed, int slot)
{
    EnvelopePrintOptions options;
    options.feedMethod = feed;
    options.rotate180 = settings.flag(ConfigFlag::Rotate180Degrees);
    options.shiftEnvelope = settings.shiftEnvelope;
    options.shiftReturnForLogo = settings.flag(ConfigFlag::ShiftReturnAddressForLogo);
    options.warnForTextOverflow = settings.flag(ConfigFlag::WarnForTextOverflow);
    options.humanReadableBarcode = settings.flag(ConfigFlag::HumanReadableBarcode);
    options.useDeliveryPoint = settings.flag(ConfigFlag::UseDeliveryPointInBarcode);
    options.barcode = settings.barcode;
    options.imb = settings.imb;
    // The first number to use; printAll counts up in its own copy of the options and hands the
    // result back through storeNextSerial.
    options.serial = settings.imb.nextSerial;
    options.slot = slot;
    return options;
}

namespace {

// Prints one envelope per address; stops at a declined warning or an error
// (which is shown).
int printAll(const EnvelopePrintServices &s, const TEnvelopeSettings &record, EnvelopeContent content,
             const QList<QStringList> &addresses, int feed,
             const std::function<void(const QStringList &)> &showAddress, const PumpEvents &pump)
{
    EnvelopePrintOptions options = envelopePrintOptions(s.settings, feed, s.envelopes.currentSlot());
    // Remembered for the end as well: the start-up settings are restored only if this run applied
    // others.
    const bool printerSettings = feed == kPrinterSettingsFeed && s.applyPrinterSettings;
    if (printerSettings)
        s.applyPrinterSettings(s.dataFolder + printerSettingsFile(s.envelopes.currentSlot()));
    int printed = 0;
    // A record that prints no bar code needs no setup check and uses up no serial numbers.
    const bool intelligentMail = options.barcode == BarcodeKind::IntelligentMail && record.UseBarcode;
    if (intelligentMail) {
        // Said once before the loop, not per envelope, and printing goes on afterwards.
        if (const QString problem = imbSetupProblem(options.imb); !problem.isEmpty())
            s.dialogs.show({QStringLiteral("Intelligent Mail barcode"),
                            problem + QStringLiteral("\n\nThe envelopes print without a bar code."),
                            DialogIcon::Warning, DialogButtons::Ok});
    }
    try {
        // Fetched once for the whole run, and inside the try, so a MessageError from it is shown
        // like a printing error.
        if (record.UseLogo && s.logo)
            content.logo = s.logo();
        for (const QStringList &address : addresses) {
            if (pump)
                pump();
            if (showAddress)
                showAddress(address);
            content.deliveryLines = address;
            // Read afresh: the overflow warning may have been switched off.
            options.warnForTextOverflow = s.settings.flag(ConfigFlag::WarnForTextOverflow);
            // Any other result ends the run at once, and the envelope concerned is neither counted
            // nor numbered.
            if (PrintEnvelope(s.canvas, s.dialogs, s.overflow, record, content, options) != EnvelopePrintResult::Printed)
                break;
            ++printed;
            ++options.serial; // each piece its own number
        }
    } catch (const MessageError &error) {
        s.dialogs.show({QStringLiteral("Printing stopped"), error.message(), DialogIcon::Warning, DialogButtons::Ok});
    }
    // Stored after an early stop too, so the next run does not repeat numbers already used.
    // Starting at 100 with three printed, 103 is stored; with none printed the stored number
    // stays.
    if (intelligentMail && printed > 0 && s.storeNextSerial)
        s.storeNextSerial(options.serial);
    // The start-up settings come back also when printing stopped early.
    if (printerSettings && QFile::exists(s.dataFolder + kStartupPrinterSettings))
        s.applyPrinterSettings(s.dataFolder + kStartupPrinterSettings);
    return printed;
}

} // namespace

std::optional<EnvelopeBatchPreview> previewEnvelopeBatch(const EnvelopePrintServices &s,
                                                         const QList<QStringList> &addresses,
                                                         const EnvelopePrintRequest &common)
{
    const int feed = s.settings.envelopeFeed;
    // Takes the same record and options as the print does, so the preview shows the same
    // placement. A missing printer settings file brings its warning here as well.
    const std::optional<TEnvelopeSettings> record = placedRecord(s, feed);
    if (!record)
        return std::nullopt;
    EnvelopeContent content = batchContent(common);
    if (record->UseLogo && s.logo)
        content.logo = s.logo();
    return EnvelopeBatchPreview(*record, content, envelopePrintOptions(s.settings, feed, s.envelopes.currentSlot()),
                                addresses, s.settings.flag(ConfigFlag::MetricMode) ? kA4PaperCode : kLetterPaperCode);
}

void usePdfPaperOfTheMode(const EnvelopePrintServices &s)
{
    // Applies only when the canvas writes to a file; otherwise the paper size is left as it is.
    if (s.canvas.outputFile())
        s.canvas.setPaperSize(s.settings.flag(ConfigFlag::MetricMode) ? kA4PaperCode : kLetterPaperCode);
}

namespace {

// Said before the print dialog: an address that would land off the
// envelope, with the choice to print it all the same.
bool addressesFitOrPrintAnyway(const EnvelopePrintServices &s, const EnvelopePrintRequest &request)
{
    const int slot = s.envelopes.currentSlot();
    // Without a slot there is nothing to measure. The check passes, and printEnvelopes stops later
    // because placedRecord gives nothing.
    if (slot < 1)
        return true;
    // Measures the stored slot, before any placement for the feed.
    const TEnvelopeSettings &record = s.envelopes.slot(slot);
    EnvelopeContent content;
    content.returnLines = request.returnLines;
    content.deliveryLines = request.deliveryLines;
    const QStringList problems =
        envelopeFitProblems(s.canvas, record, content, s.settings.flag(ConfigFlag::ShiftReturnAddressForLogo),
                            s.settings.flag(ConfigFlag::MetricMode) ? 1 : 0);
    if (problems.isEmpty())
        return true;
    return printAnyway(s.dialogs, QStringLiteral("The envelope will not print as shown"), problems,
                       QStringLiteral("Print it anyway?"));
}

} // namespace

int printEnvelopes(const EnvelopePrintServices &s, const EnvelopePrintRequest &request)
{
    // True for a list without lines too. A line of blanks counts as an address here, though the
    // fit check ignores it.
    const bool empty = std::all_of(request.deliveryLines.begin(), request.deliveryLines.end(),
                                   [](const QString &line) { return line.isEmpty(); });
    if (empty && !isAgreement(s.dialogs.show({QStringLiteral(" No address"),
                                              QStringLiteral(" No Address to print.\n\rPrint envelope anyway?"),
                                              DialogIcon::Question, DialogButtons::YesCancel})))
        return 0;
    if (!addressesFitOrPrintAnyway(s, request))
        return 0;
    // Follows the questions about the address, so declining them leaves the canvas's paper
    // unchanged, and comes before the printer is confirmed.
    usePdfPaperOfTheMode(s);
    if (!readyToPrint(s.dialogs, s.canvas, s.settings.flag(ConfigFlag::ConfirmEnvelopePrint)))
        return 0;
    if (s.settings.envelopeFeed == kNoFeedMethod && s.openFeedWindow)
        s.openFeedWindow();

    // Read after the feed window, which may have changed the setting; an earlier copy would place
    // the envelope for the old feed.
    const int feed = s.settings.envelopeFeed;
    const std::optional<TEnvelopeSettings> record = placedRecord(s, feed);
    if (!record)
        return 0;
    EnvelopeContent content;
    content.returnLines = request.returnLines;
    content.centred = request.centred;
    content.note = request.note;
    // Repeats the address once per copy, so 3 copies are three entries and each gets its own
    // serial number. No copies means an empty list and nothing printed.
    const QList<QStringList> copies(request.copies, request.deliveryLines);
    return printAll(s, *record, content, copies, feed, {}, {});
}

int printEnvelopeBatch(const EnvelopePrintServices &s, const QList<QStringList> &addresses,
                       const EnvelopePrintRequest &common, const std::function<void(const QStringList &)> &showAddress,
                       const PumpEvents &pump)
{
    int feed = s.settings.envelopeFeed;
    const bool confirm = s.settings.flag(ConfigFlag::ConfirmEnvelopePrint);
    // A list picked by hand (the one that offers the feed window) asks for
    // the printer before the envelope is prepared; the whole book after.
    const bool pickedList = bool(s.openFeedWindow);
    // Exactly one of the two confirmations can appear in a run, because pickedList is tested the
    // opposite way below.
    if (pickedList && confirm && !ConfirmPrinter(s.dialogs, s.canvas.printerName()))
        return 0;
    std::optional<TEnvelopeSettings> record = placedRecord(s, feed);
    if (!record)
        return 0;
    if (!pickedList && confirm && !ConfirmPrinter(s.dialogs, s.canvas.printerName()))
        return 0;
    // A list picked by hand offers the feed window when no feed is chosen.
    if (feed == kNoFeedMethod && s.openFeedWindow) {
        s.openFeedWindow();
        feed = s.settings.envelopeFeed;
        // The placement belongs to a feed, so the record is built again from the slot for the new
        // choice. The first one was placed for no feed.
        record = placedRecord(s, feed);
        if (!record)
            return 0;
    }
    // Created after the last question of this function and held until the batch returns.
    BusyCursor busy;
    // The result is smaller than the number of addresses when a declined warning or an error stops
    // the run.
    return printAll(s, *record, batchContent(common), addresses, feed, showAddress, pump);
}

} // namespace envelopia
