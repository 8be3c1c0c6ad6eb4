#include "contentlists/BuiltinLists.h"

#include "common/Cp1252.h"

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
    QByteArray bytes;
    for (const QString &entry : entries)
        bytes += toCp1252(entry) + "\r\n";
    return bytes;
}

} // namespace envelopia
