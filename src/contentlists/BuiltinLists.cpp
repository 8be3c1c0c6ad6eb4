/*
 * Supplies the fixed default entries and turns a list into the bytes of a list file, with one
 * encoding chosen for the whole file.
 */
#include "contentlists/BuiltinLists.h"

#include "common/Cp1252.h"

#include <algorithm>

namespace envelopia {

QStringList builtinNoteList()
{
    return {QStringLiteral("NONE"),          QStringLiteral("AIR MAIL"),
            QStringLiteral("CERTIFIED MAIL"), QStringLiteral("CONFIDENTIAL"),
            QStringLiteral("COMPUTER DISK - DO NOT BEND"), QStringLiteral("DO NOT BEND"),
            QStringLiteral("EXPRESS MAIL"),  QStringLiteral("PERSONAL"),
            QStringLiteral("PRIORITY MAIL"), QStringLiteral("REGISTERED MAIL"),
            QStringLiteral("URGENT")};
}

QStringList builtinPrefixList()
{
    return {QStringLiteral("Mr"), QStringLiteral("Mrs"), QStringLiteral("Ms"),
            QStringLiteral("Mr & Mrs"), QStringLiteral("Dr"), QStringLiteral("Rev.")};
}

QByteArray listFileBytes(const QStringList &entries)
{
    // A single entry outside Windows-1252 moves all entries to UTF-8, because the mark at the
    // front speaks for the whole file. An empty list counts as western and gives no bytes.
    const bool western = std::all_of(entries.begin(), entries.end(), [](const QString &e) { return fitsCp1252(e); });
    QByteArray bytes = western ? QByteArray() : QByteArray(kUtf8ListMark);
    for (const QString &entry : entries)
        bytes += (western ? toCp1252(entry) : entry.toUtf8()) + "\r\n";
    return bytes;
}

} // namespace envelopia
