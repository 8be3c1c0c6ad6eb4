#include "core/AppFolders.h"

#include "core/FileHelpers.h"

#include <QFileInfo>

namespace envelopia {

AppFolders AppFolders::compute(const QString &programFolder, const QString &documentsFolder,
                               const QString &executableName)
{
    AppFolders folders;
    folders.programFolder = AddBackslash(programFolder);
    folders.dataFolder = AddBackslash(AddBackslash(documentsFolder) + QStringLiteral("Envelopia"));
    folders.logoFolder = AddBackslash(folders.dataFolder + QStringLiteral("Logos"));
    folders.configPath = folders.dataFolder + QFileInfo(executableName).completeBaseName()
        + QStringLiteral(".ini");
    return folders;
}

} // namespace envelopia
