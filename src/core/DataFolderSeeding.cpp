#include "core/DataFolderSeeding.h"

#include "common/FileError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace envelopia {
namespace {

void makeFolder(const QString &folder)
{
    if (!QDir().mkpath(folder))
        throw FileError(QStringLiteral("Error Creating ") + folder);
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
