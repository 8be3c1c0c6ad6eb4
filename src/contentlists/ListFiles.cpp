/*
 * Reads and writes the line-by-line list files and turns a text box's text into items.
 */
#include "contentlists/ListFiles.h"

#include "common/RegularFile.h"

#include "common/AtomicFile.h"
#include "common/Cp1252.h"
#include "common/FileError.h"
#include "contentlists/BuiltinLists.h"

#include <QFile>
#include <QSaveFile>

namespace envelopia {

std::optional<QStringList> readListFile(const QString &path)
{
    auto read = readRegularFile(path, kLargestDataFile);
    if (!read)
        return std::nullopt;
    QByteArray bytes = std::move(*read);
    // The mark at the start decides for the whole file: with it each line is UTF-8, without it
    // Windows-1252.
    const bool utf8 = bytes.startsWith(kUtf8ListMark);
    if (utf8)
        bytes.remove(0, qsizetype(sizeof(kUtf8ListMark) - 1));
    QStringList items;
    // Splitting empty bytes would give one empty item instead of none.
    if (bytes.isEmpty())
        return items;
    // The last line feed ends an item and starts no new one: "A\r\nB\r\n" is two items, not three.
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        items << (utf8 ? QString::fromUtf8(line) : fromCp1252(line));
    }
    return items;
}

void writeListFile(const QString &path, const QStringList &items)
{
    writeFileOrThrow(path, listFileBytes(items));
}

QStringList listItemsOfText(const QString &text)
{
    if (text.isEmpty())
        return {};
    return text.split(u'\n');
}

bool isNoNote(const QString &item)
{
    return item.compare(QLatin1String("NONE"), Qt::CaseInsensitive) == 0;
}

} // namespace envelopia
