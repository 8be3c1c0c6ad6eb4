/*
 * Drives the main window through its life: construction from the stored configuration, first
 * showing, first paint, close and destruction. Tests that need a configuration write it before the
 * form is made, because the constructor reads it. The first show fits the stored placement to the
 * screen, close() runs the close hooks and then writes the placement, and the destructor runs the
 * destroy hooks. Results are read from the window, the configuration, the data folder and the
 * recorded dialogs.
 */
#include "core/AppContext.h"
#include "core/DataFolderSeeding.h"
#include "addressbook/ui/FileSearcherForm.h"
#include "addressbook/ui/NoDBFform.h"
#include "envelope/ui/MainForm.h"
#include "platform/QtPrintCanvas.h"
#include "support/MainWindowFixture.h"
#include "support/TempFolder.h"
#include "support/WhenModal.h"

#include <QGuiApplication>
#include <QScreen>
#include <QMenuBar>
#include <QApplication>
#include <QToolButton>
#include <QFontMetrics>
#include <QTest>
#include <gtest/gtest.h>

using namespace envelopia;
using namespace envelopia::test;

namespace {

using MainFormFixture = MainWindowFixture;

} // namespace

TEST_F(MainFormFixture, readsTheConfigurationAndShowsTheBookInTheCaption)
{
    writeConfig("[ADDRESS FILE]\nAddress File Name=/books/Club Members.add\n[PREFERENCES]\nMetric Mode=1\n");
    TMainForm form(context);
    // The form isn't shown here, so the caption and the settings come from the constructor. The
    // caption drops the book's folder and its .add ending.
    EXPECT_EQ(form.windowTitle(), QStringLiteral("ENVELOPIA                   Address Book:  Club Members"));
    EXPECT_TRUE(context.settings.flag(ConfigFlag::MetricMode));
    EXPECT_EQ(form.objectName(), QStringLiteral("MainForm"));
}

TEST_F(MainFormFixture, theProgramsOwnPrinterIsSetUpOnceTheWindowHasPaintedOrAtItsFirstUse)
{
    const QString startSettings = folders.dataFile(QStringLiteral("PrnInit.dat"));
    {
        // Shown: the printer (which asks CUPS) waits for the first paint.
        TMainForm form(context);
        // No canvas is passed in, so the form makes its own printer canvas. The cast to a
        // reference throws if it is another kind.
        auto &printer = dynamic_cast<PrinterPrintCanvas &>(form.printCanvas());
        form.show();
        EXPECT_FALSE(printer.printerMade());
        EXPECT_FALSE(QFile::exists(startSettings));
        // Painting needs the event loop, which show() doesn't run. The wait runs it, and so lets
        // the first paint make the printer.
        EXPECT_TRUE(QTest::qWaitFor([&] { return printer.printerMade(); }));
        EXPECT_TRUE(QFile::exists(startSettings)) << "the printer's settings at start are recorded";
        form.close();
    }
    // Removed between the parts, so that the next part sees a file written by its own window.
    QFile::remove(startSettings);
    {
        // Used before the window has painted: set up at that first use.
        TMainForm form(context);
        auto &printer = dynamic_cast<PrinterPrintCanvas &>(form.printCanvas());
        EXPECT_GT(printer.logPixelsX(), 0);
        EXPECT_TRUE(QFile::exists(startSettings));
        form.close();
    }
    QFile::remove(startSettings);
    {
        // Closed before either: nothing is set up, nothing is restored.
        TMainForm form(context);
        form.show();
        form.close();
        auto &printer = dynamic_cast<PrinterPrintCanvas &>(form.printCanvas());
        printer.printer(); // made after the close, as a last question might
        EXPECT_TRUE(printer.printerMade());
        EXPECT_FALSE(QFile::exists(startSettings));
    }
}

TEST_F(MainFormFixture, firstShowingRestoresThePlacementFittedToTheScreen)
{
    // Left=5000 is off the screen, so the window is moved left until it fits, while Top and the
    // size are kept. The expected 200 is a fixed number, so it depends on the width of the screen
    // the tests run on.
    writeConfig("[MainForm]\nMaximized=0\nLeft=5000\nTop=40\nWidth=700\nHeight=500\n");
    TMainForm form(context);
    int shown = 0;
    QObject::connect(&form, &TMainForm::firstShown, [&] { ++shown; });
    form.show();
    form.hide();
    form.show();
    EXPECT_EQ(shown, 1);
    // Left and Top are the window's own area, without its frame.
    EXPECT_EQ(form.geometry().topLeft(), QPoint(200, 40));
    EXPECT_EQ(form.size(), QSize(700, 500));
}

