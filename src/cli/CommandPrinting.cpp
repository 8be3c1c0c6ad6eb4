/*
 * Prepares, opens and closes what a printing command works with when no user is there to answer.
 * commandSettings() comes first, since the book's sort order and the fallback printer are taken
 * from the configuration it returns. readCommandBook() and openCommandCanvas() then supply the
 * entries and the canvas, and finishCommandCanvas() must follow the printing, because a PDF's
 * success is known only then. Failures come back as text or go to the error stream.
 */
#include "cli/CommandPrinting.h"

#include "addressbook/AddressBookFile.h"
#include "addressbook/ReturnAddresses.h"

#include "common/FileError.h"
#include "common/RegularFile.h"
#include "core/ConfigFile.h"
#include "core/DataFolderSeeding.h"
#include "platform/QtPrintCanvas.h"

#include <QFileInfo>
#include <QPrinterInfo>

namespace envelopia {

bool ConsoleOverflowWarning::continuePrinting(const QString &item, const QString &word, const QString &line)
{
    m_err << "envelopia: Text Overflow: " << overflowWarningLines(item, word, line).first() << Qt::endl;
    return true;
}

std::optional<AppConfig> commandSettings(const AppFolders &folders, QTextStream &err)
{
    try {
        seedDataFolder(folders, planSeeding(folders));
    } catch (const FileError &error) {
        err << "envelopia: " << error.message() << Qt::endl;
        return std::nullopt;
    }
    // Defaults in place of settings that could not be read would print
    // something else than the user set up.
    FileOpening opening;
    // A missing configuration file is no failure: the run goes on with the defaults. This read
    // only tests the file; the settings themselves are read by ConfigFile below.
    if (!readRegularFile(folders.configPath, kLargestDataFile, &opening) && opening.outcome != FileOpening::Missing) {
        err << "envelopia: the configuration file " << opening.error << Qt::endl;
        return std::nullopt;
    }
    AppConfig config = AppConfig::defaults(folders.dataFolder);
    ConfigFile(folders.configPath).read(config);
    // Nobody is there to answer "Use <printer>?".
    config.setFlag(ConfigFlag::ConfirmEnvelopePrint, false);
    return config;
}

std::variant<TSortList, QString> readCommandBook(const QString &path, const AppConfig &config,
                                                 const AppFolders &folders, AddressCaptions *captionsRead)
{
    if (!QFileInfo(path).isFile())
        return QStringLiteral("there is no address book %1").arg(path);
    TSortList list(folders.dataFile(QString::fromLatin1(kReturnAddressFile)));
    list.fileName = path;
    // The sort key is set before the entries are read.
    list.setSortKey(config.sortKey);
    AddressCaptions captions;
    if (const BookReading reading = ReadFile(list, captions); !reading)
        return reading.error;
    if (captionsRead)
        *captionsRead = captions;
    return list;
}

std::unique_ptr<PrintCanvas> openCommandCanvas(const QString &pdfFile, const QString &printer,
                                               const AppConfig &config, QString &error)
{
    if (!pdfFile.isEmpty()) {
        error = pdfTargetProblem(pdfFile);
        if (!error.isEmpty())
            return nullptr;
        return std::make_unique<PdfPrintCanvas>(pdfFile);
    }
    QString name = printer;
    // A configured printer that is no longer installed is passed over for the system's default. A
    // printer named on the command line is never replaced that way: if it is unknown, the check
    // further down refuses it.
    if (name.isEmpty() && !config.defaultPrinter.isEmpty()
        && !QPrinterInfo::printerInfo(config.defaultPrinter).isNull())
        name = config.defaultPrinter;
    if (name.isEmpty())
        name = QPrinterInfo::defaultPrinterName();
    if (name.isEmpty()) {
        error = QStringLiteral("no printer is installed; print to a file with --pdf FILE");
        return nullptr;
    }
    if (QPrinterInfo::printerInfo(name).isNull()) {
        error = QStringLiteral("there is no printer named \"%1\"").arg(name);
        return nullptr;
    }
    return std::make_unique<PrinterPrintCanvas>(name);
}

bool finishCommandCanvas(PrintCanvas &canvas, const QString &pdfFile, QTextStream &err)
{
    // finish() is called inside this condition, and only for a PDF canvas. For a printer the cast
    // gives null and the function reports success.
    if (auto *pdf = dynamic_cast<PdfPrintCanvas *>(&canvas); pdf && !pdf->finish()) {
        err << "envelopia: cannot write " << pdfFile;
        if (!pdf->error().isEmpty())
            err << ": " << pdf->error();
        err << "; it was left as it was" << Qt::endl;
        return false;
    }
    return true;
}

bool parseNumberOption(const QString &text, int low, int high, int &value)
{
    bool ok = false;
    // The value is overwritten even when the text is refused: with limits 1 to 4, "5" leaves 5 in
    // it and "x" leaves 0. Only the returned bool tells whether it may be used.
    value = text.toInt(&ok);
    return ok && value >= low && value <= high;
}

} // namespace envelopia
