// Every menu and window of the program, as a keyboard user meets them:
// no Alt letter is used twice in a menu or in a window.
#include "support/MnemonicChecks.h"
#include "support/ProgramWalk.h"

#include <gtest/gtest.h>

using namespace envelopia;
using namespace envelopia::test;

namespace {
using MnemonicWalk = ProgramWalk;
} // namespace

TEST_F(MnemonicWalk, noMenuOrWindowOfTheProgramUsesAnAltLetterTwice)
{
    QStringList clashes;
    const QSet<QString> seen = walk([&clashes](QWidget *window) { clashes << mnemonicClashes(window); });
    EXPECT_GT(seen.size(), 20) << "the walk reached the program's windows";
    EXPECT_TRUE(clashes.isEmpty()) << clashes.join(u'\n').toStdString();
}
