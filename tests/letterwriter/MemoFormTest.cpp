#include "letterwriter/MemoSettings.h"
#include "letterwriter/ui/MemoRuler.h"
#include "letterwriter/MemoFixture.h"
#include "letterwriter/SmtpServer.h"
#include "letterwriter/ui/EmailForm.h"
#include "platform/ProfileFile.h"
#include "support/MenuBarChecks.h"
#include "support/MnemonicChecks.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

namespace envelopia::test {
namespace {

using MemoForm_ = MemoFixture;

// No settings file is written here, so each value comes from the defaults in the code.
TEST_F(MemoForm_, WithoutASettingsFileTheDefaultsHold)
{
    const MemoSettings s = form().settings();
    EXPECT_EQ(s.font, (StartupFont{QStringLiteral("Times New Roman"), 11, false, false}));
    EXPECT_FALSE(s.pageNumbering);
    EXPECT_FALSE(s.wrapToWindow);
    EXPECT_FALSE(s.metric);
    EXPECT_TRUE(s.faxDriver.isEmpty());
    // The unit setting has to reach three places: the settings, the ruler and the checked menu
    // entry.
    EXPECT_FALSE(form().ruler().isMetric());
    EXPECT_TRUE(form().action(QStringLiteral("&USA Mode"))->isChecked());
    // New text takes the start-up font.
    const QTextCharFormat typing = form().editor().currentCharFormat();
    // value(0) gives an empty string when no family is set, so a missing font fails the check
    // instead of reading past the end of the list.
    EXPECT_EQ(typing.fontFamilies().toStringList().value(0), QStringLiteral("Times New Roman"));
    EXPECT_EQ(typing.fontPointSize(), 11);
    EXPECT_EQ(form().page(), LetterPage{});
    EXPECT_EQ(form().windowTitle(), QStringLiteral("        Envelopia Penwright"));
    EXPECT_LE(form().width(), 725);
}

TEST_F(MemoForm_, TheUsualKeysAndTheEmphasisAndAlignmentButtons)
{
    MemoForm &memo = form();
    const QStringList letters = menuBarMnemonics(memo.menuBar());
    // A letter used twice counts once in the set: for F, E, F the set holds 2 and the list 3, and
    // the sizes differ.
    EXPECT_EQ(QSet<QString>(letters.begin(), letters.end()).size(), letters.size()) << qPrintable(letters.join(u' '));
    EXPECT_EQ(entriesWithoutMenu(memo.menuBar()), QStringList());
    EXPECT_EQ(mnemonicClashes(&memo), QStringList()) << "every menu and control has a letter of its own";
    // Exactly one action may own a key. With none the key does nothing, and with two Qt calls the
    // shortcut ambiguous and triggers neither.
    for (const QKeyCombination key : {Qt::CTRL | Qt::Key_N, Qt::CTRL | Qt::Key_O, Qt::CTRL | Qt::Key_S,
                                      Qt::CTRL | Qt::Key_P, QKeyCombination(Qt::Key_F1)})
        EXPECT_EQ(actionsOfKey(&memo, QKeySequence(key)).size(), 1) << qPrintable(QKeySequence(key).toString());

    memo.editor().setPlainText(QStringLiteral("Dear Ann"));
    memo.editor().selectAll();
    // Triggers the action that owns the key instead of sending a key event, so neither focus nor
    // an active window is needed. A failed ASSERT leaves only this lambda: it keeps actions[0]
    // from being read on an empty list, but the test itself goes on.
    const auto press = [&](QKeyCombination key) {
        const QList<QAction *> actions = actionsOfKey(&memo, QKeySequence(key));
        ASSERT_EQ(actions.size(), 1) << qPrintable(QKeySequence(key).toString());
        actions[0]->trigger();
    };
    press(Qt::CTRL | Qt::Key_B);
    press(Qt::CTRL | Qt::Key_I);
    press(Qt::CTRL | Qt::Key_U);
    press(Qt::CTRL | Qt::Key_E);
    // After selectAll the cursor's position is at the end, and charFormat() gives the format of
    // the character before it, here the last "n" of "Dear Ann".
    const QTextCharFormat made = memo.editor().textCursor().charFormat();
    EXPECT_EQ(made.fontWeight(), QFont::Bold);
    EXPECT_TRUE(made.fontItalic());
    EXPECT_TRUE(made.fontUnderline());
    // The mask drops the vertical flags, so only the horizontal alignment is compared.
    EXPECT_EQ(memo.editor().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // Back in plain text, the buttons show what the caret is in.
    memo.editor().moveCursor(QTextCursor::End);
    // Moving to the end has dropped the selection, so the next Ctrl+B turns bold off for the new
    // paragraph alone and "Dear Ann" stays bold.
    memo.editor().insertPlainText(QStringLiteral("\n"));
    press(Qt::CTRL | Qt::Key_B);
    EXPECT_FALSE(actionsOfKey(&memo, QKeySequence(Qt::CTRL | Qt::Key_B))[0]->isChecked());
    memo.editor().moveCursor(QTextCursor::Start);
    // One step in from the start, the character before the caret is the bold "D", so the buttons
    // have to change by the caret's move alone.
    memo.editor().moveCursor(QTextCursor::Right);
    EXPECT_TRUE(actionsOfKey(&memo, QKeySequence(Qt::CTRL | Qt::Key_B))[0]->isChecked());
    EXPECT_TRUE(actionsOfKey(&memo, QKeySequence(Qt::CTRL | Qt::Key_E))[0]->isChecked());
    EXPECT_FALSE(actionsOfKey(&memo, QKeySequence(Qt::CTRL | Qt::Key_L))[0]->isChecked());
}

TEST_F(MemoForm_, SettingsAreReadFromTheFileAndEachOptionIsStored)
{
    // Written before the first form() call, so the window finds it on opening. "Metric Mode" is
    // left out and has to fall back to its default.
    data.write(QStringLiteral("PenwrightMemo.Ini"),
               "[STARTING FONT]\r\nFont Name=Courier New\r\nFont Size=14\r\nBold=1\r\nItalic=0\r\n"
               "[FORMATTING]\r\nWrap Text to Window=1\r\n[FAX DRIVER]\r\nFax Driver Name=Office Fax\r\n");
    EXPECT_EQ(form().settings().font, (StartupFont{QStringLiteral("Courier New"), 14, true, false}));
    EXPECT_TRUE(form().settings().wrapToWindow);
    EXPECT_TRUE(form().editor().wrapToWindow());
    EXPECT_EQ(form().settings().faxDriver, QStringLiteral("Office Fax"));

    // Each trigger flips one option from its present state: metric and page numbering go from off
    // to on, while wrapping, on in the file, goes off. Hence the stored values 1, 1 and 0 below.
    form().action(QStringLiteral("&Metric Mode"))->trigger();
    form().action(QStringLiteral("&Page Numbering"))->trigger();
    form().action(QStringLiteral("&Wrap Text Within Window"))->trigger();
    EXPECT_TRUE(form().ruler().isMetric());
    EXPECT_TRUE(form().action(QStringLiteral("&Metric Mode"))->isChecked());
    EXPECT_FALSE(form().action(QStringLiteral("&USA Mode"))->isChecked());
    EXPECT_FALSE(form().editor().wrapToWindow());
    // Read again from disk while the window is still open, which shows that an option is stored
    // when it is chosen and not only on closing.
    const ProfileData stored = ProfileData::load(form().settingsPath());
    EXPECT_EQ(stored.value(QStringLiteral("FORMATTING"), QStringLiteral("Metric Mode")), QStringLiteral("1"));
    EXPECT_EQ(stored.value(QStringLiteral("FORMATTING"), QStringLiteral("PageNumbering")), QStringLiteral("1"));
    EXPECT_EQ(stored.value(QStringLiteral("FORMATTING"), QStringLiteral("Wrap Text to Window")), QStringLiteral("0"));
    // Lines the program does not write are kept.
    EXPECT_EQ(stored.value(QStringLiteral("FAX DRIVER"), QStringLiteral("Fax Driver Name")), QStringLiteral("Office Fax"));

    form().action(QStringLiteral("&USA Mode"))->trigger();
    EXPECT_FALSE(form().ruler().isMetric());
    // Checked through MemoSettings::load, so the test does not depend on how "off" is written in
    // the file.
    EXPECT_EQ(MemoSettings::load(form().settingsPath()).metric, false);
}

TEST_F(MemoForm_, TheStartUpFontIsChosenStoredAndUsedForNewText)
{
    TFontSpec chosen;
    chosen.Name = QStringLiteral("Liberation Sans");
    chosen.Size = 16;
    // Italic alone is set, so the stored font must come back with bold false and italic true.
    chosen.Style = TFontSpec::Italic;
    dialogs.fontAnswer = chosen;
    form().action(QStringLiteral("&Set Start-up Font"))->trigger();
    ASSERT_EQ(dialogs.fontsAsked.size(), 1);
    // The font dialog opens on the present start-up font, which is the default here because no
    // settings file was written.
    EXPECT_EQ(dialogs.fontsAsked[0].Name, QStringLiteral("Times New Roman"));
    EXPECT_EQ(MemoSettings::load(form().settingsPath()).font,
              (StartupFont{QStringLiteral("Liberation Sans"), 16, false, true}));
    // The letter is still empty, so the new font must reach the typing format at once, without a
    // new window.
    EXPECT_EQ(form().editor().currentCharFormat().fontPointSize(), 16);
    EXPECT_TRUE(form().editor().currentCharFormat().fontItalic());
}

TEST_F(MemoForm_, ClosingAnUntouchedLetterAsksNothingAndATouchedOneAsksToSave)
{
    form().show();
    form().close();
    EXPECT_TRUE(dialogs.requests.isEmpty());

    MemoForm *second = new MemoForm(context());
    // With WA_DeleteOnClose off the window outlives close(), so it can be examined and shown again
    // afterwards. The test then owns it and deletes it at the end.
    second->setAttribute(Qt::WA_DeleteOnClose, false);
    second->show();
    QTest::keyClick(&second->editor(), Qt::Key_X);
    dialogs.answerWith({DialogAnswer::No});
    second->close();
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests[0].text, QStringLiteral("Save Un-named File first?"));
    EXPECT_EQ(dialogs.requests[0].icon, DialogIcon::Warning);
    EXPECT_EQ(dialogs.requests[0].buttons, DialogButtons::YesNoCancel);
    // No must not lead on to the question for a file name.
    EXPECT_TRUE(dialogs.filesAsked.isEmpty());
    EXPECT_FALSE(second->isVisible()) << "No closes without saving";

    // Cancel (or closing the question) keeps the letter open and unsaved.
    second->show();
    // The "x" is still unsaved after the No above, so every close() asks again. An answer is
    // queued anew for each round.
    for (const DialogAnswer answer : {DialogAnswer::Cancel, DialogAnswer::Closed}) {
        dialogs.answerWith({answer});
        second->close();
        EXPECT_TRUE(second->isVisible());
        EXPECT_TRUE(second->editor().document()->isModified());
    }
    // Yes with the file dialog cancelled stays too.
    dialogs.answerWith({DialogAnswer::Yes});
    // The empty name is the file dialog's answer when it is cancelled. Without a name nothing can
    // be saved, so closing has to stop.
    dialogs.files = {QString()};
    second->close();
    EXPECT_TRUE(second->isVisible());
    delete second;
}

TEST_F(MemoForm_, YesSavesUnderTheChosenNameAndTheQuestionNamesTheFileWithoutItsFolder)
{
    form().editor().insertPlainText(QStringLiteral("Dear Ann"));
    dialogs.answerWith({DialogAnswer::Yes});
    dialogs.files = {data.path(QStringLiteral("ann.rtf"))};
    EXPECT_TRUE(form().askToSave());
    EXPECT_EQ(dialogs.requests[0].text, QStringLiteral("Save Un-named File first?"));
    // The first save has to ask for a name, create the file there and clear the modified mark.
    EXPECT_TRUE(QFileInfo::exists(data.path(QStringLiteral("ann.rtf"))));
    EXPECT_FALSE(document().isModified());
    EXPECT_EQ(form().windowTitle(), QStringLiteral("Envelopia Penwright          ") + data.path(QStringLiteral("ann.rtf")));

    // The caret is still behind "Dear Ann", so the letter becomes "Dear Ann, hello" and counts as
    // modified again.
    form().editor().insertPlainText(QStringLiteral(", hello"));
    dialogs.answerWith({DialogAnswer::Yes});
    form().askToSave();
    // The list of requests keeps growing, so the second question is at index 1. No file answer is
    // queued this time, as none may be asked for.
    EXPECT_EQ(dialogs.requests[1].text, QStringLiteral("Save ann.rtf first?"));
    EXPECT_EQ(dialogs.filesAsked.size(), 1); // the name is known now
    EXPECT_TRUE(data.read(QStringLiteral("ann.rtf")).contains("Dear Ann, hello"));
}

TEST_F(MemoForm_, UndoNamesTheChangeItWouldTakeBack)
{
    // The pointer is fetched once and kept, because the action's text changes from "&Undo" as soon
    // as there is something to undo.
    QAction *undo = form().action(QStringLiteral("&Undo"));
    ASSERT_NE(undo, nullptr);
    EXPECT_FALSE(undo->isEnabled());
    // Three key presses must join into one undo step: the second trigger below has to take back
    // "abc" as a whole.
    QTest::keyClicks(&form().editor(), QStringLiteral("abc"));
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text(), QStringLiteral("Undo: Typing"));
    form().insertDate(false);
    EXPECT_EQ(undo->text(), QStringLiteral("Undo: Insert Date"));
    // Takes back only the date. The typing before it is next in line, and the entry's text has to
    // say so.
    undo->trigger();
    EXPECT_EQ(form().editor().toPlainText(), QStringLiteral("abc"));
    EXPECT_EQ(undo->text(), QStringLiteral("Undo: Typing"));
    undo->trigger();
    EXPECT_TRUE(form().editor().toPlainText().isEmpty());
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(undo->text(), QStringLiteral("&Undo"));
}

TEST_F(MemoForm_, DatesGoInAtTheCaretInTheSystemsFormats)
{
    form().insertDate(true);
    // true asks for the long format and false for the short one; the slash shows where the first
    // date ends.
    form().editor().insertPlainText(QStringLiteral(" / "));
    form().insertDate(false);
    const QDate today = QDate::currentDate();
    EXPECT_EQ(form().editor().toPlainText(), QLocale::system().toString(today, QLocale::LongFormat) + QStringLiteral(" / ")
                                                 + QLocale::system().toString(today, QLocale::ShortFormat));
}

TEST_F(MemoForm_, TheStatusBarFollowsTheCaret)
{
    form().resize(725, 500);
    form().show();
    form().editor().setPlainText(QStringLiteral("first line\nsecond"));
    QTextCursor cursor = form().editor().textCursor();
    // "first line" fills positions 0 to 9 and the paragraph break is 10, so "second" starts at 11.
    // Position 15 is four letters further, and CP counts from 1, which gives 5.
    cursor.setPosition(15); // "sec|ond"
    form().editor().setTextCursor(cursor);
    EXPECT_EQ(form().statusText(), QStringLiteral("PAG:1 LINE:2 CP:5"));
}

TEST_F(MemoForm_, ALongLetterOpensWithoutTheWindowFollowingEveryRunRead)
{
    // 3,000 paragraphs of several runs each.
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}";
    // Each paragraph makes five runs, plain, bold, plain, italic and plain, so the letter has
    // 15,000 runs that could each move the caret.
    for (int i = 0; i < 3000; ++i)
        rtf += "\\pard Paragraph {\\b " + QByteArray::number(i) + "} of the {\\i long} letter.\\par";
    rtf += "}";
    const QString path = data.write(QStringLiteral("long.rtf"), rtf);
    form().resize(725, 500);
    form().show();
    int followed = 0;
    // Connected before the opening, so that caret moves made while reading are counted.
    QObject::connect(&form().editor(), &QTextEdit::cursorPositionChanged, [&] { ++followed; });
    ASSERT_TRUE(form().openDocument(path));
    EXPECT_LE(followed, 1) << "the status line counted once, not once a run";
    // Each of the 3,000 \par marks ends a paragraph, and the empty one after the last makes 3,001.
    EXPECT_EQ(form().editor().document()->blockCount(), 3001);
    EXPECT_EQ(form().statusText(), QStringLiteral("PAG:1 LINE:1 CP:1"));

