#include "addressbook/BookBackup.h"

#include "common/AtomicFile.h"
#include "core/AppContext.h"
#include "core/FileHelpers.h"
#include "platform/Dialogs.h"
#include "platform/ReportErrors.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace envelopia {

BackupResult backUpBook(AppContext &context, const QString &book, const QString &folder)
{
    Dialogs &dialogs = context.dialogs;
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        dialogs.inform(QStringLiteral("Directory doesn't exist"), QStringLiteral("directory doesn't exist"));
        return BackupResult::Refused;
    }
    QFile source(book);
    if (!source.open(QIODevice::ReadOnly)) {
        dialogs.inform(QStringLiteral("File not saved"), book + QStringLiteral(" cannot be read: ") + source.errorString());
        return BackupResult::Failed;
    }
    const QByteArray bytes = source.readAll();
    // The room on the destination's own file system, for every destination
    // (drive letters have no counterpart here).
    const QStorageInfo storage(folder);
    if (storage.isValid() && storage.bytesAvailable() >= 0 && storage.bytesAvailable() < bytes.size()) {
        dialogs.inform(QStringLiteral("Not enough room"), QStringLiteral("File won't fit in selected drive"));
        return BackupResult::Refused;
    }
    const QString target = withTrailingSlash(folder) + QFileInfo(book).fileName();
    if (QFileInfo(target).canonicalFilePath() == QFileInfo(book).canonicalFilePath()) {
        dialogs.inform(QStringLiteral("File not saved"),
                       target + QStringLiteral(" is the address book itself; choose another folder"));
        return BackupResult::Refused;
    }
    if (QFileInfo::exists(target)
        && !dialogs.confirm(QStringLiteral(" File exists"),
                            target + QStringLiteral(" already exists.\nDo you want to overwrite the file?"),
                            DialogButtons::YesCancel))
        return BackupResult::Refused;

    // Whole or not at all, and compared before it counts as saved.
    const bool written = bool(writeFileAtomically(target, bytes));
    QFile copy(target);
    if (!written || !copy.open(QIODevice::ReadOnly) || copy.readAll() != bytes) {
        dialogs.inform(QStringLiteral("File not saved"), target + QStringLiteral(" was not saved"));
        return BackupResult::Failed;
    }
    dialogs.inform(QStringLiteral("File saved"), QFileInfo(book).fileName() + QStringLiteral(" saved to: ") + folder);
    context.settings.addressBackupDir = folder;
    reportFileErrors(dialogs, [&] { context.config.writeAddressBackupDir(folder); });
    return BackupResult::Saved;
}

} // namespace envelopia
