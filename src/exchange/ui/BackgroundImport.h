#pragma once
// An import file read on a thread of its own while the window stays
// responsive: a progress bar with Cancel shows how far the reading is, and a
// cancelled reading hands back nothing, so the book stays as it was.
#include "exchange/BookImport.h"

#include <QObject>
#include <atomic>

class QWidget;

namespace envelopia {

class BackgroundImport : public QObject {
    Q_OBJECT
public:
    explicit BackgroundImport(QWidget *window);
    // Reads the whole source; returns when it is read or cancelled
    // (`cancelled` set and no entries).
    ImportReading read(const ImportSource &source);
    // Stops the reading under way, as the progress bar's Cancel does.
    void cancel();

signals:
    // The part of the file read so far, in bytes; first sent as the reading
    // starts.
    void progressed(qint64 done, qint64 total);

private:
    QWidget *m_window;
    std::atomic<bool> m_cancel{false};
};

} // namespace envelopia
