#include "exchange/ExportTarget.h"

#include "addressbook/AddressBookFile.h"
#include "common/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace envelopia {
namespace {

// The same file also through a symbolic or hard link: the same device and
// inode.
bool sameFile(const QString &a, const QString &b)
{
    struct stat first {};
    struct stat second {};
    // A failed stat, as for a target that does not exist yet, counts as a different file.
    return ::stat(QFile::encodeName(a).constData(), &first) == 0
        && ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev
        && first.st_ino == second.st_ino;
}

} // namespace

std::optional<QString> exportTargetProblem(const QString &book, const QString &target)
{
    if (sameFile(book, target))
        return QStringLiteral("%1 is the address book being exported; choose another file for the export").arg(target);
    // A device, a pipe or a folder would be replaced by a regular file.
    if (const std::optional<QString> kind = unreplaceableKind(target))
        return QStringLiteral("%1 is %2, not a file an export can be written to").arg(target, *kind);
    if (QFileInfo(target).isFile() && fileHasAddressBookSignature(target))
        return QStringLiteral("%1 is an address book; an export never writes over one").arg(target);
    return std::nullopt;
}

} // namespace envelopia
