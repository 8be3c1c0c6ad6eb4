#pragma once
// The one way the program rewrites a file: the bytes go to a temporary file
// in the same folder, which is then renamed over the old one, so a failed
// write never leaves a half-written file behind.
#include <QByteArrayView>
#include <QString>

namespace envelopia {

struct AtomicWrite {
    enum Outcome { Written, NotCreated, NotWritten };
    Outcome outcome = Written;
    QString error; // the system's reason when not written
    explicit operator bool() const { return outcome == Written; }
};

// NotCreated: the temporary file could not be made (the old file is
// untouched); NotWritten: writing or the final rename failed.
AtomicWrite writeFileAtomically(const QString &path, QByteArrayView bytes);

// The same for a file written piece by piece, so a large file is never held
// whole: the old file is replaced only by commit(), and a writer destroyed
// without it leaves the old file as it was.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const QString &path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter &) = delete;
    AtomicFileWriter &operator=(const AtomicFileWriter &) = delete;
    // False (NotCreated) when the temporary file cannot be made.
    AtomicWrite open();
    // False after the first piece that could not be written.
    bool write(QByteArrayView bytes);
    AtomicWrite commit();

private:
    struct Private;
    Private *d;
};

// The same; any failure throws FileError with `what` (default: the path)
// named: "Cannot write <what>: <reason>".
void writeFileOrThrow(const QString &path, QByteArrayView bytes, const QString &what = {});

// True when the file at `path` holds exactly `bytes`: a write that would
// change nothing (most writes at close) is left out, and with it the wait
// for the disk.
bool fileHolds(const QString &path, QByteArrayView bytes);

} // namespace envelopia
