/*
 * Copies files and answers small questions about paths, permissions and the environment.
 * CopyMatchingFiles lists a folder by mask and hands each name to CopyFileTo, which reads the
 * source into memory and replaces the target in one atomic write. Failed copies surface as
 * FileError; ClearReadOnly instead returns text, empty when there is nothing to report.
 */
#include "core/FileHelpers.h"

#include "common/AtomicFile.h"
#include "common/FileError.h"
#include "common/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include <unistd.h>

namespace envelopia {

QString withTrailingSlash(const QString &text)
{
    const QChar separator = QDir::separator();
    return text.endsWith(separator) ? text : text + separator;
}

QString ClearReadOnly(const QString &path)
{
    QFile file(path);
    const QFileDevice::Permissions permissions = file.permissions();
    // A file owned by somebody else also gives the empty text: no change was attempted, so none
    // was refused.
    if (permissions.testFlag(QFileDevice::WriteOwner) || QFileInfo(path).ownerId() != uint(getuid()))
        return {};
    if (file.setPermissions(permissions | QFileDevice::WriteOwner))
        return {};
    return file.errorString();
}

bool FolderIsEmpty(const QString &folder)
{
    const QDir dir(folder);
    // The exists test comes first because a missing folder also lists no entries and would pass
    // for an empty one.
    return dir.exists()
        && dir.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

void CopyFileTo(const QString &source, const QString &destination)
{
    QString target = destination;
    if (QFileInfo(destination).isDir())
        target = withTrailingSlash(destination) + QFileInfo(source).fileName();

    FileOpening opening;
    const auto bytes = readRegularFile(source, kLargestBook, &opening);
    if (!bytes)
        throw FileError(QStringLiteral("Error Opening ") + source);
    // Whole or not at all: a copy cut short by a full disk leaves no empty
    // file behind that a later start would take for the real one.
    const AtomicWrite written = writeFileAtomically(target, *bytes);
    // NotCreated is tested first, since the general test below would catch it too and report a
    // write error.
    if (written.outcome == AtomicWrite::NotCreated)
        throw FileError(QStringLiteral("Error Creating ") + target + QStringLiteral(": ") + written.error);
    if (!written)
        throw FileError(QStringLiteral("Error Writing ") + target + QStringLiteral(": ") + written.error);
}

void CopyMatchingFiles(const QString &sourceFolder, const QString &destinationFolder,
                       const QString &mask, const PumpEvents &pump)
{
    // "*.*" names every file, also those without an extension.
    const QString pattern = mask == QLatin1String("*.*") ? QStringLiteral("*") : mask;
    const QDir source(sourceFolder);
    // The names are fixed before the first copy. A FileError from a copy ends the loop, and files
    // copied before it stay.
    const QStringList names =
        source.entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &name : names) {
        // An empty std::function throws when called, so the default pump is skipped.
        if (pump)
            pump();
        CopyFileTo(source.filePath(name), withTrailingSlash(destinationFolder) + name);
    }
}

QString GetEnvVar(const QString &name)
{
    return qEnvironmentVariable(name.toLocal8Bit().constData());
}

} // namespace envelopia
