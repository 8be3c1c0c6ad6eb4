/*
 * Reads an import file on a worker thread while a local event loop keeps the window alive, then
 * returns the result as a plain synchronous call would. The worker fills local variables that are
 * read here only after wait(). During the reading the two threads share just atomics: the byte
 * counts and the cancel flag.
 */
#include "exchange/ui/BackgroundImport.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QWidget>
#include <QTimer>
#include <atomic>

namespace envelopia {

BackgroundImport::BackgroundImport(QWidget *window) : QObject(window), m_window(window) {}

void BackgroundImport::cancel()
{
    m_cancel = true;
}

ImportReading BackgroundImport::read(const ImportSource &source)
{
    // A cancel left over from an earlier reading must not end this one.
    m_cancel = false;
    std::atomic<qint64> done{0};
    std::atomic<qint64> total{0};
    ImportReading reading;
    QList<AddressRecord> entries;
    QThread *worker = QThread::create([&] {
        reading = readImportFile(
            source, [&](const AddressRecord &entry) { entries << entry; },
            [&](qint64 at, qint64 size) {
                done = at;
                total = size;
                return !m_cancel;
            });
    });

    QProgressDialog progress(QStringLiteral("Reading %1...").arg(source.path), QStringLiteral("Cancel"), 0, 1000,
                             m_window);
    progress.setWindowTitle(QStringLiteral("Import"));
    progress.setWindowModality(Qt::WindowModal);
    // A short reading shows no bar at all.
    progress.setMinimumDuration(500);
    connect(&progress, &QProgressDialog::canceled, this, &BackgroundImport::cancel);
    QTimer tick;
    tick.setInterval(100);
    connect(&tick, &QTimer::timeout, this, [&] {
        const qint64 size = total;
        // The total is 0 until the first report, so the division has to wait. 512 of 2048 bytes
        // gives 250 on the bar's scale of 1000.
        if (size > 0)
            progress.setValue(int(1000 * done / size));
        emit progressed(done, size);
    });
    QEventLoop loop;
    connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    emit progressed(0, 0);
    tick.start();
    if (!worker->isFinished())
        loop.exec();
    // Makes the worker's writes visible to the code below; a QThread must also not be deleted
    // while it runs.
    worker->wait();
    delete worker;
    tick.stop();
    progress.reset();
    if (reading.error.isEmpty() && !reading.cancelled)
        reading.entries = std::move(entries);
    return reading;
}

} // namespace envelopia
