#pragma once
// The one way the program rewrites a file: the bytes go to a temporary file
// in the same folder, which is then renamed over the old one, so a failed
// write never leaves a half-written file behind.
#include <QByteArrayView>
#include <QString>
#include <optional>

class QIODevice;

namespace envelopia {

struct AtomicWrite {
    enum Outcome { Written, NotCreated, NotWritten };
    Outcome outcome = Written;
    QString error; // the system's reason when not written
    explicit operator bool() const { return outcome == Written; }
};

// What `path` is when a new file must not be renamed over it, through any
// symbolic links: "a folder", "a pipe", "a socket", "a device" or "a loop of
// symbolic links". Nothing for a regular file or a name not yet taken: the
// rename would put a regular file in place of the system's /dev/null.
std::optional<QString> unreplaceableKind(const QString &path);

// The temporary file's name for a write of `path`: `path` + ".envelopia-"
// + six letters or digits, in the same folder.
inline constexpr char kTemporaryInfix[] = ".envelopia-";

// Removes what a write of `path` killed before its rename left: regular
// files of ours with its temporary names, untouched for a minute (a write
// under way is younger). Every write of `path` calls it first.
void removeStaleTemporaries(const QString &path);

// NotCreated: the temporary file could not be made, or `path` names
// something other than a regular file (the old file is untouched);
// NotWritten: writing or the final rename failed. A symbolic link is
// followed: the file it names is replaced, the link stays.
// Who may read the new file: as the user's umask says (a replaced file
// keeps its own mode), or its owner alone (files that name servers, users
// and their cards), from the moment the temporary file is made.
enum class FileAccess { AsUsual, OwnerOnly };

AtomicWrite writeFileAtomically(const QString &path, QByteArrayView bytes, FileAccess access = FileAccess::AsUsual);

// The same for a file written piece by piece, so a large file is never held
// whole: the old file is replaced only by commit(), and a writer destroyed
// (or cancelled) without it leaves the old file as it was.
class AtomicFileWriter {
public:
    // `buffered`: pieces gather in memory before they go to the file (many
    // small writes, as a PDF writer makes); commit() still says whether the
    // last of them reached the disk.
    explicit AtomicFileWriter(const QString &path, bool buffered = false, FileAccess access = FileAccess::AsUsual);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter &) = delete;
    AtomicFileWriter &operator=(const AtomicFileWriter &) = delete;
    // False (NotCreated) when the temporary file cannot be made.
    AtomicWrite open();
    // False after the first piece that could not be written.
    bool write(QByteArrayView bytes);
    // For a writer of its own that writes into the temporary file; its
    // failures are found by commit().
    QIODevice *device();
    AtomicWrite commit();
    // Drops the temporary file; the old file stays.
    void cancel();
    // Why writing stopped, as the system said it; empty while all is well.
    QString failure() const;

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
