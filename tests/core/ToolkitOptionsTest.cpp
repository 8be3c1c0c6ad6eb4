/*
 * Checks that command line options meant for the Qt toolkit are kept apart from the program's own
 * arguments. The first test calls separateToolkitOptions directly on a table of argument lists.
 * The second starts the real program as a child process, to see that wrong options end it with
 * exit code 2 and that toolkit options alone let its window start.
 */
#include "core/ToolkitOptions.h"
#include "support/ProgramRun.h"
#include "support/TempFolder.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace envelopia;
using namespace envelopia::test;

TEST(ToolkitOptions, theToolkitsOptionsAndTheirValuesAreSetApart)
{
    struct Case {
        QStringList given;
        QStringList own;
        QStringList toolkit;
        QString missing;
    };
    // Both lists keep the order given, and one or two hyphens are accepted. An option at the end
    // without its value still goes to the toolkit's list and is named in missing as well. Names
    // must match in full: "-styles" is not "-style" and stays with the program.
    const Case cases[] = {
        {{"-style", "Fusion", "CLUB.ADD"}, {"CLUB.ADD"}, {"-style", "Fusion"}, {}},
        {{"--style=Fusion", "-reverse"}, {}, {"--style=Fusion", "-reverse"}, {}},
        {{"-platform", "offscreen", "-display", ":1", "-qwindowgeometry", "640x480+0+0", "--bogus"},
         {"--bogus"},
         {"-platform", "offscreen", "-display", ":1", "-qwindowgeometry", "640x480+0+0"},
         {}},
        // A value that looks like an option is still the value.
        {{"-style", "-reverse"}, {}, {"-style", "-reverse"}, {}},
        {{"CLUB.ADD", "-platform"}, {"CLUB.ADD"}, {"-platform"}, "-platform"},
        {{"-styles", "-reversed"}, {"-styles", "-reversed"}, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.given.join(u' ').toStdString());
        const ProgramArguments split = separateToolkitOptions(c.given);
        EXPECT_EQ(split.own, c.own);
        EXPECT_EQ(split.toolkit, c.toolkit);
        EXPECT_EQ(split.missingValue, c.missing);
    }
}

TEST(ToolkitOptions, theProgramTakesThemAndStillRefusesItsUnknownOptions)
{
    TempFolder home;
    QProcessEnvironment env = childProgramEnvironment();
    // The home and configuration folders point into the temporary folder, so the child neither
    // reads nor changes the user's own settings.
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path(QStringLiteral(".config")));

    const ProgramRun bogus = runProgram({"-style", "Fusion", "-reverse", "--bogus"}, env);
    EXPECT_EQ(bogus.exitCode, 2);
    EXPECT_TRUE(bogus.err.contains(QStringLiteral("unknown option --bogus"))) << bogus.err.toStdString();
    const ProgramRun missing = runProgram({"-platform"}, env);
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("-platform needs a value"))) << missing.err.toStdString();

    // With only the toolkit's options the window program starts: it is
    // still running a moment later, and said nothing of an option.
    QProcess window;
    window.setProcessEnvironment(env);
    window.start(QStringLiteral(ENVELOPIA_PROGRAM_DIR "envelopia"),
                 {"-platform", "offscreen", "-style", "Fusion", "-reverse", "-qwindowgeometry", "800x600+0+0"});
    ASSERT_TRUE(window.waitForStarted());
    // False is the wanted result here: the wait ran out after three seconds with the program still
    // running. The error output in the message is read only if the check fails, so it is still
    // there for the last check.
    EXPECT_FALSE(window.waitForFinished(3000)) << window.readAllStandardError().toStdString();
    window.kill();
    // Waiting after the kill lets the process end and its remaining error output arrive before it
    // is searched.
    window.waitForFinished();
    EXPECT_FALSE(QString::fromLocal8Bit(window.readAllStandardError()).contains(QStringLiteral("option")));
}