    // The window shows the first page before the whole letter is laid
    // out; the rest follows while the window is idle.
    const QTextDocument &letter = *form().editor().document();
    EXPECT_GT(letter.firstBlock().layout()->lineCount(), 0) << "the top is laid out";
    // The last block is the empty one, so its predecessor is the last with text. A line count of 0
    // means that it has no layout yet.
    EXPECT_EQ(letter.lastBlock().previous().layout()->lineCount(), 0) << "the end waits";
    // qWaitFor runs the event loop, without which the idle-time layout could not go on.
    EXPECT_TRUE(QTest::qWaitFor([&] { return letter.lastBlock().previous().layout()->lineCount() > 0; }, 20000));

    // A zoom lays the letter out anew in the same way.
    form().editor().setZoom(150);
    // Looked at before the event loop runs again, so the end of the letter cannot have been laid
    // out in the meantime.
    EXPECT_EQ(letter.lastBlock().previous().layout()->lineCount(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return letter.lastBlock().previous().layout()->lineCount() > 0; }, 20000));
}

TEST_F(MemoForm_, OpeningALongLetterCanBeCancelledAndLeavesTheLetterAsItWas)
{
    QByteArray rtf = "{\\rtf1\\ansi";
    for (int i = 0; i < 20000; ++i)
        rtf += "\\pard Paragraph " + QByteArray::number(i) + " of the long letter.\\par";
    rtf += "}";
    const QString path = data.write(QStringLiteral("long.rtf"), rtf);
    form().editor().setPlainText(QStringLiteral("The letter being written."));
    QList<qint64> reports;
    // Runs inside openDocument(), so the cancel arrives in the middle of reading. The total equals
    // the size of the file, so progress is counted in bytes.
    QObject::connect(&form(), &MemoForm::openingProgressed, [&](qint64 done, qint64 total) {
        reports << done;
        EXPECT_EQ(total, rtf.size());
        form().cancelOpening(); // as the bar's Cancel does, at the first report
    });
    // A cancelled opening returns false, and nothing read so far may show in the editor.
    EXPECT_FALSE(form().openDocument(path));
    EXPECT_EQ(reports.size(), 1) << "stopped at once";
    EXPECT_EQ(form().editor().toPlainText(), QStringLiteral("The letter being written.")) << "the letter as it was";
    EXPECT_TRUE(dialogs.requests.isEmpty()) << "a cancel is the user's own doing: no message";

    // Not cancelled: opened whole, the reports rising to the end.
    QObject::disconnect(&form(), &MemoForm::openingProgressed, nullptr, nullptr);
    // The cancelling handler is disconnected and its one report cleared; otherwise the second
    // opening would be cancelled too, or the two runs would mix in the order check.
    reports.clear();
    QObject::connect(&form(), &MemoForm::openingProgressed, [&](qint64 done, qint64) { reports << done; });
    ASSERT_TRUE(form().openDocument(path));
    EXPECT_EQ(form().editor().document()->blockCount(), 20001);
    ASSERT_GE(reports.size(), 2);
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
}

