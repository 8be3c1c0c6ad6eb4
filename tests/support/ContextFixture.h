#pragma once
// The program context the windows are made with, over a temporary documents
// folder, with questions and help answered by the test.
#include "core/AppContext.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace envelopia::test {

class ContextFixture : public ::testing::Test {
protected:
    ContextFixture()
        : folders(AppFolders::compute(windowTestProgramFolder(), dir.path(), QStringLiteral("envelopia"))),
          context(folders, dialogs, help)
    {
    }

    TempFolder dir;
    AppFolders folders;
    ScriptedDialogs dialogs;
    RecordingHelp help;
    AppContext context;
};

} // namespace envelopia::test
