/*
 * Reads a command line into an envelope request and carries it out as one job, on a printer or
 * into a PDF file. The run gathers the configuration, the envelope record and the return address,
 * and hands them with an open canvas to printEnvelopeBatch. The canvas is finished only when the
 * batch reports the full number of copies. Exit code 2 means that the slot or the PDF choice has
 * to change, 1 that a step failed or the default layout stood in for a damaged file, 0 that the
 * envelope came out as stored.
 */
#include "cli/PrintEnvelopeCommand.h"

#include "cli/CommandPrinting.h"

#include "addressbook/AddressBookFile.h"
#include "addressbook/ReturnAddressList.h"
#include "addressbook/ReturnAddresses.h"
#include "common/FileError.h"
#include "core/AppConfig.h"
#include "core/ConfigFile.h"
#include "core/DataFolderSeeding.h"
#include "envelope/EnvelopeData.h"
#include "envelope/EnvelopePrintCommand.h"
#include "envelope/EnvelopePrinter.h"
#include "platform/ConsoleDialogs.h"
#include "platform/QtPrintCanvas.h"
#include "printsetup/QtPrinterService.h"
#include "printsetup/StorePrn.h"
#include "printsetup/FeedMethods.h"
#include "printsetup/PrinterSettingsFile.h"

#include <QFile>
#include <QPrinterInfo>
#include <memory>

namespace envelopia {
namespace {

// Enforced by the parser alone: runPrintEnvelope takes the number of copies as it stands and
// builds a list of that length.
constexpr int kMaxCopies = 1000;

// The printer-settings feed: the envelope's stored settings of the printer
// are put in force for the job (on this process's own printer, so nothing
// needs putting back afterwards). Returns false, with the reason in `err`,
// when they cannot be.
bool applyEnvelopePrinterSettings(PrintCanvas &canvas, const QString &settings, QTextStream &err)
{
    if (!QFile::exists(settings)) {
        err << "envelopia: no printer envelope settings are stored for this envelope; assign a printer envelope "
               "size to it in the envelope feed window"
            << Qt::endl;
        return false;
    }
    // The cast to a reference throws std::bad_cast for a canvas of another type, so call this only
    // with a PrinterPrintCanvas. The caller turns down --pdf for this feed before it opens a
    // canvas.
    QtPrinterService service(dynamic_cast<PrinterPrintCanvas &>(canvas).printer());
    QString problem;
    if (TStorePrn(service).restore(settings, &problem) != TStorePrn::Restored::Done) {
        err << "envelopia: " << problem << Qt::endl;
        return false;
    }
    return true;
}

} // namespace

QString printEnvelopeUsage()
{
    return QStringLiteral("usage: envelopia --print-envelope [--slot N] [--copies N] [--pdf FILE | --printer NAME] ")
           + QLatin1String(kBarcodeUsage) + QStringLiteral(" ADDRESS-LINE...");
}

// Walks the arguments once and returns the first problem met. Address lines may stand between
// options and keep their order: "A --slot 2 B" gives slot 2 and the lines A and B.
std::variant<EnvelopeCommandLine, QString> parsePrintEnvelopeArguments(const QStringList &arguments)
{
    EnvelopeCommandLine request;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments[i];
        const bool takesValue = arg == QLatin1String("--slot") || arg == QLatin1String("--copies")
            || arg == QLatin1String("--pdf") || arg == QLatin1String("--printer") || BarcodeOptions::takes(arg);
        if (!takesValue) {
            // Everything after a bare "--" is address text, so a line may itself begin with two
            // dashes: "-- --slot 2" gives the two lines "--slot" and "2".
            if (arg == QLatin1String("--")) {
                request.addressLines += arguments.mid(i + 1);
                break;
            }
            // Two leading dashes make an option; a line such as "-12" has one and is kept as
            // address text.
            if (arg.startsWith(QLatin1String("--")))
                return QStringLiteral("unknown option %1").arg(arg);
            request.addressLines << arg;
            continue;
        }
        if (i + 1 >= arguments.size())
            return QStringLiteral("%1 needs a value").arg(arg);
        // Steps i onto the value, so that the loop's own increment goes on to the next argument.
        // The value is taken even when it looks like an option: "--pdf --slot" names a file
        // "--slot".
        const QString value = arguments[++i];
        // An empty value is let through for the bar code options, where BarcodeOptions::take
        // decides about it.
        if (value.isEmpty() && !BarcodeOptions::takes(arg))
            return QStringLiteral("%1 needs a value, not an empty one").arg(arg);
        if (BarcodeOptions::takes(arg)) {
            if (const QString problem = request.barcode.take(arg, value); !problem.isEmpty())
                return problem;
            continue;
        }
        // The range starts at 1, so a slot of 0 in the request can only mean that none was given.
        if (arg == QLatin1String("--slot") && !parseNumberOption(value, 1, 4, request.slot))
            return QStringLiteral("--slot takes an envelope slot from 1 to 4, not \"%1\"").arg(value);
        if (arg == QLatin1String("--copies") && !parseNumberOption(value, 1, kMaxCopies, request.copies))
            return QStringLiteral("--copies takes a number from 1 to %1, not \"%2\"").arg(kMaxCopies).arg(value);
        if (arg == QLatin1String("--pdf"))
            request.pdfFile = value;
        if (arg == QLatin1String("--printer"))
            request.printer = value;
    }
    // Tested after the loop, so the two options clash in either order.
    if (!request.pdfFile.isEmpty() && !request.printer.isEmpty())
        return QStringLiteral("--pdf and --printer cannot be used together");
    if (request.addressLines.isEmpty())
        return QStringLiteral("no address lines given");
    return request;
}

