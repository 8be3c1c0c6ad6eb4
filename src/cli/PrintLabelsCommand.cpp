/*
 * Lists catalogue sheets and prints a book's addresses on label sheets. The parser only turns
 * arguments into a LabelsCommandLine or an error text; runPrintLabels does the work. It lays the
 * command's bar code options over the settings, takes the stored label type or a catalogue sheet's
 * geometry, then checks fit, start position, addresses, canvas, line widths and return address
 * before a LabelJob draws. A failed check writes to err and ends the run, with 2 for a sheet name
 * or start position that cannot be used and 1 for other failures.
 */
#include "cli/PrintLabelsCommand.h"

#include "core/ConfigFile.h"

#include "addressbook/AddressBookFile.h"
#include "addressbook/ReturnAddressList.h"
#include "addressbook/ReturnAddresses.h"
#include "addressbook/SortList.h"
#include "cli/CommandPrinting.h"
#include "printing/PrintJobs.h"
#include "envelope/EnvelopeTypes.h"
#include "labels/LabelData.h"
#include "labels/LabelFit.h"
#include "labels/LabelPrinter.h"
#include "labels/LabelPrintSetup.h"
#include "labels/LabelSheetSize.h"
#include "labels/LabelTypes.h"
#include "labels/SheetCatalogue.h"
#include "platform/ConsoleDialogs.h"
#include "platform/QtPrintCanvas.h"

#include <QFileInfo>

namespace envelopia {
namespace {

// The book's addresses in the list's order, as the address book window
// shows them; an error text when there is no book to read.
std::variant<QList<QStringList>, QString> bookAddresses(const QString &path, const AppConfig &config,
                                                       const AppFolders &folders)
{
    // The variant holds either the loaded list or an error text, and the error goes on unchanged,
    // so the caller adds only the program's prefix.
    auto book = readCommandBook(path, config, folders);
    if (const QString *error = std::get_if<QString>(&book))
        return *error;
    const TSortList &list = std::get<TSortList>(book);
    QList<QStringList> addresses;
    addresses.reserve(list.count());
    // Walking by position keeps the list's order; only the address texts leave, so the list itself
    // can end with this function.
    for (qsizetype i = 0; i < list.count(); ++i)
        addresses.append(list.record(i).addressText());
    return addresses;
}

} // namespace

QString sheetLine(const SheetEntry &e)
{
    // Each arg call fills the lowest markers still open: the first takes %1 to %3, then columns
    // take %4, rows %5, and the last call the label size and description. A sheet of 3 columns and
    // 10 rows reads "3 x 10".
    return QStringLiteral("%1\t%2\t%3\t%4 x %5\t%6\t%7")
        .arg(e.brand, e.code, e.paper)
        .arg(e.columns)
        .arg(e.rows)
        .arg(sheetLabelSize(e, isMetricSheet(e)), e.description);
}

int runListSheets(const QStringList &arguments, const AppFolders &folders, QTextStream &out, QTextStream &err)
{
    // At most one search text is taken, and a word starting with two dashes is refused, so a
    // mistyped option is not searched for as a sheet name.
    if (arguments.size() > 1 || (!arguments.isEmpty() && arguments.first().startsWith(QLatin1String("--")))) {
        err << "envelopia: " << (arguments.isEmpty() ? QString() : arguments.first()) << ": unexpected" << Qt::endl
            << "usage: envelopia --list-sheets [TEXT]" << Qt::endl;
        return 2;
    }
    const SheetCatalogue catalogue = SheetCatalogue::load(defaultSheetSources(folders.programFolder, folders.dataFolder));
    // value(0) yields an empty string when no argument was given, where first() would need a
    // non-empty list.
    const QList<SheetEntry> found = catalogue.search(arguments.value(0));
    for (const SheetEntry &e : found)
        out << sheetLine(e) << Qt::endl;
    // Where the sheets came from, on standard error so the list stays clean.
    err << "envelopia: " << catalogue.entries().size() << " sheets (" << catalogue.sourceCounts().join(QStringLiteral(", "))
        << "); " << catalogue.skipped() << " skipped" << (catalogue.skipped() > 0 ? QStringLiteral(": ") : QString())
        << catalogue.skippedSummary() << Qt::endl;
    for (const QString &problem : catalogue.problems())
        err << "envelopia: " << problem << Qt::endl;
    // The exit code depends on the matches alone: catalogue problems are reported above but do not
    // turn a successful search into a failure.
    if (found.isEmpty()) {
        err << "envelopia: no sheet in the catalogue matches " << arguments.value(0) << Qt::endl;
        return 1;
    }
    return 0;
}

QString printLabelsUsage()
{
    return QStringLiteral("usage: envelopia --print-labels [--type N] [--sheet \"BRAND CODE\"] [--book FILE.ADD] "
                          "[--start N] [--clip] [--pdf FILE | --printer NAME] ")
           + QLatin1String(kBarcodeUsage);
}

std::variant<LabelsCommandLine, QString> parsePrintLabelsArguments(const QStringList &arguments)
{
    // Options that are not given keep the struct's defaults. The default type 1 is the one a user
    // would write as --type 2.
    LabelsCommandLine request;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments[i];
        // This option takes no value, so it must be handled before the check that another argument
        // follows.
        if (arg == QLatin1String("--clip")) {
            request.clip = true;
            continue;
        }
        static const QStringList kOptions = {"--type", "--book", "--start", "--pdf", "--printer", "--sheet"};
        if (!kOptions.contains(arg) && !BarcodeOptions::takes(arg))
            return arg.startsWith(QLatin1String("--")) ? QStringLiteral("unknown option %1").arg(arg)
                                                       : QStringLiteral("unexpected argument \"%1\"").arg(arg);
        if (i + 1 >= arguments.size())
            return QStringLiteral("%1 needs a value").arg(arg);
        // Advancing i here consumes the value, so the loop does not read it as an option. It is
        // taken even if it starts with dashes.
        const QString value = arguments[++i];
        // Bar code options are let through with an empty value; their own take() decides whether
        // that is acceptable.
        if (value.isEmpty() && !BarcodeOptions::takes(arg))
            return QStringLiteral("%1 needs a value, not an empty one").arg(arg);
        if (BarcodeOptions::takes(arg)) {
            if (const QString problem = request.barcode.take(arg, value); !problem.isEmpty())
                return problem;
            continue;
        }
        // The user numbers the types 1 to 8, in the order the label window
        // lists them; the stored records count from 0.
        if (arg == QLatin1String("--type")) {
            // The number goes into a local first because it is stored one lower: --type 1 becomes
            // 0 and --type 8 becomes 7.
            int shown = 0;
            if (!parseNumberOption(value, 1, kLabelTypeCount, shown))
                return QStringLiteral("--type takes a label type from 1 to %1, not \"%2\"").arg(kLabelTypeCount).arg(value);
            request.type = shown - 1;
        }
        // The position stays counted from 1. The limit here is only the general one, since the
        // sheet is not known yet; runPrintLabels compares it with the labels the sheet really has.
        if (arg == QLatin1String("--start") && !parseNumberOption(value, 1, kMaxLabelsPerSheet, request.start))
            return QStringLiteral("--start takes a label position from 1 to %1, not \"%2\"")
                .arg(kMaxLabelsPerSheet)
                .arg(value);
        if (arg == QLatin1String("--book"))
            request.book = value;
        if (arg == QLatin1String("--pdf"))
            request.pdfFile = value;
        if (arg == QLatin1String("--printer"))
            request.printer = value;
        if (arg == QLatin1String("--sheet"))
            request.sheet = value;
    }
    // Tested after the loop, so the conflict is found in whichever order the two options came.
    if (!request.pdfFile.isEmpty() && !request.printer.isEmpty())
        return QStringLiteral("--pdf and --printer cannot be used together");
    return request;
}

