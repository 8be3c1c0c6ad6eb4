#pragma once
// Whether a file may receive an export: never the book being exported
// (under any name: another path, a link), never any address book, never
// anything but a regular file (a device, a pipe, a folder).
#include <QString>
#include <optional>

namespace envelopia {

// Why `target` must not be written with an export of `book`; nothing when
// it may be.
std::optional<QString> exportTargetProblem(const QString &book, const QString &target);

} // namespace envelopia