int runPrintEnvelope(const EnvelopeCommandLine &request, const AppFolders &folders, QTextStream &err)
{
    ConsoleDialogs dialogs(err);
    std::optional<AppConfig> settings = commandSettings(folders, err);
    if (!settings)
        return 1;
    // Changes the local copy before the const reference is made from it, so the canvas and the
    // print services below get the configuration with the command line's bar code options in it.
    request.barcode.applyTo(*settings);
    const AppConfig &config = *settings;

    EnvelopeData envelopes(folders.dataFolder, dialogs);
    envelopes.ApplyMode(config.flag(ConfigFlag::MetricMode));
    // Defaults printed in place of a file that could not be read would
    // look like a success; nothing is printed.
    if (!envelopes.unreadable().isEmpty()) {
        err << "envelopia: the envelope data file " << envelopes.unreadable() << "; nothing was printed" << Qt::endl;
        return 1;
    }
    // A slot on the command line wins over the stored one: --slot 3 prints slot 3 even if
    // whichEnvelope is 1. The stored number has not been through the parser's range check, so
    // useSlot may still refuse it.
    const int slot = request.slot != 0 ? request.slot : config.whichEnvelope;
    if (!envelopes.useSlot(slot)) {
        err << "envelopia: no envelope slot is chosen; give one with --slot N" << Qt::endl;
        return 2;
    }
    const int feed = config.envelopeFeed;
    // Refused before the canvas is opened, so no PDF output is begun for a job that cannot use it.
    if (feed == kPrinterSettingsFeed && !request.pdfFile.isEmpty()) {
        err << "envelopia: this envelope is set to use the printer's own envelope settings; print it on a printer, "
               "not to a PDF file"
            << Qt::endl;
        return 2;
    }
    if (feed == kNoFeedMethod)
        err << "envelopia: no envelope feed method is chosen yet; printing at the slot's stored page position"
            << Qt::endl;

    QString error;
    std::unique_ptr<PrintCanvas> canvas = openCommandCanvas(request.pdfFile, request.printer, config, error);
    if (!canvas) {
        err << "envelopia: " << error << Qt::endl;
        return 1;
    }
    // Has to come between opening the canvas and printing, so that the settings are in force for
    // the first copy. The file is chosen by the resolved slot, since request.slot may be 0.
    if (feed == kPrinterSettingsFeed
        && !applyEnvelopePrinterSettings(*canvas, folders.dataFile(printerSettingsFile(slot)), err))
        return 1;

    const TEnvelopeSettings &record = envelopes.current();
    EnvelopePrintRequest common;
    common.centred = config.flag(ConfigFlag::CenterJustifyAddress);
    common.note = record.NoteText;
    ReturnAddressList returns(folders.dataFile(QString::fromLatin1(kReturnAddressFile)));
    returns.load(dialogs);
    // An unreadable return address file stops the job only if this envelope prints a return
    // address.
    if (record.UseReturn && !returns.problem().isEmpty()) {
        err << "envelopia: the envelope prints a return address that could not be read; nothing was printed"
            << Qt::endl;
        return 1;
    }
    common.returnLines = returns.addressLinesFor(record.ReturnName);
    ConsoleOverflowWarning warning(err);
    const ConfigFile configFile(folders.configPath);
    // The callbacks hold references to locals of this function, so the services must not outlive
    // it. The logo is read only when its callback is called. A FileError while the next serial is
    // stored is reported inside the callback and does not by itself change the exit code.
    const EnvelopePrintServices services{config, folders.dataFolder, dialogs, envelopes, *canvas, warning, {},
                                         [&] { return loadLogoPicture(envelopeLogoFile(record, folders.dataFolder)); },
                                         {}, [&](quint64 next) {
                                             try {
                                                 keepNextSerial(request.barcode, configFile, next);
                                             } catch (const FileError &e) {
                                                 err << "envelopia: " << e.message() << Qt::endl;
                                             }
                                         }};
    // One entry per copy, each with the same lines: --copies 3 gives a batch of three equal
    // addresses.
    const QList<QStringList> copies(request.copies, request.addressLines);
    if (printEnvelopeBatch(services, copies, common, {}) != request.copies)
        return 1;
    if (!finishCommandCanvas(*canvas, request.pdfFile, err))
        return 1;
    // Printed, but not as the user's layout would have it: not a success.
    if (envelopes.damaged()) {
        // An unreadable file stopped the run earlier, but a damaged one lets it print; a script
        // can tell by exit code 1 although an envelope came out.
        err << "envelopia: the envelope data file " << envelopes.dataFilePath()
            << " is damaged; the envelope was printed with the default layout" << Qt::endl;
        return 1;
    }
    return 0;
}

} // namespace envelopia
