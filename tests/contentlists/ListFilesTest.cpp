/*
 * Covers the plain text lists: one item per line in Windows-1252, written with CR LF and read back
 * with spaces and empty items intact. A comparison that ignores case decides which item stands for
 * no note.
 */
#include "common/FileError.h"
#include "contentlists/ListFiles.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace envelopia;
using envelopia::test::TempFolder;

TEST(ListFiles, itemsAreLinesEndedByCrLfKeptAsTyped)
{
    TempFolder dir;
    const QString path = dir.path(QStringLiteral("NOTELIST.TXT"));
    writeListFile(path, {QStringLiteral(" AIR MAIL "), QString(), QStringLiteral("Caf\u00E9")});
    EXPECT_EQ(dir.read(QStringLiteral("NOTELIST.TXT")), QByteArray(" AIR MAIL \r\n\r\nCaf\xE9\r\n"));
    EXPECT_EQ(readListFile(path), (QStringList{" AIR MAIL ", "", "Caf\u00E9"}));

    writeListFile(path, listItemsOfText(QString()));
    EXPECT_EQ(dir.read(QStringLiteral("NOTELIST.TXT")), QByteArray());
    // An empty file is a list without items, while a missing one gives no list at all; callers can
    // tell the two apart.
    EXPECT_EQ(readListFile(path), QStringList());
    EXPECT_FALSE(readListFile(dir.path(QStringLiteral("missing.txt"))));
    EXPECT_EQ(readListFile(dir.write(QStringLiteral("unix.txt"), "Mr\nDr")), (QStringList{"Mr", "Dr"}));
    EXPECT_THROW(writeListFile(dir.path(QStringLiteral("no/folder/x.txt")), {QStringLiteral("a")}), FileError);
}

TEST(ListFiles, noneInAnyCaseMeansNoNote)
{
    for (const char *none : {"NONE", "none", "NoNe"})
        EXPECT_TRUE(isNoNote(QLatin1String(none))) << none;
    // The match is exact apart from case, so a trailing space makes it a note.
    for (const char *note : {"NONE ", "", "AIR MAIL"})
        EXPECT_FALSE(isNoNote(QLatin1String(note))) << note;
}
