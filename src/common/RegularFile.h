#pragma once
// Opening a file the user or the data folder hands the program: only a
// regular file is opened, and only up to a size the program can hold. A pipe
// would block the window for ever, a device (/dev/zero) never ends, and a
// huge file would be taken in whole.
#include <QByteArray>
#include <QString>
#include <optional>

class QFile;

namespace envelopia {

// Bounds for the kinds of file the program reads.
constexpr qint64 kLargestDataFile = 64LL * 1024 * 1024;    // settings, lists, records, catalogues
constexpr qint64 kLargestBook = 410LL * 1000 * 1000 + 410; // a million entries and the header
constexpr qint64 kLargestImport = 1024LL * 1024 * 1024;   // text and vCard files to import

struct FileOpening {
    enum Outcome { Opened, Missing, NotRegular, TooLarge, Unreadable };
    Outcome outcome = Opened;
    // What went wrong, a sentence that names the file ("… cannot be read:
    // Permission denied", "… is not a regular file").
    QString error;
    explicit operator bool() const { return outcome == Opened; }
};

// What a file of this mode (stat's st_mode) is, as a message names it: "a
// file", "a folder", "a pipe", "a socket" or "a device".
QString fileKindText(unsigned mode);

// True when nothing is at `path` (or a symbolic link to nothing): the
// program's defaults stand in. A loop of links, a folder cut off by its
// permissions are there, and their reading fails with the reason.
bool fileIsMissing(const QString &path);

// Opens `file` (its name set) for reading when it is a regular file of at
// most `largest` bytes. The check and the open are one step: a name swapped
// for a pipe in between cannot make the open block.
FileOpening openRegularFile(QFile &file, qint64 largest);

// The whole of a regular file of at most `largest` bytes; `failure`, when
// given, says why there is nothing.
std::optional<QByteArray> readRegularFile(const QString &path, qint64 largest, FileOpening *failure = nullptr);

} // namespace envelopia
