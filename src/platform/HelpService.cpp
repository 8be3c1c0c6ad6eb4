/*
 * Builds help page paths by plain joining, so the program folder must end with a slash.
 */
#include "platform/HelpService.h"

#include <QFileInfo>

namespace envelopia {

QString helpContentsPath(const QString &programFolder)
{
    return programFolder + QStringLiteral("help/index.html");
}

QString helpPagePath(const QString &programFolder, int topic)
{
    const QString page = programFolder + QStringLiteral("help/%1.html").arg(topic);
    // Only the topic page is checked for existence.
    return QFileInfo::exists(page) ? page : helpContentsPath(programFolder);
}

} // namespace envelopia
