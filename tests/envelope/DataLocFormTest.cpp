// The locations window as the main window fills it.
#include "envelope/DataFileList.h"
#include "envelope/ui/DataLocForm.h"
#include "support/Buttons.h"
#include "support/MainWindowFixture.h"
#include "support/Screenshots.h"
#include "support/WhenModal.h"

#include <QAction>
#include <QClipboard>
#include <QListWidget>
#include <gtest/gtest.h>

using namespace envelopia;
using namespace envelopia::test;

namespace {
using DataLocations = MainWindowFixture;
} // namespace

TEST_F(DataLocations, theExistingDataFilesInTheirOrder)
{
    // The list below names seven files, of which this test writes two; the others have to come
    // with the fixture. The order is fixed and not alphabetical: PrnDrv2.dat follows RETURN.RTN.
    dir.write(QStringLiteral("Envelopia/PrnDrv2.dat"), "x");
    dir.write(QStringLiteral("Envelopia/envelopia.ini"), "[PREFERENCES]\n");
    QStringList names;
    for (const QString &path : existingDataFiles(folders, false))
        names << QFileInfo(path).fileName();
    EXPECT_EQ(names, (QStringList{"envelopia.ini", "RETURN.RTN", "PrnDrv2.dat", "NOTELIST.TXT", "TITLES.TXT",
                                  "LABUS.DAT", "ENVUS.DAT"}));
}

TEST_F(DataLocations, theWindowOpensCopiesAndPrintsTheSelectedPath)
{
    // Opening a folder, searching and printing are replaced by a list, a counter and a recording
    // canvas, so each click can be checked without a file manager or a printer.
    QStringList opened;
    RecordingCanvas printer;
    const QString book = folders.dataFile(QStringLiteral("DEFAULT.ADD"));
    int searches = 0;
    TDataLocForm form(QStringLiteral("Your Address Book file is kept in:"), {book}, dialogs, printer,
                      [&](const QString &folder) { opened << folder; }, [&] { ++searches; });
    form.show();
    keepScreenshot(form.grab().toImage(), "data-location.png");
    // The items carry a leading space, and the printed text does too. Code that needs the bare
    // path must not take the item's text as it stands.
    EXPECT_EQ(form.paths()->currentItem()->text(), u' ' + book) << "the first path is selected";
    form.OpenFolderClick();
    EXPECT_EQ(opened, QStringList{QFileInfo(book).absolutePath()});
    form.CopyPathClick();
    // The button copies the folder of the selected file, although the item shows the full path.
    EXPECT_EQ(QApplication::clipboard()->text(), folders.dataFolder);
    form.PrintClick();
    EXPECT_EQ(printer.documentsEnded(), 1);
    EXPECT_EQ(printer.texts(), QStringList{u' ' + book});
    buttonCaptioned(form, QStringLiteral("Search for More Address Book Files"))->click();
    EXPECT_EQ(searches, 1);

    // Built without the last callback, the form offers no search button. With no paths nothing is
    // selected, so copying must end in a message.
    TDataLocForm empty(QStringLiteral("h"), {}, dialogs, printer, [&](const QString &f) { opened << f; });
    EXPECT_EQ(buttonCaptioned(empty, QStringLiteral("Search for More Address Book Files")), nullptr) << "no search for the data files";
    empty.CopyPathClick();
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("None Selected/Select a file first"));
}

TEST_F(DataLocations, theMainWindowShowsTheBookOrSaysItIsNotSaved)
{
    // The configuration names an address book that this test never creates, which is the case the
    // main window has to report.
    writeConfig("[ADDRESS FILE]\nAddress File Name=" + folders.dataFile(QStringLiteral("GONE.ADD")).toUtf8() + "\n");
    auto form = open();
    // Anything reported while the window opened is dropped, so that the first message below
    // belongs to the action.
    dialogs.requests.clear();
    form->action(QStringLiteral("AddressBookLocation1"))->trigger();
    EXPECT_EQ(dialogs.messages().value(0), QStringLiteral("Address Book Not Saved/Save the address book to give it a name"));

    // If the window never opened, the checks inside the handler would never run and the test would
    // pass; this flag rules that out.
    bool shown = false;
    whenModal<TDataLocForm>([&](TDataLocForm *locations) {
        shown = true;
        EXPECT_GE(locations->paths()->count(), 5);
        locations->accept();
    });
    form->action(QStringLiteral("ConfigurationFileLocation1"))->trigger();
    EXPECT_TRUE(shown);
}
