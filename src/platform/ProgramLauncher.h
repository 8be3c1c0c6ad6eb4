#pragma once
#include <QString>

namespace envelopia {

// Starts `program` with `argument`, unless a program whose process name is
// `windowClass` is already running: then that one is left to the user (this
// desktop offers no portable way to raise another program's window) and the
// call succeeds. The program is started directly, never through a shell, so
// the argument cannot change what runs. An empty argument is not passed.
bool RunOrActivate(const QString &program, const QString &argument, const QString &windowClass);

// True when a process with this name runs for any user.
bool isProcessRunning(const QString &processName);

} // namespace envelopia
