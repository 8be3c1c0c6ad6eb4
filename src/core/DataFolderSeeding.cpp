#include "core/DataFolderSeeding.h"

#include "common/FileError.h"

#include <QDir>

namespace envelopia {
namespace {

bool missingOrEmpty(const QString &folder)
{
    return !QDir(folder).exists() || FolderIsEmpty(folder);
}

void makeFolder(const QString &folder)
{
    if (!QDir().mkpath(folder))
        throw FileError(QStringLiteral("Error Creating ") + folder);
}

} // namespace

SeedPlan planSeeding(const AppFolders &folders)
{
    SeedPlan plan;
    // The program may live inside the documents folder; it is never seeded
    // from itself.
    plan.seedDataFolder =
        folders.dataFolder != folders.programFolder && missingOrEmpty(folders.dataFolder);
    plan.seedLogoFolder = missingOrEmpty(folders.logoFolder);
    return plan;
}

void seedDataFolder(const AppFolders &folders, const SeedPlan &plan, const PumpEvents &pump)
{
    makeFolder(folders.logoFolder);
    if (plan.seedLogoFolder) {
        CopyMatchingFiles(folders.programFolder + QStringLiteral("Logos"), folders.logoFolder,
                          QStringLiteral("*.*"), pump);
    }
    if (plan.seedDataFolder) {
        for (const char *mask : kSeedMasks)
            CopyMatchingFiles(folders.programFolder, folders.dataFolder, QString::fromLatin1(mask), pump);
    }
}

} // namespace envelopia
