/*
 * Tests that RunOrActivate starts a program when no process of the given name runs, and otherwise
 * succeeds without starting one.
 */
#include "platform/ProgramLauncher.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace envelopia;

TEST(RunOrActivate, startsTheProgramWhenItIsNotRunning)
{
    // /bin/true ignores its arguments, so the result depends on the start alone.
    EXPECT_TRUE(RunOrActivate(QStringLiteral("/bin/true"), QStringLiteral("a b; rm -rf /"), QStringLiteral("no-such-program-x")));
    EXPECT_FALSE(RunOrActivate(QStringLiteral("/no/such/program"), QString(), QStringLiteral("no-such-program-x")));
}

TEST(RunOrActivate, aRunningProgramIsNotStartedAgain)
{
    // This test program is a process certain to be running.
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    EXPECT_TRUE(isProcessRunning(self));
    // The program named cannot start, so success means it was not started.
    EXPECT_TRUE(RunOrActivate(QStringLiteral("/no/such/program"), QString(), self));
}