TEST_F(MemoForm_, TheZoomListIsFilledOnceOnTheFirstActivation)
{
    EXPECT_EQ(form().zoomList().count(), 0);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&form(), &activate);
    // The second activation must add nothing: a list filled twice would hold 14 entries instead of
    // 7.
    QApplication::sendEvent(&form(), &activate);
    ASSERT_EQ(form().zoomList().count(), 7);
    EXPECT_EQ(form().zoomList().itemText(0), QStringLiteral("25"));
    EXPECT_EQ(form().zoomList().itemText(6), QStringLiteral("200"));
    EXPECT_EQ(form().zoomList().currentText(), QStringLiteral("100"));
    EXPECT_EQ(form().zoomList().toolTip(), QStringLiteral("zoom"));
    form().zoomList().setCurrentIndex(6);
    // Qt emits textActivated only when the user picks an entry, not for setCurrentIndex(), so the
    // test emits it itself.
    emit form().zoomList().textActivated(QStringLiteral("200"));
    EXPECT_EQ(form().editor().zoom(), 200);
}

TEST_F(MemoForm_, HelpAndTheCommandsThatComeLater)
{
    form().action(QStringLiteral("&Help"))->trigger();
    // The whole list is compared, so a topic shown twice would fail as well.
    EXPECT_EQ(help.topics, QList<int>{26});
    EXPECT_TRUE(form().action(QStringLiteral("Print to &Fax"))->isEnabled());
    EXPECT_TRUE(form().action(QStringLiteral("&E- Mail"))->isEnabled());
}

