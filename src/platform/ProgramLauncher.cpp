/*
 * Starts a program detached unless a process of the given name already runs, judged by the names
 * under /proc.
 */
#include "platform/ProgramLauncher.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace envelopia {

bool isProcessRunning(const QString &processName)
{
    if (processName.isEmpty())
        return false;
    // The kernel keeps at most 15 characters of a process name.
    const QByteArray wanted = processName.toLocal8Bit().left(15);
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isPid = false;
        entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        QFile comm(QStringLiteral("/proc/%1/comm").arg(entry));
        // The kernel ends the name with a line feed, which trimmed() takes off before the
        // comparison.
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == wanted)
            return true;
    }
    return false;
}

bool RunOrActivate(const QString &program, const QString &argument, const QString &windowClass)
{
    // The window class is compared as a process name; a match returns true without starting
    // anything.
    if (isProcessRunning(windowClass))
        return true;
    QStringList arguments;
    // An empty argument is left out, otherwise the program would receive an empty string.
    if (!argument.isEmpty())
        arguments << argument;
    return QProcess::startDetached(program, arguments);
}

} // namespace envelopia
