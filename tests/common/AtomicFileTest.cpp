// The one writer every rewritten file goes through: it replaces regular
// files only, and clears what a killed write of the same file left.
#include "common/AtomicFile.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

using namespace envelopia;
using test::TempFolder;

namespace {

void makeOld(const QString &path)
{
    const utimbuf hourAgo{::time(nullptr) - 3600, ::time(nullptr) - 3600};
    ASSERT_EQ(::utime(QFile::encodeName(path).constData(), &hourAgo), 0);
}

} // namespace

TEST(AtomicFile, onlyARegularFileOrANewNameIsReplaced)
{
    TempFolder dir;
    const QString fifo = dir.path(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(fifo, dir.path(QStringLiteral("to-pipe"))));
    ASSERT_TRUE(QFile::link(dir.path(QStringLiteral("b")), dir.path(QStringLiteral("a"))));
    ASSERT_TRUE(QFile::link(dir.path(QStringLiteral("a")), dir.path(QStringLiteral("b"))));
    ASSERT_TRUE(QDir().mkpath(dir.path(QStringLiteral("folder"))));
    const struct {
        const char *name;
        const char *kind;
    } refused[] = {{"pipe", "a pipe"}, {"to-pipe", "a pipe"}, {"a", "a loop of symbolic links"}, {"folder", "a folder"}};
    for (const auto &c : refused) {
        SCOPED_TRACE(c.name);
        const AtomicWrite written = writeFileAtomically(dir.path(QLatin1String(c.name)), "bytes");
        EXPECT_EQ(written.outcome, AtomicWrite::NotCreated);
        EXPECT_EQ(written.error, QStringLiteral("it is %1, not a regular file").arg(QLatin1String(c.kind)));
    }
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the pipe is still a pipe";

    // A new name, a regular file, a dangling link (the file it names is made).
    ASSERT_TRUE(QFile::link(dir.path(QStringLiteral("made-through-link")), dir.path(QStringLiteral("dangling"))));
    for (const char *name : {"new", "dangling"})
        EXPECT_TRUE(writeFileAtomically(dir.path(QLatin1String(name)), "one")) << name;
    EXPECT_TRUE(writeFileAtomically(dir.path(QStringLiteral("new")), "two"));
    EXPECT_EQ(dir.read(QStringLiteral("new")), QByteArray("two"));
    EXPECT_EQ(dir.read(QStringLiteral("made-through-link")), QByteArray("one"));
    EXPECT_TRUE(QFileInfo(dir.path(QStringLiteral("dangling"))).isSymLink());
}

// A write killed before its rename leaves "NAME.envelopia-XXXXXX"; the
// next write of NAME takes it away, and nothing else: not a write under way
// (young), not a user's file of a like name, not another file's.
TEST(AtomicFile, theNextWriteRemovesStaleTemporariesOfItsOwnName)
{
    TempFolder dir;
    const QString stale = dir.write(QStringLiteral("envelopia.ini.envelopia-Ab3dE9"), "left by a killed write");
    makeOld(stale);
    const QString young = dir.write(QStringLiteral("envelopia.ini.envelopia-young1"), "a write under way");
    const QStringList others = {
        dir.write(QStringLiteral("envelopia.ini.backup"), "the user's"),
        dir.write(QStringLiteral("envelopia.ini.envelopia-1234567"), "the user's"),
        dir.write(QStringLiteral("other.ini.envelopia-Zz9Zz9"), "another file's"),
    };
    for (const QString &file : others)
        makeOld(file);
    ASSERT_TRUE(writeFileAtomically(dir.path(QStringLiteral("envelopia.ini")), "[Envelopia]\n"));
    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_TRUE(QFile::exists(young));
    for (const QString &file : others)
        EXPECT_TRUE(QFile::exists(file)) << qPrintable(file);
    EXPECT_EQ(dir.read(QStringLiteral("envelopia.ini")), QByteArray("[Envelopia]\n"));
}

// The temporary file is really of that name, and a write that cannot finish
// leaves none.
TEST(AtomicFile, aWriteUnderWayIsTheNamedTemporaryAndACancelLeavesNothing)
{
    TempFolder dir;
    const QString target = dir.write(QStringLiteral("RETURN.RTN"), "old");
    {
        AtomicFileWriter writer(target);
        ASSERT_TRUE(writer.open());
        ASSERT_TRUE(writer.write("new"));
        const QStringList during = QDir(dir.path()).entryList({QStringLiteral("RETURN.RTN.envelopia-*")}, QDir::Files);
        ASSERT_EQ(during.size(), 1);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^RETURN\\.RTN\\.envelopia-[A-Za-z0-9]{6}$")).match(during[0]).hasMatch())
            << qPrintable(during[0]);
        writer.cancel();
    }
    EXPECT_EQ(dir.read(QStringLiteral("RETURN.RTN")), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("RETURN.RTN")});
}
