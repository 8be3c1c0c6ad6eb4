/*
 * Finds a numbered name beside a damaged file, and keepDamagedFile also copies the content there.
 * The original is neither moved nor changed, and freeDamagedName creates nothing.
 */
#include "common/DamagedFiles.h"

#include "common/RegularFile.h"

#include <QFile>
#include <QFileInfo>

namespace envelopia {

namespace {

QByteArray contentOf(const QString &path)
{
    return readRegularFile(path, kLargestBook).value_or(QByteArray());
}

} // namespace

QString keepDamagedFile(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return {};
    // The same damage read again (a file only read, at every start) is
    // kept once.
    const QByteArray damaged = contentOf(path);
    QString kept = path + QStringLiteral(".bad");
    for (int n = 2; QFileInfo::exists(kept) && n < 1000; ++n) {
        if (contentOf(kept) == damaged)
            return kept;
        kept = path + QStringLiteral(".bad.%1").arg(n);
    }
    // The copy refuses to overwrite, so when the search ends on a .bad.999 that is taken, it fails
    // and the result is empty.
    return QFile::copy(path, kept) ? kept : QString();
}

QString freeDamagedName(const QString &path)
{
    QString name = path + QStringLiteral(".bad");
    // exists() follows links, so a link whose target is gone counts as taken only through
    // isSymLink().
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n) {
        if (n >= 1000)
            return {};
        name = path + QStringLiteral(".bad.%1").arg(n);
    }
    return name;
}

QString damagedFileKeptSentence(const QString &kept)
{
    return kept.isEmpty() ? QStringLiteral("The damaged file could not be kept.")
                          : QStringLiteral("The damaged file was kept as %1.").arg(kept);
}

} // namespace envelopia
