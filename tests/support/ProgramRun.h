#pragma once
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace envelopia::test {

// The environment for the program started as a child of a test.
//
// The program reads logo pictures through Qt's image plug-ins, which load
// libjpeg (libjpeg-turbo keeps a thread-local SIMD flag) at run time. This
// compiler's leak checker misreads the dynamic thread-local block of such a
// library (a bogus range like 0x9c0-0x800001ac2) and crashes in its own
// tracer at exit, so a passing program ends with code 1. The child therefore
// runs with the thread-local scan off; leak checking itself stays on, and the
// test executable keeps the full scan for our own code.
inline QProcessEnvironment childProgramEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without the scan, memory that system libraries keep in thread-local
    // slots looks lost: the suppressions name those libraries.
    QStringList lsan = env.value(QStringLiteral("LSAN_OPTIONS")).split(u':', Qt::SkipEmptyParts);
    if (!lsan.join(u':').contains(QStringLiteral("suppressions=")))
        lsan << QStringLiteral("suppressions=" ENVELOPIA_TEST_SOURCE_DIR "lsan.supp");
    lsan << QStringLiteral("use_tls=0");
    env.insert(QStringLiteral("LSAN_OPTIONS"), lsan.join(u':'));
    // The program run by a test keeps nothing in the desktop's secret store.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/envelopia-test-bus"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

struct ProgramRun {
    int exitCode = -1;
    QByteArray out;
    QString err;
};

// Runs the built program with `arguments` to its end (at most a minute).
inline ProgramRun runProgram(const QStringList &arguments,
                             const QProcessEnvironment &env = childProgramEnvironment())
{
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(ENVELOPIA_PROGRAM_DIR "envelopia"), arguments);
    if (!program.waitForFinished(60000))
        return {-1, {}, QStringLiteral("the program did not finish within a minute")};
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
            program.readAllStandardOutput(), QString::fromLocal8Bit(program.readAllStandardError())};
}

} // namespace envelopia::test
