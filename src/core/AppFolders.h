#pragma once
// The program's folders, fixed once at start-up before any window exists.
#include <QString>

namespace envelopia {

struct AppFolders {
    QString programFolder;  // shipped, read-only originals; ends in a separator
    QString dataFolder;     // every file the program writes; ends in a separator
    QString logoFolder;     // data folder + "Logos"
    QString configPath;     // data folder + executable name + ".ini"

    // `executableName` may carry an extension; it is replaced by ".ini".
    static AppFolders compute(const QString &programFolder, const QString &documentsFolder,
                              const QString &executableName);

    // A file name in the data folder.
    QString dataFile(const QString &name) const { return dataFolder + name; }
};

} // namespace envelopia
