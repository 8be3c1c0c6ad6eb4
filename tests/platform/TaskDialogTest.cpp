/*
 * Drives the task dialogs as a user would and checks what they show and which answer comes back.
 * Some tests build a TaskDialog directly, press a button and read answer() without running it
 * modally. The tests of TaskDialogs make calls that block until the box closes, so they queue a
 * zero timer first; it fires in the box's own event loop, finds the active modal window, inspects
 * it and closes it.
 */
#include "platform/ui/TaskDialog.h"
#include "support/ScriptedDialogs.h"
#include "support/Screenshots.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QInputDialog>
#include <QLineEdit>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace envelopia;

namespace {

// text() returns a copy, so removing the mnemonic mark leaves the button itself unchanged.
QStringList buttonTexts(QWidget &dialog)
{
    QStringList texts;
    for (QAbstractButton *b : dialog.findChild<QDialogButtonBox *>()->buttons())
        texts << b->text().remove(u'&');
    // A button box orders its buttons by platform style; sorting makes the result the same
    // everywhere, so expected lists must be alphabetical.
    texts.sort();
    return texts;
}

// Takes the caption as a user reads it, without the mnemonic mark; gives null when no button
// matches.
QAbstractButton *buttonNamed(QWidget &dialog, const QString &text)
{
    for (QAbstractButton *b : dialog.findChild<QDialogButtonBox *>()->buttons()) {
        if (b->text().remove(u'&') == text)
            return b;
    }
    return nullptr;
}

} // namespace

TEST(TaskDialog, showsTitleHeadingTextButtonsAndSupportFooter)
{
    TaskDialog dialog({QStringLiteral(" No address"), QStringLiteral(" No Address to print.\n\rPrint envelope anyway?"),
                       DialogIcon::Question, DialogButtons::YesCancel},
                      nullptr, nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Envelopia"));
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("heading"))->text(), QStringLiteral(" No address"));
    // The \n\r pair in the request becomes one line break, not two.
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("text"))->text(),
              QStringLiteral(" No Address to print.\nPrint envelope anyway?"));
    EXPECT_TRUE(dialog.findChild<QLabel *>(QStringLiteral("supportFooter"))->text().contains(
        QStringLiteral("mailto:support@envelopia.example.org")));
    EXPECT_EQ(buttonTexts(dialog), (QStringList{QStringLiteral("Cancel"), QStringLiteral("Yes")}));
    dialog.adjustSize();
    test::keepScreenshot(dialog.grab().toImage(), "taskdialog.png");
}

TEST(TaskDialog, buttonSetsAndAnswers)
{
    // press is the caption to click and answer what must come of it; texts has to be in sorted
    // order to match buttonTexts.
    struct Case { DialogButtons buttons; QStringList texts; QString press; DialogAnswer answer; };
    const Case cases[] = {
        {DialogButtons::YesNoCancel, {"Cancel", "No", "Yes"}, "No", DialogAnswer::No},
        {DialogButtons::YesNo, {"No", "Yes"}, "Yes", DialogAnswer::Yes},
        {DialogButtons::YesCancel, {"Cancel", "Yes"}, "Yes", DialogAnswer::Yes},
        {DialogButtons::OkCancel, {"Cancel", "OK"}, "Cancel", DialogAnswer::Cancel},
        {DialogButtons::Ok, {"OK"}, "OK", DialogAnswer::Ok},
    };
    for (const Case &c : cases) {
        TaskDialog dialog({QStringLiteral("h"), QStringLiteral("t"), DialogIcon::Question, c.buttons}, nullptr, nullptr);
        EXPECT_EQ(buttonTexts(dialog), c.texts);
        QTest::mouseClick(buttonNamed(dialog, c.press), Qt::LeftButton);
        EXPECT_EQ(dialog.answer(), c.answer) << qPrintable(c.press);
        // Just Yes and OK count as agreement, so No and Cancel both give false.
        EXPECT_EQ(isAgreement(dialog.answer()), c.answer == DialogAnswer::Yes || c.answer == DialogAnswer::Ok);
    }
    TaskDialog closed({QStringLiteral("h"), QStringLiteral("t")}, nullptr, nullptr);
    closed.reject();
    // Leaving without a button is Closed, kept apart from a pressed Cancel, though neither is
    // agreement.
    EXPECT_EQ(closed.answer(), DialogAnswer::Closed);
    EXPECT_FALSE(isAgreement(closed.answer()));
}

