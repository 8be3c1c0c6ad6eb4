#include "addressbook/RecentBooks.h"

#include "common/AtomicFile.h"

#include <QFile>

namespace envelopia {

void RecentBooks::add(const QString &path)
{
    m_paths.removeIf([&path](const QString &known) { return known.compare(path, Qt::CaseInsensitive) == 0; });
    m_paths.prepend(path);
    while (m_paths.size() > Max)
        m_paths.removeLast();
}

void RecentBooks::load(const QString &file)
{
    m_paths.clear();
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return;
    // Paths are the file system's names, kept as UTF-8.
    while (m_paths.size() < Max && !in.atEnd()) {
        const QString line = QString::fromUtf8(in.readLine()).trimmed();
        if (!line.isEmpty() && !m_paths.contains(line, Qt::CaseInsensitive))
            m_paths.append(line);
    }
}

bool RecentBooks::save(const QString &file) const
{
    QByteArray text;
    for (const QString &path : m_paths)
        text += path.toUtf8() + "\r\n";
    return bool(writeFileAtomically(file, text));
}

} // namespace envelopia
