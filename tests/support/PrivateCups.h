#pragma once
// The tests' own CUPS server (tests/cups, started by test.sh as root): its
// folder, and the PDF file a queue writes into its out/ folder.
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QThread>

namespace envelopia::test {

// Empty when the tests run without the private server.
inline QString privateCupsDir()
{
    return qEnvironmentVariable("ENVELOPIA_TEST_CUPS_DIR");
}

// The path of a queue's output file once the queue has written it (at most
// 30 seconds); the file may still be missing when the queue failed.
inline QString waitForQueueOutput(const QString &name)
{
    const QString path = privateCupsDir() + QStringLiteral("/out/") + name;
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(path) && waited.elapsed() < 30000)
        QThread::msleep(100);
    QThread::msleep(500); // the queue finishes writing
    return path;
}

} // namespace envelopia::test
