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
    // The queue writes the file while the job runs: it is whole once it
    // ends as every PDF ends (a fixed wait lost the race on a busy machine).
    const auto whole = [&path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) && file.readAll().trimmed().endsWith("%%EOF");
    };
    while (!whole() && waited.elapsed() < 30000)
        QThread::msleep(100);
    return path;
}

} // namespace envelopia::test
