#include "core/DataFolderSeeding.h"

#include "common/FileError.h"
#include "common/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace envelopia {
namespace {

// What stands in the way of `folder`: the first part of its path that is
// there but no folder, loops, or cannot be entered, or the system's reason.
QString whyNoFolder(const QString &folder)
{
    QStringList parts;
    for (QString at = QDir::cleanPath(folder); !at.isEmpty() && at != QLatin1String("/"); at = QFileInfo(at).path())
        parts.prepend(at);
    for (const QString &part : std::as_const(parts)) {
        struct stat info {};
        if (::stat(QFile::encodeName(part).constData(), &info) != 0) {
            const int error = errno;
            if (error == ENOENT) {
                struct stat link {};
                if (::lstat(QFile::encodeName(part).constData(), &link) == 0)
                    return QStringLiteral("%1 is a symbolic link to nothing").arg(part);
                continue;
            }
            if (error == ELOOP)
                return QStringLiteral("%1 is a loop of symbolic links").arg(part);
            return QStringLiteral("%1: %2").arg(part, systemErrorText(error));
        }
        if (!S_ISDIR(info.st_mode)) {
            return QStringLiteral("%1 is %2, not a folder").arg(part, fileKindText(info.st_mode));
        }
        if (::access(QFile::encodeName(part).constData(), X_OK) != 0)
            return QStringLiteral("%1 cannot be entered: %2").arg(part, systemErrorText(errno));
    }
    return QString();
}

void makeFolder(const QString &folder)
{
    if (QDir().mkpath(folder) && QFileInfo(folder).isDir())
        return;
    const int error = errno;
    QString why = whyNoFolder(folder);
    if (why.isEmpty())
        why = systemErrorText(error);
    throw FileError(QStringLiteral("Error Creating %1: %2").arg(folder, why));
}

// The names in `source` matching one of `masks` (without regard to case)
// that `destination` does not hold; anything there, even a folder or a
// broken link, counts as held.
QStringList missingNames(const QString &source, const QString &destination, const QStringList &masks)
{
    const QDir from(source);
    const QDir to(destination);
    QStringList names;
    for (const QString &mask : masks) {
        for (const QString &name : from.entryList({mask}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
            const QFileInfo there(to.filePath(name));
            if (!there.exists() && !there.isSymLink() && !names.contains(name))
                names << name;
        }
    }
    return names;
}

void copyNames(const QString &source, const QString &destination, const QStringList &names, const PumpEvents &pump)
{
    for (const QString &name : names) {
        if (pump)
            pump();
        CopyFileTo(QDir(source).filePath(name), withTrailingSlash(destination) + name);
    }
}

} // namespace

namespace {

QString markerPath(const AppFolders &folders)
{
    return folders.dataFolder + QLatin1String(kSeedingMarker);
}

// A folder that is not there yet, or holds nothing.
bool missingOrEmpty(const QString &folder)
{
    return !QFileInfo::exists(folder) || FolderIsEmpty(folder);
}

} // namespace

SeedPlan planSeeding(const AppFolders &folders)
{
    SeedPlan plan;
    // Only the folder decides: once it holds any file, nothing is copied
    // again, so what the user deleted stays deleted. A first start cut short
    // (a full disk) left its marker, and the next one completes it.
    const bool unfinished = QFileInfo::exists(markerPath(folders));
    // The program may live inside the documents folder; it is never seeded
    // from itself.
    if (folders.dataFolder != folders.programFolder && (unfinished || missingOrEmpty(folders.dataFolder))) {
        QStringList masks;
        for (const char *mask : kSeedMasks)
            masks << QString::fromLatin1(mask);
        plan.dataFiles = missingNames(folders.programFolder, folders.dataFolder, masks);
    }
    const QString shippedLogos = folders.programFolder + QStringLiteral("Logos");
    if (QDir(shippedLogos) != QDir(folders.logoFolder) && (unfinished || missingOrEmpty(folders.logoFolder)))
        plan.logoFiles = missingNames(shippedLogos, folders.logoFolder, {QStringLiteral("*")});
    return plan;
}

void seedDataFolder(const AppFolders &folders, const SeedPlan &plan, const PumpEvents &pump)
{
    makeFolder(folders.logoFolder);
    if (!plan.copiesAnything())
        return;
    const QString marker = markerPath(folders);
    if (!QFileInfo::exists(marker)) {
        QFile file(marker);
        if (!file.open(QIODevice::WriteOnly))
            throw FileError(QStringLiteral("Error Creating %1: %2").arg(marker, file.errorString()));
    }
    copyNames(folders.programFolder + QStringLiteral("Logos"), folders.logoFolder, plan.logoFiles, pump);
    copyNames(folders.programFolder, folders.dataFolder, plan.dataFiles, pump);
    QFile::remove(marker);
}

} // namespace envelopia