TEST_F(MainFormFixture, closingRunsTheHooksThenWritesThePlacement)
{
    // Declared outside the block because the destroy hook still appends to it when the form goes
    // out of scope.
    QStringList order;
    QPoint framePosition;
    {
        TMainForm form(context);
        context.hooks.addOnClose([&] {
            order << QStringLiteral("close");
            EXPECT_FALSE(config().contains("[MainForm]")) << "the hooks run before the placement is written";
        });
        context.hooks.addOnDestroy([&] { order << QStringLiteral("destroy"); });
        form.show();
        form.setGeometry(30, 60, 700, 500);
        framePosition = form.geometry().topLeft(); // the window's own area, without the frame
        form.close();
        EXPECT_EQ(order, QStringList{QStringLiteral("close")});
    }
    EXPECT_EQ(order, (QStringList{QStringLiteral("close"), QStringLiteral("destroy")}));
    const WindowPlacement stored = context.config.readPlacement(QStringLiteral("MainForm"), {});
    EXPECT_EQ(stored, (WindowPlacement{false, framePosition.x(), framePosition.y(), 700, 500}));

    // The next start puts the window back where it was.
    TMainForm again(context);
    again.show();
    EXPECT_EQ(again.geometry().topLeft(), framePosition);
    EXPECT_EQ(again.size(), QSize(700, 500));
}

TEST_F(MainFormFixture, aPlacementThatCannotBeWrittenIsReportedAndTheWindowStillCloses)
{
    QDir().mkpath(folders.configPath); // a folder where the file should be
    TMainForm form(context);
    form.show();
    // close() returns true when the window accepted it, so the failed write did not hold the
    // window open.
    EXPECT_TRUE(form.close());
    ASSERT_FALSE(dialogs.requests.isEmpty());
    for (const DialogRequest &request : dialogs.requests)
        EXPECT_TRUE(request.text.contains(folders.configPath)) << qPrintable(request.text);
}

TEST_F(MainFormFixture, aLargerFontMakesALargerWindowWithNoCaptionCut)
{
    const QFont normal = QApplication::font();
    QFont larger = normal;
    larger.setPointSizeF(normal.pointSizeF() * 1.2);
    // Set before the form is made, since the constructor already works out size and position:
    // form.x() is read below before show().
    QApplication::setFont(larger);
    {
        TMainForm form(context);
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        // 626 x 1.2 is about 751, so a screen of 760 still holds the larger window.
        ASSERT_GE(screen.width(), 760) << "the screen leaves room for the larger window";
        EXPECT_EQ(form.x(), (screen.width() - form.width()) / 2) << "centred";
        form.show();
        EXPECT_GT(form.width(), 626);
        EXPECT_GT(form.height(), 438);
        for (const char *name : {"BusinessCMD", "PersonalCMD", "CatalogCMD", "CardCMD"}) {
            const auto *button = form.findChild<QToolButton *>(QLatin1String(name));
            ASSERT_NE(button, nullptr) << name;
            QFont shown = button->font();
            shown.setBold(true); // the chosen slot's caption is bold
            EXPECT_LE(QFontMetrics(shown).horizontalAdvance(button->text()), button->contentsRect().width())
                << name << " shows its whole caption";
        }
        for (const char *name : {"cbUsingLogo", "cbUsingReturn", "cbUsingBarcode"}) {
            const QWidget *box = form.findChild<QWidget *>(QLatin1String(name));
            ASSERT_NE(box, nullptr) << name;
            EXPECT_GE(box->width(), box->sizeHint().width()) << name << " shows its whole caption";
        }
        // A narrower menu bar would fold its last menus behind an extension button.
        EXPECT_GE(form.menuBar()->width(), form.menuBar()->sizeHint().width()) << "every menu shows";
        form.close();
    }
    QApplication::setFont(normal);
}

TEST_F(MainFormFixture, startsAt626By438CentredOnAScreenLargeEnough)
{
    {
        TMainForm form(context);
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        ASSERT_GE(screen.width(), 626);
        // Read before show(), because the centring is done during construction: on a screen 1000
        // wide, x is 187.
        EXPECT_EQ(form.x(), (screen.width() - 626) / 2);
        form.show();
        EXPECT_EQ(form.size(), QSize(626, 438)) << "the controls do not widen the window";
        form.close();
    }
    const WindowPlacement stored = context.config.readPlacement(QStringLiteral("MainForm"), {});
    EXPECT_EQ(QSize(stored.width, stored.height), QSize(626, 438));
}

TEST_F(MainFormFixture, aMissingBookOffersANewBookOrTheSearchForBooks)
{
    const QByteArray gone = "[ADDRESS FILE]\nAddress File Name=" + folders.dataFile(QStringLiteral("GONE.ADD")).toUtf8() + "\n";
    writeConfig(gone);
    dialogs.answerWith({DialogAnswer::No});
    bool searchShown = false;
    // Set up before open(), which doesn't return while the search window is modal.
    whenModal<TFileSearcherForm>([&](TFileSearcherForm *search) {
        searchShown = true;
        search->reject();
    });
    open();
    EXPECT_TRUE(searchShown) << "No opens the search for address books";

    // Written again so that the second start meets a missing book, whatever the first one stored.
    writeConfig(gone);
    dialogs.answerWith({DialogAnswer::Yes});
    dialogs.textAnswers << QStringLiteral("Friends");
    auto form = open();
    // The typed name gets the .add ending and goes into the data folder.
    EXPECT_EQ(form->addressBook()->currentBook(), folders.dataFile(QStringLiteral("Friends.add")))
        << "Yes starts a named new book";
    EXPECT_EQ(form->addressBook()->rowCount(), 0);
}
