/*
 * Builds the full list of candidate paths in display order, then keeps those that are files, so
 * the order survives the filtering.
 */
#include "envelope/DataFileList.h"

#include "addressbook/ReturnAddresses.h"
#include "contentlists/ListFiles.h"
#include "envelope/EnvelopeTypes.h"
#include "printsetup/PrinterSettingsFile.h"

#include <QFileInfo>

namespace envelopia {

QStringList existingDataFiles(const AppFolders &folders, bool metric)
{
    QStringList candidates{folders.configPath, folders.dataFile(QString::fromLatin1(kReturnAddressFile))};
    for (int slot = 4; slot >= 1; --slot)
        candidates << folders.dataFile(printerSettingsFile(slot));
    // The mode changes only the label and envelope data files; the other candidates are the same
    // in both.
    const ModeFiles files = modeFiles(metric);
    candidates << folders.dataFile(QString::fromLatin1(kNoteListFile))
               << folders.dataFile(QString::fromLatin1(kPrefixListFile))
               << folders.dataFile(QString::fromLatin1(files.labelData))
               << folders.dataFile(QString::fromLatin1(files.envelopeData));
    QStringList existing;
    for (const QString &file : candidates) {
        // isFile is false for a missing path and also for a folder of that name.
        if (QFileInfo(file).isFile())
            existing << file;
    }
    return existing;
}

} // namespace envelopia
