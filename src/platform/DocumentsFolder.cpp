/*
 * Finds the documents folder and fills in a missing HOME from the password database.
 */
#include "platform/DocumentsFolder.h"

#include <QStandardPaths>
#include <pwd.h>
#include <unistd.h>

namespace envelopia {

DocumentsFolderQuery queryDocumentsFolder()
{
    DocumentsFolderQuery query;
    query.path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Success means only that a path was named, not that the folder exists.
    query.ok = !query.path.isEmpty();
    return query;
}

QString ensureHomeFolder()
{
    if (!qEnvironmentVariableIsEmpty("HOME"))
        return {};
    const passwd *user = ::getpwuid(::getuid());
    // The home folder must be an absolute path and more than "/" alone; otherwise HOME stays
    // unset.
    if (!user || !user->pw_dir || user->pw_dir[0] != '/' || user->pw_dir[1] == '\0')
        return QStringLiteral("there is no home folder (HOME is not set and the user has none in the password "
                              "database); set HOME to the folder Envelopia may keep its files in");
    qputenv("HOME", QByteArray(user->pw_dir));
    return {};
}

} // namespace envelopia
