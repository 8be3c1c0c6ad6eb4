// A damaged data file is kept beside itself before it is written anew.
#include "common/DamagedFiles.h"
#include "support/TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace envelopia;

TEST(DamagedFiles, eachDamageIsKeptOnceUnderTheFirstFreeName)
{
    // The steps build on each other: each copy kept here stays in the folder and decides the name
    // the next call may use.
    test::TempFolder dir;
    const QString path = dir.write(QStringLiteral("LABUS.DAT"), "first damage");
    EXPECT_EQ(keepDamagedFile(path), path + QStringLiteral(".bad"));
    EXPECT_EQ(keepDamagedFile(path), path + QStringLiteral(".bad")) << "the same damage again";
    // Different bytes under the same name must not overwrite the first copy, so the next free
    // suffix is .bad.2.
    dir.write(QStringLiteral("LABUS.DAT"), "second damage");
    EXPECT_EQ(keepDamagedFile(path), path + QStringLiteral(".bad.2"));
    EXPECT_EQ(dir.read(QStringLiteral("LABUS.DAT.bad")), QByteArray("first damage"));
    EXPECT_EQ(dir.read(QStringLiteral("LABUS.DAT.bad.2")), QByteArray("second damage"));
    // With no file to copy the returned name is empty, and an empty name selects the other
    // sentence below.
    EXPECT_TRUE(keepDamagedFile(dir.path(QStringLiteral("GONE.DAT"))).isEmpty());
    EXPECT_EQ(damagedFileKeptSentence({}), QStringLiteral("The damaged file could not be kept."));
}