TEST_F(MemoForm_, TheToolBarsNewAsksTheSaveQuestionThenClears)
{
    form().editor().insertPlainText(QStringLiteral("draft"));
    dialogs.answerWith({DialogAnswer::No});
    form().newDocument();
    EXPECT_EQ(dialogs.requests.size(), 1);
    EXPECT_TRUE(form().editor().toPlainText().isEmpty());
    EXPECT_TRUE(form().fileName().isEmpty());
    // Emptying the editor is a change in itself, so the modified mark has to be cleared
    // afterwards, or the blank letter would ask to be saved.
    EXPECT_FALSE(document().isModified());
}

TEST_F(MemoForm_, ClosingTheLetterWhileItIsBeingSentAsksFirst)
{
    SmtpServer server;
    QString why;
    if (!server.start(SmtpServer::WithStartTls, &why))
        GTEST_SKIP() << qPrintable(why);
    // Written after the server has started, because the port is known only then.
    data.write(QStringLiteral("envelopia.ini"),
               QStringLiteral("[EMAIL]\r\nHost Name=127.0.0.1:%1\r\nHost Type=1\r\n").arg(server.port).toUtf8());
    MemoContext withMail = context();
    withMail.mainConfigPath = data.path(QStringLiteral("envelopia.ini"));
    // The server's certificate is self-signed and made for this run, so it is handed over as the
    // authority to check it against.
    withMail.mailCaFile = server.certificate();
    MemoForm letter(withMail);
    // This window lives on the stack, so close() must not delete it.
    letter.setAttribute(Qt::WA_DeleteOnClose, false);
    letter.show();
    EmailForm *email = letter.openEmail();
    email->recipientBox().setEditText(QStringLiteral("bob@example.org"));
    email->subjectBox().setText(QStringLiteral("Big"));
    email->senderAddressBox().setText(QStringLiteral("ann@example.com"));
    // 20 MiB keep the sending busy long enough for the letter to be closed in the middle of it.
    dialogs.files = {data.write(QStringLiteral("big.bin"), QByteArray(20 * 1024 * 1024, 'x'))};
    email->attachFile();
    // The spy has to exist before send(), or an early finish would go unseen.
    QSignalSpy finished(&email->sender(), &MailSender::finished);
    email->send();
    ASSERT_TRUE(email->sender().sending());

    dialogs.answerWith({DialogAnswer::No});
    EXPECT_FALSE(letter.close()) << "No: the letter and its send go on";
    EXPECT_EQ(dialogs.requests.last().heading, QStringLiteral("Sending"));
    dialogs.answerWith({DialogAnswer::Yes});
    EXPECT_TRUE(letter.close());
    // The signal may already have come during close(), and wait() notices only new ones, so the
    // count is looked at first.
    ASSERT_TRUE(finished.count() > 0 || finished.wait(60000));
    EXPECT_TRUE(email->status().startsWith(QStringLiteral("Sending cancelled"))) << qPrintable(email->status());
    ASSERT_TRUE(server.deliverProbe());
    // Message 1 is the first that the server kept. If it is the probe, the big letter was not kept
    // before it.
    EXPECT_EQ(server.message(1).value(QStringLiteral("headers")).toObject().value(QStringLiteral("Subject")).toString(), QStringLiteral("probe"))
        << "the cancelled message never arrived";
}

} // namespace
} // namespace envelopia::test