int runPrintLabels(const LabelsCommandLine &request, const AppFolders &folders, QTextStream &err, bool showProgress)
{
    std::optional<AppConfig> settings = commandSettings(folders, err);
    if (!settings)
        return 1;
    // The bar code options must be in the settings before labelPrintOptions reads them further
    // down. They change this run's copy in memory.
    request.barcode.applyTo(*settings);
    const AppConfig &config = *settings;
    const bool metric = config.flag(ConfigFlag::MetricMode);
    ConsoleDialogs dialogs(err);
    LabelData labels(folders.dataFolder, dialogs);
    labels.LoadLabelData(metric);
    // Without readable label data there is no geometry to rely on, so the run ends before any
    // sheet or book is looked at.
    if (!labels.unreadable().isEmpty()) {
        err << "envelopia: the label data file " << labels.unreadable() << "; nothing was printed" << Qt::endl;
        return 1;
    }
    // A catalogue sheet gives the type's geometry and paper for this run
    // only; the stored type stays as it is.
    TLabelSettings record = labels.type(request.type);
    // Paper is kept apart from the record because a catalogue sheet replaces both, and the fit
    // check and the print options must use the same one.
    int paperSize = labels.paperOf(request.type);
    if (!request.sheet.isEmpty()) {
        const SheetCatalogue catalogue =
            SheetCatalogue::load(defaultSheetSources(folders.programFolder, folders.dataFolder));
        const QList<SheetEntry> named = catalogue.named(request.sheet);
        // A catalogue file that could not be read may hold the sheet asked for.
        for (const QString &problem : catalogue.problems())
            err << "envelopia: " << problem << Qt::endl;
        // The name must match exactly one sheet. With none, the user is pointed to the list
        // command; with several, the candidates are listed so that a fuller name can be chosen.
        if (named.size() != 1) {
            err << "envelopia: " << (named.isEmpty() ? "no sheet in the catalogue is called " : "several sheets are called ")
                << request.sheet << (named.isEmpty() ? "; envelopia --list-sheets TEXT finds sheets" : ":") << Qt::endl;
            for (const SheetEntry &e : named)
                err << "  " << sheetLine(e) << Qt::endl;
            return 2;
        }
        applySheet(named.first(), record);
        paperSize = paperCodeOf(named.first().paper);
    }
    // Nothing is printed off the paper: the sheet must fit the paper the job
    // prints on, label by label.
    const PaperInches paper = labelPaper(paperSize, request.type == kLandscapeLabelType);
    // This runs after any catalogue sheet is applied, so it tests the geometry that will print and
    // not the stored one.
    if (const QString problem = sheetFitProblem(request.type, record, paper); !problem.isEmpty()) {
        err << "envelopia: " << problem << "; nothing was printed" << Qt::endl;
        return 1;
    }
    // The count comes from the layout in use. On a sheet of 30 labels, --start 30 uses the last
    // one and --start 31 is refused.
    if (const qsizetype labelCount = BuildLabelPositions(record).size(); request.start > labelCount) {
        err << "envelopia: --start " << request.start << " is beyond the " << labelCount << " labels of label type "
            << request.type << Qt::endl;
        return 2;
    }

    const auto addresses = bookAddresses(request.book.isEmpty() ? config.addressFileName : request.book, config, folders);
    if (const QString *error = std::get_if<QString>(&addresses)) {
        err << "envelopia: " << *error << Qt::endl;
        return 1;
    }
    const QList<QStringList> &list = std::get<QList<QStringList>>(addresses);
    // An empty book is not a failure: the run returns 0, before a canvas is opened.
    if (list.isEmpty()) {
        err << "envelopia: the address book holds no addresses; nothing was printed" << Qt::endl;
        return 0;
    }

    QString error;
    // The canvas is opened before the width check because labelOverflows measures the lines on it.
    std::unique_ptr<PrintCanvas> canvas = openCommandCanvas(request.pdfFile, request.printer, config, error);
    if (!canvas) {
        err << "envelopia: " << error << Qt::endl;
        return 1;
    }
    // Nothing prints over a neighbouring label unasked: a line too wide even
    // in the smallest print stops the job unless it may be cut.
    if (!request.clip) {
        // All addresses are checked before the first label is drawn, so a line too wide near the
        // end of the book cannot leave a half-printed job.
        if (const QList<LabelOverflow> overflows = labelOverflows(*canvas, record, list); !overflows.isEmpty()) {
            err << "envelopia: " << labelOverflowSentence(overflows, list) << Qt::endl
                << "envelopia: nothing was printed; --clip prints them cut at the label's edge" << Qt::endl;
            return 1;
        }
    }
    LabelSheetContent content;
    QString returnProblem;
    content.returnLines = labelReturnLines(folders.dataFolder, record.ReturnName, dialogs, &returnProblem);
    // A return address that cannot be read matters only if the labels print one; otherwise the
    // problem is ignored.
    if (record.UseReturn && !returnProblem.isEmpty()) {
        err << "envelopia: the labels print a return address that could not be read; nothing was printed"
            << Qt::endl;
        return 1;
    }
    LabelPrintOptions options = labelPrintOptions(request.type, config);
    // Replaces the paper in the options with the one checked above, which differs from the stored
    // type's when --sheet was given.
    options.paperSize = paperSize;
    // A faulty bar code setup is only a warning, unlike the checks above: the addresses still
    // print.
    if (options.barcode == BarcodeKind::IntelligentMail && record.UseBarcode) {
        if (const QString problem = imbSetupProblem(options.imb); !problem.isEmpty())
            err << "envelopia: " << problem << " The labels print without a bar code." << Qt::endl;
    }
    ConsoleOverflowWarning warning(err);
    // Loading the logo and drawing both sit inside the try, so a MessageError from either becomes
    // a message and exit code 1.
    try {
        if (record.UseLogo)
            content.logo = loadLogoPicture(record.LogoFile);
        LabelJob job(*canvas, warning, record, content, options);
        // The carriage return writes each count over the last one on the same terminal line, and
        // the flush makes it appear at once. The line is ended after printing.
        const SheetProgress progress = [&](int sheet, int sheets) {
            if (showProgress)
                err << "\rsheet " << sheet << " of " << sheets << Qt::flush;
        };
        PrintAddressList(job, list, LabelAlignment::Left, request.start, progress);
        if (showProgress)
            err << Qt::endl;
        // Reached only when printing threw nothing. The job's next serial number is stored so that
        // a later run can go on from it, and only if this job used serials.
        if (job.usedSerials())
            keepNextSerial(request.barcode, ConfigFile(folders.configPath), job.nextSerial());
    } catch (const MessageError &failure) {
        err << "envelopia: " << failure.message() << Qt::endl;
        return 1;
    }
    // The canvas still has to be finished after the last label, and a failure there makes the
    // whole run fail.
    return finishCommandCanvas(*canvas, request.pdfFile, err) ? 0 : 1;
}

} // namespace envelopia