TEST(TaskDialog, helpButtonOpensTheTopicAndKeepsTheDialogOpen)
{
    test::RecordingHelp help;
    TaskDialog dialog({QStringLiteral("h"), QStringLiteral("t"), DialogIcon::Warning, DialogButtons::OkHelp,
                       DialogStyle::Shared, 72},
                      &help, nullptr);
    dialog.show();
    QTest::mouseClick(buttonNamed(dialog, QStringLiteral("Help")), Qt::LeftButton);
    EXPECT_EQ(help.topics, QList<int>{72});
    EXPECT_TRUE(dialog.isVisible());
    // Help is not an answer, so the dialog still reports what it would if it were left without a
    // choice.
    EXPECT_EQ(dialog.answer(), DialogAnswer::Closed);
}

TEST(TaskDialogs, sharedAndPlainRequestsReturnThePressedButton)
{
    TaskDialogs dialogs(nullptr);
    QString plainText;
    QTimer::singleShot(0, [&] {
        // The plain style is a QMessageBox, so this cast fails if the shared dialog comes up
        // instead. The text is copied out here, while the box is still open.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        plainText = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(dialogs.show({QStringLiteral("Heading"), QStringLiteral("Line\rnext"), DialogIcon::Information,
                            DialogButtons::OkCancel, DialogStyle::Plain}),
              DialogAnswer::Ok);
    EXPECT_EQ(plainText, QStringLiteral("Heading\n\nLine\nnext"));

    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<TaskDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        buttonNamed(*dialog, QStringLiteral("No"))->click();
    });
    // confirm() reduces the answer to agreement or not, so No among three buttons is simply false.
    EXPECT_FALSE(dialogs.confirm(QStringLiteral("h"), QStringLiteral("t"), DialogButtons::YesNoCancel));
}

TEST(TaskDialogs, longHeadingsAndTextsWrapAndEveryDialogFitsTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QStringList lines;
    for (int i = 1; i <= 200; ++i)
        lines << QStringLiteral("Pasted line %1 of an address that went wrong").arg(i);
    const QString heading = QStringLiteral("The envelope will not print as shown because the delivery address is far "
                                           "too long for the envelope that is chosen");
    const QString paragraph = QString(QStringLiteral("The delivery address has 200 lines; 9 fit between its top and "
                                                     "the bottom of the envelope. "))
                                  .repeated(6);
    TaskDialogs dialogs(nullptr);
    // Two kinds of length: the paragraph is one line that must wrap, the 200 lines are a stack
    // that must be held in height. With both styles that makes four dialogs.
    for (const DialogStyle style : {DialogStyle::Shared, DialogStyle::Plain}) {
        for (const QString &text : {paragraph, lines.join(u'\n')}) {
            // Set from inside the timer, so a dialog that never came up is noticed after show()
            // returns.
            bool seen = false;
            QTimer::singleShot(0, [&] {
                // Either kind of box: a plain one that fits, or the shared one
                // whose text scrolls.
                QWidget *dialog = QApplication::activeModalWidget();
                ASSERT_NE(dialog, nullptr);
                seen = true;
                // frameGeometry includes the title bar and borders, so the whole window has to fit
                // the available screen area, not just its contents.
                EXPECT_TRUE(screen.contains(dialog->frameGeometry())) << dialog->metaObject()->className();
                if (auto *shared = qobject_cast<TaskDialog *>(dialog)) {
                    for (const char *name : {"heading", "text"})
                        EXPECT_LE(shared->findChild<QLabel *>(QLatin1String(name))->width(), 600) << name;
                    QDialogButtonBox *buttons = shared->findChild<QDialogButtonBox *>();
                    // The button box's geometry is relative to the dialog, hence a rectangle
                    // starting at 0,0. However long the text, the buttons must stay within reach.
                    EXPECT_TRUE(QRect(QPoint(), shared->size()).contains(buttons->geometry()));
                    test::keepScreenshot(shared->grab().toImage(), "taskdialog-long.png");
                }
                for (QAbstractButton *b : dialog->findChildren<QAbstractButton *>()) {
                    if (b->text().remove(u'&') == u"Yes")
                        b->click();
                }
            });
            EXPECT_EQ(dialogs.show({heading, text, DialogIcon::Warning, DialogButtons::YesNo, style}), DialogAnswer::Yes);
            EXPECT_TRUE(seen);
        }
    }
}

TEST(Dialogs, plainBoxTextIsHeadingTwoBreaksAndText)
{
    EXPECT_EQ(plainBoxText(QStringLiteral("Error"), QStringLiteral("Error reading")),
              QStringLiteral("Error\n\nError reading"));
    // The four forms of a break, \r\n, \n\r, \r and \n, each become a single \n.
    EXPECT_EQ(normalizeLineBreaks(QStringLiteral("a\r\nb\n\rc\rd\ne")), QStringLiteral("a\nb\nc\nd\ne"));
}

