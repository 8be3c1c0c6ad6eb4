/*
 * Derives every folder and the configuration path by joining strings; nothing is created on disk.
 */
#include "core/AppFolders.h"

#include "core/FileHelpers.h"

#include <QFileInfo>

namespace envelopia {

AppFolders AppFolders::compute(const QString &programFolder, const QString &documentsFolder,
                               const QString &executableName)
{
    AppFolders folders;
    folders.programFolder = withTrailingSlash(programFolder);
    folders.dataFolder = withTrailingSlash(withTrailingSlash(documentsFolder) + QStringLiteral("Envelopia"));
    folders.logoFolder = withTrailingSlash(folders.dataFolder + QStringLiteral("Logos"));
    // Only the last extension is dropped: "mailer.v2.exe" gives "mailer.v2.ini". dataFolder must
    // be set before this and logoFolder, as both build on it.
    folders.configPath = folders.dataFolder + QFileInfo(executableName).completeBaseName()
        + QStringLiteral(".ini");
    return folders;
}

} // namespace envelopia
