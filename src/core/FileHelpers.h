#pragma once
// File and folder helpers of the start-up and of every later copy.
#include <QString>
#include <functional>

namespace envelopia {

// Lets pending window work run between items of a long loop.
using PumpEvents = std::function<void()>;

// The platform separator is appended unless the text already ends in one;
// empty text gives the separator alone.
QString withTrailingSlash(const QString &text);

// True when the folder exists and holds no entry at all (hidden ones count).
bool FolderIsEmpty(const QString &folder);

// Copies `source` to `destination` (a file, or a folder that then receives
// a file of the same name), overwriting, whole or not at all. Throws
// FileError with the text "Error Opening " or "Error Creating " followed by
// the path, or "Error Writing " when the destination cannot take the data
// (those two with the system's reason).
void CopyFileTo(const QString &source, const QString &destination);

// Copies every file of `sourceFolder` whose name matches `mask` (a wildcard,
// matched without regard to case; "*.*" matches every name) into
// `destinationFolder`, overwriting. Folders are skipped.
void CopyMatchingFiles(const QString &sourceFolder, const QString &destinationFolder,
                       const QString &mask, const PumpEvents &pump = {});

// A file found write-protected is made writable for its owner when the user
// owns it (what else may change it is left alone). Returns the system's
// error text when the change was refused, else an empty text.
QString ClearReadOnly(const QString &path);

// The value of an environment variable, empty when unset.
QString GetEnvVar(const QString &name);

} // namespace envelopia