TEST(TaskDialog, printerSettingsQuestionHasItsButtonsAndFoldedDetails)
{
    DialogRequest request{QStringLiteral("Envelopia normally prints envelopes"), QStringLiteral("Some printers"),
                          DialogIcon::Information, DialogButtons::UsePrinterSettings, DialogStyle::Shared, 72,
                          QStringLiteral("A configuration file will be created")};
    TaskDialog dialog(request, nullptr, nullptr);
    // Children of a window that is not shown are not visible either, so without this the opened
    // details would still read as hidden.
    dialog.show();
    EXPECT_EQ(buttonTexts(dialog), (QStringList{"Don't Use printer settings", "Help", "Use Printer settings"}));
    auto *details = dialog.findChild<QLabel *>(QStringLiteral("details"));
    auto *toggle = dialog.findChild<QPushButton *>(QStringLiteral("detailsToggle"));
    ASSERT_NE(details, nullptr);
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(details->isVisible());
    EXPECT_EQ(toggle->text(), QStringLiteral("Show more details"));
    toggle->click();
    EXPECT_TRUE(details->isVisible());
    EXPECT_EQ(toggle->text(), QStringLiteral("Hide details"));
    QTest::mouseClick(buttonNamed(dialog, QStringLiteral("Use Printer settings")), Qt::LeftButton);
    // The button has its own caption but answers Yes, so callers can treat it like an ordinary
    // agreement.
    EXPECT_EQ(dialog.answer(), DialogAnswer::Yes);
}

TEST(TaskDialogs, aTextFieldTakesOnlyTheCharactersItIsGiven)
{
    TaskDialogs dialogs(nullptr);
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto *field = dialog->findChild<QLineEdit *>();
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->text(), QStringLiteral("Old"));
        // Selected so that the typed text replaces Old instead of being added to it.
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("Ab/c.1~D"));
        dialog->accept();
    });
    // The pattern is applied to each character: from Ab/c.1~D the slash, dot, digit and tilde are
    // dropped and AbcD is left. The entry is not rejected as a whole.
    EXPECT_EQ(dialogs.askText(QStringLiteral("Name"), QStringLiteral("Enter a name"), QStringLiteral("Old"),
                              QStringLiteral("[A-Za-z]")),
              std::optional<QString>(QStringLiteral("AbcD")));
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    // Closing the box gives no value at all, so callers must test the optional before using the
    // text.
    EXPECT_EQ(dialogs.askText(QStringLiteral("Name"), QStringLiteral("Enter a name"), QString()), std::nullopt);
}

// The window the next task dialog is shown over, while `ask` asks.
QWidget *parentOfTheQuestion(const std::function<void()> &ask)
{
    // Stays null when no task dialog came up, so the comparison in the calling test fails.
    QWidget *parent = nullptr;
    QTimer::singleShot(0, [&parent] {
        auto *dialog = qobject_cast<TaskDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // Read before the click, because the click ends the dialog.
        parent = dialog->parentWidget();
        buttonNamed(*dialog, QStringLiteral("OK"))->click();
    });
    // Blocks until the timer has pressed OK, so ask must open a task dialog that has an OK button.
    ask();
    return parent;
}

// A question asked while another window of the program is active (the
// label window) belongs to that window, not to the main window, which
// would otherwise come to the front over it; a splash is no owner.
TEST(TaskDialogs, aQuestionBelongsToTheWindowTheUserIsIn)
{
    TaskDialogs dialogs(nullptr);
    QWidget mainWindow;
    // The fallback, used when the active window cannot own a question.
    dialogs.setOwner(&mainWindow);
    mainWindow.show();
    QWidget labelWindow;
    labelWindow.show();
    QApplication::setActiveWindow(&labelWindow);
    // Stops the test if the platform did not make the window active; the next check would mean
    // nothing then.
    ASSERT_EQ(QApplication::activeWindow(), &labelWindow);
    const auto inform = [&dialogs] { dialogs.inform(QStringLiteral("Printed"), QStringLiteral("Done")); };
    EXPECT_EQ(parentOfTheQuestion(inform), &labelWindow);

    QWidget splash(nullptr, Qt::SplashScreen);
    splash.show();
    QApplication::setActiveWindow(&splash);
    EXPECT_EQ(parentOfTheQuestion(inform), &mainWindow);
}
