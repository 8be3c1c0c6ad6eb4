#include "addressbook/RecentBooks.h"

#include "common/RegularFile.h"

#include "common/AtomicFile.h"
#include "platform/ProfileFile.h"

#include <QFile>

namespace envelopia {

void RecentBooks::add(const QString &path)
{
    // One line a name: a name with a line break would come back as two.
    if (holdsLineBreak(path))
        return;
    // Paths that differ in letter case, or by a blank, are other files here.
    m_paths.removeAll(path);
    m_paths.prepend(path);
    while (m_paths.size() > Max)
        m_paths.removeLast();
}

void RecentBooks::load(const QString &file)
{
    m_paths.clear();
    QFile in(file);
    if (openRegularFile(in, kLargestDataFile))
        read(in);
}

void RecentBooks::read(QIODevice &in)
{
    m_paths.clear();
    // Paths are the file system's names, kept as UTF-8 exactly as written:
    // only the line end is taken off.
    while (m_paths.size() < Max && !in.atEnd()) {
        QByteArray bytes = in.readLine();
        while (bytes.endsWith('\n') || bytes.endsWith('\r'))
            bytes.chop(1);
        const QString line = QString::fromUtf8(bytes);
        if (!line.isEmpty() && !m_paths.contains(line))
            m_paths.append(line);
    }
}

bool RecentBooks::save(const QString &file) const
{
    const QByteArray bytes = toBytes();
    return fileHolds(file, bytes) || bool(writeFileAtomically(file, bytes));
}

QByteArray RecentBooks::toBytes() const
{
    QByteArray text;
    for (const QString &path : m_paths)
        text += path.toUtf8() + "\r\n";
    return text;
}

} // namespace envelopia
