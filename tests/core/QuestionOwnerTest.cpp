// A question belongs to the window that asks it: parented to that window
// (never the main window, which the window manager would bring to the
// front over the one that asked).
#include "addressbook/ui/NoDBFform.h"
#include "envelope/ui/MainForm.h"
#include "labels/ui/ChoozLabelForm.h"
#include "labels/ui/LabelTypeButtons.h"
#include "labels/ui/LabelWindows.h"
#include "labels/ui/NewLabelForm.h"
#include "platform/RecordingCanvas.h"
#include "platform/ui/TaskDialog.h"
#include "core/AppContext.h"
#include "support/AddressFixtures.h"
#include "support/ScriptedDialogs.h"
#include "support/ProgramFolder.h"
#include "support/TempFolder.h"
#include "support/WhenModal.h"
#include "core/DataFolderSeeding.h"

#include <QPushButton>
#include <QToolButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace envelopia;
using namespace envelopia::test;

TEST(QuestionOwner, aQuestionBelongsToTheWindowThatAsksIt)
{
    TempFolder dir;
    const AppFolders folders = AppFolders::compute(windowTestProgramFolder(), dir.path(), QStringLiteral("envelopia"));
    seedDataFolder(folders, planSeeding(folders));
    RecordingHelp help;
    TaskDialogs dialogs(&help);
    AppContext context(folders, dialogs, help);
    RecordingCanvas canvas;
    TMainForm main(context, &canvas);
    dialogs.setOwner(&main);
    main.show();
    auto *windows = new LabelWindows(main, context);
    whenModal<TChoozLabelForm>([](TChoozLabelForm *chooser) { chooser->typeButtons()->button(1)->click(); });
    main.findChild<QPushButton *>(QStringLiteral("LabelsCMD"))->click();
    TNewLabelForm *labels = windows->labelWindow();
    ASSERT_NE(labels, nullptr);
    main.AddressCMDClick();
    TNoDBFform *book = main.addressBook();

    // Each window, active, asks (or asks just after the activation left it,
    // as when a dialog has just closed); the question's window is noted and
    // closed.
    const auto ownerOf = [](QWidget *window, bool betweenActivations, const std::function<void()> &ask) {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        if (betweenActivations)
            QApplication::setActiveWindow(nullptr);
        QWidget *owner = nullptr;
        whenModal<TaskDialog>([&owner](TaskDialog *question) {
            owner = question->parentWidget();
            question->reject();
        });
        ask();
        return owner;
    };
    const auto ownerOfQuestion = [&ownerOf](QWidget *window, const std::function<void()> &ask) {
        return ownerOf(window, false, ask);
    };
    const auto askedBetween = [&ownerOf](QWidget *window, const std::function<void()> &ask) {
        return ownerOf(window, true, ask);
    };
    EXPECT_EQ(ownerOfQuestion(book, [book] { book->DeleteClick(); }), book);
    EXPECT_EQ(ownerOfQuestion(labels, [labels] { labels->ClearSheetClick(); labels->PrintClick(); }), labels);
    EXPECT_EQ(ownerOfQuestion(&main, [&main] { main.addressBook()->DeleteClick(); }), &main)
        << "asked while the main window is active";

    // Asked while no window is active: the window the user was in.
    EXPECT_EQ(askedBetween(labels, [labels] { labels->PrintClick(); }), labels);
    EXPECT_EQ(askedBetween(book, [book] { book->DeleteClick(); }), book);
}
