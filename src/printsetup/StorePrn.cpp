/*
 * Saves the current printer with its settings to a file and puts such a file back in force. Both
 * directions pass through two layers: PrinterSettingsFile for the names and the outer layout,
 * PrinterSettingsBlock for the settings inside. restore() finishes reading and checking before it
 * touches the printer service, so a damaged file changes nothing.
 */
#include "printsetup/StorePrn.h"

#include "common/RegularFile.h"

#include "common/AtomicFile.h"
#include "common/FileError.h"
#include "printsetup/PrinterService.h"
#include "printsetup/PrinterSettingsFile.h"

#include <QFile>
#include <QSaveFile>

namespace envelopia {
namespace {

// No settings file of this program comes near this; a larger one is not read.
constexpr qint64 kLargestSettingsFile = 16 * 1024 * 1024;

} // namespace

void TStorePrn::store(const QString &path) const
{
    const PrinterIdentity who = m_printers.identity();
    PrinterSettingsFile file{who.device, who.driver, who.port, m_printers.captureSettings().toBytes()};
    writeFileOrThrow(path, file.toBytes());
}

TStorePrn::Restored TStorePrn::restore(const QString &path, QString *problem) const
{
    QFile in(path);
    if (!in.exists())
        return Restored::NoFile;
    // Callers may pass no `problem`, so the text is written only when there is somewhere to put
    // it.
    auto damaged = [&](const QString &why) {
        if (problem)
            *problem = path + QStringLiteral(": ") + why;
        return Restored::Damaged;
    };
    // Tested before the file is opened, so that readAll() below is not asked to load a file over
    // 16 MiB into memory.
    if (in.size() > kLargestSettingsFile)
        return damaged(QStringLiteral("the file is too large to be printer settings"));
    if (const FileOpening opening = openRegularFile(in, kLargestSettingsFile); !opening)
        return damaged(opening.error);
    const auto read = PrinterSettingsFile::fromBytes(in.readAll());
    if (const QString *error = std::get_if<QString>(&read))
        return damaged(*error);
    const PrinterSettingsFile &file = std::get<PrinterSettingsFile>(read);
    const auto settings = PrinterSettingsBlock::fromBytes(file.block);
    if (!settings)
        return damaged(QStringLiteral("the printer settings are not readable"));

    const QStringList installed = m_printers.installedPrinters();
    // The stored device name may be cut to its field, hence storedNameMatches() instead of a plain
    // comparison; from here on the full installed name is used.
    const auto printer = std::find_if(installed.begin(), installed.end(),
                                      [&](const QString &name) { return storedNameMatches(file.device, name); });
    if (printer == installed.end()) {
        if (problem)
            *problem = QStringLiteral("The printer %1 is no longer installed").arg(file.device);
        return Restored::PrinterGone;
    }
    if (!m_printers.makeCurrent(*printer))
        return Restored::PrinterGone;
    // Must follow makeCurrent(): the settings go to whichever printer is current, and a change of
    // printer would clear the paper source they set.
    m_printers.applySettings(*settings);
    return Restored::Done;
}

} // namespace envelopia
