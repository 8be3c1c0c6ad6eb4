#include "addressbook/BookBackup.h"

#include "common/RegularFile.h"

#include "common/AtomicFile.h"
#include "core/AppContext.h"
#include "core/FileHelpers.h"
#include "platform/Dialogs.h"
#include "platform/ReportErrors.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace envelopia {
namespace {

// The system's reason as the user may act on it.
QString writeFailureReason(const QString &error)
{
    return error.isEmpty() ? QStringLiteral("the system gave no reason") : error;
}

} // namespace

BackupResult backUpBook(AppContext &context, const QString &book, const QString &folder)
{
    Dialogs &dialogs = context.dialogs;
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        dialogs.inform(QStringLiteral("Directory doesn't exist"), QStringLiteral("directory doesn't exist"));
        return BackupResult::Refused;
    }
    FileOpening opening;
    const auto read = readRegularFile(book, kLargestBook, &opening);
    if (!read) {
        dialogs.inform(QStringLiteral("File not saved"), opening.error);
        return BackupResult::Failed;
    }
    const QByteArray &bytes = *read;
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
    // A failure says why, in the system's words (no room left, no
    // permission, a read-only file system).
    const AtomicWrite written = writeFileAtomically(target, bytes);
    if (!written) {
        dialogs.inform(QStringLiteral("File not saved"),
                       target + QStringLiteral(" was not saved: ") + writeFailureReason(written.error));
        return BackupResult::Failed;
    }
    QFile copy(target);
    if (!copy.open(QIODevice::ReadOnly) || copy.readAll() != bytes) {
        dialogs.inform(QStringLiteral("File not saved"),
                       target + QStringLiteral(" was not saved: the copy read back differs from the address book"));
        return BackupResult::Failed;
    }
    dialogs.inform(QStringLiteral("File saved"), QFileInfo(book).fileName() + QStringLiteral(" saved to: ") + folder);
    context.settings.addressBackupDir = folder;
    reportFileErrors(dialogs, [&] { context.config.writeAddressBackupDir(folder); });
    return BackupResult::Saved;
}

} // namespace envelopia
