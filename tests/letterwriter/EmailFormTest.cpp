/*
 * Drives the e-mail window from the settings it reads to a letter delivered through a local SMTP
 * server. A test that needs settings writes them to a temporary folder first, then calls open(),
 * which makes the window once and returns the same one until it is closed. Questions go to
 * scripted dialogs: answers are queued before the call that asks, and the recorded requests are
 * checked after it. Sends end with the finished signal of form.sender(), so a spy is set up before
 * send() is called. Tests that relay mail skip themselves when the SMTP server cannot start.
 */
#include "letterwriter/EmailSettings.h"
#include "letterwriter/MemoFixture.h"
#include "platform/SecretStore.h"
#include "letterwriter/SmtpServer.h"
#include "letterwriter/ui/AuthenticationForm.h"
#include "letterwriter/ui/EmailForm.h"
#include "support/Screenshots.h"
#include "support/WhenModal.h"
#include "support/MenuBarChecks.h"
#include "support/MnemonicChecks.h"

#include <QSet>
#include <QAction>
#include <QComboBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

namespace envelopia::test {
namespace {

// The desktop's secret store as the tests see it: a map, or no store at all.
class MemorySecrets : public SecretStore {
public:
    std::optional<QString> read(const QString &key) override
    {
        // An absent key gives nullopt, which differs from a key saved with an empty secret.
        return secrets.contains(key) ? std::optional<QString>(secrets.value(key)) : std::nullopt;
    }
    bool write(const QString &key, const QString &secret) override
    {
        secrets.insert(key, secret);
        // True tells the caller that the secret was kept; the NoStore class further down returns
        // false to play the opposite case.
        return true;
    }
    bool remove(const QString &key) override
    {
        secrets.remove(key);
        // True even if the key was absent, so removing twice is no failure.
        return true;
    }
    // Public, so that a test can put a password in before the window opens and look at what is
    // left afterwards.
    QHash<QString, QString> secrets;
};

// Holds what a window under test works with. The members are set first and the window is made by
// open(), so a change to caFile or secrets after that does not go through the constructor any
// more.
class EmailWindow : public ::testing::Test {
protected:
    // The recipient counts only on the call that makes the window; later calls return the existing
    // window and ignore the argument.
    EmailForm &open(const QString &recipient = {})
    {
        if (!m_form) {
            m_form = new EmailForm(EmailContext{dialogs, help, data.path(), config(), caFile, secrets}, letter, recipient);
            // Closing must not delete the window: the reference open() returned stays valid after
            // form.close(), and deletion is left to closeWindow() or TearDown().
            m_form->setAttribute(Qt::WA_DeleteOnClose, false);
        }
        return *m_form;
    }
    // Runs before the fixture's members are destroyed, so dialogs, help and letter still exist
    // while the window goes. After closeWindow() the pointer is null, and deleting null does
    // nothing.
    void TearDown() override { delete m_form.data(); }
    QString config() const { return data.path(QStringLiteral("envelopia.ini")); }
    // The window relays through the test server, which trusts its certificate.
    bool relayThrough(SmtpServer &server, QString *why)
    {
        // On failure `why` holds the reason, which the callers print as they skip the test.
        if (!server.start(SmtpServer::WithStartTls, why))
            return false;
        // Has to be set before open(), which hands it to the window as the certificate to trust.
        caFile = server.certificate();
        // Host Type=1 selects the ISP host, so the window uses this host name. A server on port
        // 2525 gives a host name ending in ":2525".
        data.write(QStringLiteral("envelopia.ini"),
                   QStringLiteral("[EMAIL]\r\nHost Name=127.0.0.1:%1\r\nHost Type=1\r\n").arg(server.port).toUtf8());
        return true;
    }
    // A letter from ann@example.com to bob@example.org with this subject.
    EmailForm &letterTo(const QString &subject)
    {
        // The recipient is taken only if no window is open yet, so relayThrough() and this call
        // both come before any other open().
        EmailForm &form = open(QStringLiteral("bob@example.org"));
        form.subjectBox().setText(subject);
        form.senderAddressBox().setText(QStringLiteral("ann@example.com"));
        return form;
    }
    // True means that no send is running any more, not that the letter was delivered; callers
    // check the status, the dialogs or the server for that.
    bool sendAndWait(EmailForm &form)
    {
        // Made before send(), so that a signal emitted early is not missed.
        QSignalSpy finished(&form.sender(), &MailSender::finished);
        form.send();
        // A send refused at once, for example for a missing recipient, leaves nothing running.
        // Waiting for a signal then would only use up the whole minute.
        return form.sender().sending() ? finished.wait(60000) : true;
    }

    // Holds the settings file, the recipient list and the files that tests attach.
    TempFolder data;
    ScriptedDialogs dialogs;
    RecordingHelp help;
    // Shared by all windows of a test; changing it shows how an open window follows the letter.
    QTextDocument letter{QStringLiteral("Dear Bob,\nthe parcel left on Monday.")};
    // Empty unless relayThrough() sets it, and then the test server's certificate is not trusted.
    QString caFile;
    // Null stands for a desktop without a secret store. A test that sets it keeps ownership of the
    // store.
    SecretStore *secrets = nullptr;
    // Closes the window as the user does; the next open() makes a new one.
    void closeWindow() { delete m_form.data(); }

private:
    // Becomes null by itself when the window is deleted, which is how open() knows that it has to
    // make a new one.
    QPointer<EmailForm> m_form;
};

TEST_F(EmailWindow, OpensWithTheSettingsTheRecentRecipientsAndTheLetter)
{
    // Written before open(), because the window takes its fields from the file as it is made.
    data.write(QStringLiteral("envelopia.ini"), "[EMAIL]\r\nSender Name=Ann Sender\r\nSender Email=ann@example.com\r\n"
                                                "Host Name=smtp.example.net\r\nHost Type=1\r\nUsername=ann\r\n");
    EmailForm &form = open();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("      Envelopia_Email"));
    EXPECT_EQ(form.senderNameBox().text(), QStringLiteral("Ann Sender"));
    EXPECT_EQ(form.senderAddressBox().text(), QStringLiteral("ann@example.com"));
    EXPECT_TRUE(form.ispHostButton().isChecked());
    EXPECT_TRUE(dialogs.textsAsked.isEmpty()) << "the host type set at creation asks nothing";
    EXPECT_EQ(form.status(), QStringLiteral("Server Ready"));
    // A new list starts with the support address, offered but never chosen:
    // the recipient box starts empty.
    EXPECT_TRUE(form.recipientBox().currentText().isEmpty());
    // findText() gives -1 for a missing entry, so 0 or more means that the address is in the list.
    EXPECT_GE(form.recipientBox().findText(QString::fromLatin1(kPresetRecipient)), 0);
    EXPECT_TRUE(form.messageBox().toPlainText().startsWith(QStringLiteral("Dear Bob,")));
    EXPECT_FALSE(form.cancelButton().isEnabled());

    // The letter's recipient comes first; an activation takes the letter
    // afresh when it changed.
    EmailForm second(EmailContext{dialogs, help, data.path(), config()}, letter, QStringLiteral("bob@example.org"));
    EXPECT_EQ(second.recipientBox().currentText(), QStringLiteral("bob@example.org"));
    letter.setPlainText(QStringLiteral("Dear Bob, changed."));
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&second, &activate);
    EXPECT_EQ(second.messageBox().toPlainText(), QStringLiteral("Dear Bob, changed."));
}

TEST_F(EmailWindow, EveryMenuBarEntryOpensAMenuAndF1OpensItsHelp)
{
    EmailForm &form = open();
    EXPECT_EQ(entriesWithoutMenu(form.menuBar()), QStringList());
    EXPECT_EQ(mnemonicClashes(&form), QStringList()) << "every menu and control has a letter of its own";
    const QStringList letters = menuBarMnemonics(form.menuBar());
    // A set drops duplicates, so equal sizes mean that no two menus share a letter.
    EXPECT_EQ(QSet<QString>(letters.begin(), letters.end()).size(), letters.size());
    // No button of the window takes a menu's letter: Alt+C opens Configure,
    // not Clear Message.
    for (const QAbstractButton *button : form.findChildren<QAbstractButton *>()) {
        // A doubled ampersand is a literal one and is taken out first, so the next ampersand found
        // marks the mnemonic: "Cut && &Paste" leaves P as the letter.
        const QString text = QString(button->text()).replace(QLatin1String("&&"), QString());
        const qsizetype at = text.indexOf(u'&');
        if (at >= 0 && at + 1 < text.size()) {
            EXPECT_FALSE(letters.contains(text.mid(at + 1, 1).toUpper())) << qPrintable(text);
        }
    }
    ASSERT_NE(form.findChild<QAction *>(QStringLiteral("Authentication1")), nullptr);
    const QList<QAction *> help = actionsOfKey(&form, QKeySequence(Qt::Key_F1));
    // Exactly one, since Qt treats a shortcut shared by two enabled actions as ambiguous and
    // triggers neither.
    ASSERT_EQ(help.size(), 1);
    EXPECT_EQ(help[0]->objectName(), QStringLiteral("Contents1"));
}

// Walks through the checks of send() in their order: recipient, subject, return address, host
// name. Each step fills in the part just reported, so that the next send() gets as far as the next
// check.
TEST_F(EmailWindow, MissingPartsStopTheSendWithTheirMessages)
{
    EmailForm &form = open();
    form.recipientBox().setEditText(QString());
    form.send();
    EXPECT_EQ(dialogs.requests.last().text, QStringLiteral("enter an address"));

    form.recipientBox().setEditText(QStringLiteral("bob@example.org"));
    // The No is queued before send() asks, and it stops the send at this question.
    dialogs.answerWith({DialogAnswer::No});
    form.send();
    EXPECT_EQ(dialogs.requests.last().text, QStringLiteral("No subject entered. Continue?"));
    EXPECT_EQ(dialogs.requests.last().icon, DialogIcon::Warning);

    form.subjectBox().setText(QStringLiteral("Parcel"));
    dialogs.answerWith({DialogAnswer::No});
    form.send();
    EXPECT_EQ(dialogs.requests.last().text, QStringLiteral("No return address entered. Continue?"));

    form.senderAddressBox().setText(QStringLiteral("ann@example.com"));
    // An empty text answer plays a cancelled input box, so no host name gets on file and the last
    // check has something to report.
    dialogs.textAnswers = {QString()};
    form.ispHostButton().setChecked(true); // asks for the host name: cancelled
    EXPECT_EQ(dialogs.textsAsked.last(), QStringLiteral("Enter a Host Name   (smtp.example.net)"));
    form.send();
    EXPECT_EQ(dialogs.requests.last().text,
              QStringLiteral("You have selected the option to use your ISP host name instead of a dynamic DNS,there is no "
                             "host name on file.\n\r\n\rClick the Configure menu and enter your ISP Host Name."));
    EXPECT_FALSE(form.sender().sending());
    EXPECT_TRUE(form.sendButton().isEnabled());
}

TEST_F(EmailWindow, TheAuthenticationDialogNeedsBothFields)
{
    AuthenticationForm form(dialogs, QString(), QString());
    form.passwordBox().setText(QStringLiteral("s3cret"));
    form.accept();
    EXPECT_EQ(dialogs.requests.last().text, QStringLiteral("enter a username"));
    form.passwordBox().clear();
    form.usernameBox().setText(QStringLiteral("ann"));
    form.accept();
    EXPECT_EQ(dialogs.requests.last().text, QStringLiteral("enter a password"));
    // Both refusals have to leave the dialog unaccepted; only the complete pair below accepts it.
    EXPECT_NE(form.result(), QDialog::Accepted);
    form.passwordBox().setText(QStringLiteral("s3cret"));
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Accepted);

    // Both empty is accepted: it removes the saved details.
    AuthenticationForm empty(dialogs, QString(), QString());
    empty.accept();
    EXPECT_EQ(empty.result(), QDialog::Accepted);
}

TEST_F(EmailWindow, ALetterWithAFileGoesThroughTheTestServerAndThePasswordStaysOutOfFiles)
{
    SmtpServer server;
    QString why;
    if (!relayThrough(server, &why))
        GTEST_SKIP() << qPrintable(why);
    EmailForm &form = letterTo(QStringLiteral("The parcel"));
    form.senderNameBox().setText(QStringLiteral("Ann Sender"));
    // The path returned by data.write() is what the scripted file dialog will hand to
    // attachFile().
    dialogs.files = {data.write(QStringLiteral("invoice.pdf"), "%PDF-1.4 pretend")};
    form.attachFile();
    ASSERT_EQ(form.attachmentList().count(), 1);
    // Set up before authenticate(), because that call does not return until the modal dialog is
    // closed.
    whenModal<AuthenticationForm>([](AuthenticationForm *auth) {
        auth->usernameBox().setText(QStringLiteral("ann"));
        auth->passwordBox().setText(QStringLiteral("s3cret"));
        auth->accept();
    });
    form.authenticate();
    ASSERT_TRUE(sendAndWait(form));
    EXPECT_EQ(form.status(), QStringLiteral("Email & file sent to: bob@example.org   ...Server is Ready"));
    EXPECT_TRUE(form.sendButton().isEnabled());
    EXPECT_FALSE(form.cancelButton().isEnabled());
    ASSERT_TRUE(server.hasMessage(1));
    EXPECT_EQ(server.message(1).value(QStringLiteral("attachments")).toArray().size(), 1);
    // Comparing the whole log shows one log-in and no more, made over TLS and accepted.
    EXPECT_EQ(server.authLog(), QStringLiteral("LOGIN tls=True ok=True\n"));
    // The fixture's secrets pointer is null here, so the password has nowhere to stay but memory.
    EXPECT_TRUE(form.log().contains(QStringLiteral("No secret store answers: the password is kept until Penwright closes.")));
    EXPECT_FALSE(form.log().contains(QStringLiteral("s3cret")));
    form.resize(620, 560);
    form.show();
    keepScreenshot(form.grab().toImage(), "email-sent.png");
    form.close();
    const QByteArray stored = data.read(QStringLiteral("envelopia.ini"));
    EXPECT_TRUE(stored.contains("Username=ann"));
    // The sender address was typed into the window and is not in the file relayThrough() wrote, so
    // finding it shows that the window saved its settings.
    EXPECT_TRUE(stored.contains("Sender Email=ann@example.com"));
    EXPECT_FALSE(stored.contains("s3cret"));
    // The key is looked for as well as the value, so a password saved in some changed form under
    // that name would also fail the test.
    EXPECT_FALSE(stored.contains("Password"));
}

TEST_F(EmailWindow, APasswordLeftInTheFileMovesIntoTheSecretStore)
{
    MemorySecrets store;
    secrets = &store;
    data.write(QStringLiteral("envelopia.ini"), "[EMAIL]\r\nUsername=ann\r\nPassword=s3cret\r\nHost Type=1\r\n");
    EmailForm &form = open();
    // Opening the window is enough to move the password; the user does nothing.
    EXPECT_EQ(store.secrets.value(QString::fromLatin1(kMailPasswordKey)), QStringLiteral("s3cret"));
    EXPECT_FALSE(data.read(QStringLiteral("envelopia.ini")).contains("Password"));
    EXPECT_TRUE(data.read(QStringLiteral("envelopia.ini")).contains("Username=ann"));
    EXPECT_TRUE(form.log().contains(QStringLiteral("secret store")));

    // A later window finds it there.
    EmailForm later(EmailContext{dialogs, help, data.path(), config(), {}, &store}, letter, QString());
    // Stays null if no dialog appears. Without this check the expectation inside the callback
    // would never run and the test would pass unnoticed.
    AuthenticationForm *shown = nullptr;
    whenModal<AuthenticationForm>([&](AuthenticationForm *auth) {
        shown = auth;
        EXPECT_EQ(auth->passwordBox().text(), QStringLiteral("s3cret"));
        // Rejecting leaves the saved details alone, so the next authenticate() still has a log-in
        // to remove.
        auth->reject();
    });
    later.authenticate();
    // The pointer is only compared with null, as the dialog may be gone by now.
    EXPECT_NE(shown, nullptr);

    // Both fields emptied and accepted: the saved log-in goes.
    whenModal<AuthenticationForm>([](AuthenticationForm *auth) {
        auth->usernameBox().clear();
        auth->passwordBox().clear();
        auth->accept();
    });
    later.authenticate();
    EXPECT_FALSE(store.secrets.contains(QString::fromLatin1(kMailPasswordKey)));
    EXPECT_FALSE(data.read(QStringLiteral("envelopia.ini")).contains("Username=ann"));
    EXPECT_TRUE(later.log().contains(QStringLiteral("log-in details were removed")));
}

TEST_F(EmailWindow, TheUsersTypingInTheMessageIsNeverReplacedByTheLetter)
{
    EmailForm &form = open();
    QEvent activate(QEvent::WindowActivate);
    form.messageBox().setPlainText(QStringLiteral("My own words."));
    // setPlainText() clears the modified flag, so it is set by hand to look like typing by the
    // user.
    form.messageBox().document()->setModified(true);
    QApplication::sendEvent(&form, &activate);
    EXPECT_EQ(form.messageBox().toPlainText(), QStringLiteral("My own words.")) << "the letter did not change";
    letter.setPlainText(QStringLiteral("Dear Bob, changed."));
    // The second activation finds both a changed letter and an edited message. The user's words
    // win, and the status line tells of the change instead.
    QApplication::sendEvent(&form, &activate);
    EXPECT_EQ(form.messageBox().toPlainText(), QStringLiteral("My own words.")) << "edited: kept";
    EXPECT_TRUE(form.status().contains(QStringLiteral("letter has changed")));
}

TEST_F(EmailWindow, WithoutASecretStoreAnOldPasswordIsKeptForTheSessionAndLeavesTheFile)
{
    data.write(QStringLiteral("envelopia.ini"), "[EMAIL]\r\nPassword=s3cret\r\n");
    EmailForm &form = open();
    EXPECT_FALSE(data.read(QStringLiteral("envelopia.ini")).contains("s3cret"));
    EXPECT_TRUE(form.log().contains(QStringLiteral("kept until Penwright closes")));
}

TEST_F(EmailWindow, APasswordNoStoreKeptIsStillThereWhenTheWindowOpensAgain)
{
    // The desktop's store does not answer; the program's memory stands in.
    class NoStore : public SecretStore {
    public:
        // Nothing is found and nothing is kept, so whatever the session store returns later can
        // come only from its own memory.
        std::optional<QString> read(const QString &) override { return std::nullopt; }
        bool write(const QString &, const QString &) override { return false; }
        bool remove(const QString &) override { return false; }
    };
    // Takes ownership of the NoStore and lives in the test body, so it outlasts the first window
    // and can serve the second.
    SessionSecretStore session(std::make_unique<NoStore>());
    secrets = &session;
    data.write(QStringLiteral("envelopia.ini"), "[EMAIL]\r\nPassword=s3cret\r\n");
    EXPECT_TRUE(open().hasPassword());
    EXPECT_TRUE(open().log().contains(QStringLiteral("kept until Penwright closes")));
    closeWindow();
    // Checked before the second window opens: with the password still in the file, that window
    // could have read it from there and would prove nothing about the session.
    ASSERT_FALSE(data.read(QStringLiteral("envelopia.ini")).contains("s3cret"));
    EXPECT_TRUE(open().hasPassword()) << "the second window has it from the session";
    EXPECT_EQ(session.read(QString::fromLatin1(kMailPasswordKey)), QStringLiteral("s3cret"));
    // The result is false, as from the NoStore, yet the session's own copy is dropped, which the
    // next read shows.
    EXPECT_FALSE(session.remove(QString::fromLatin1(kMailPasswordKey)));
    EXPECT_EQ(session.read(QString::fromLatin1(kMailPasswordKey)), std::nullopt) << "forgotten when removed";
}

TEST_F(EmailWindow, ItsQuestionsBelongToItWhileItIsOpen)
{
    QWidget letterWindow;
    // Sets an earlier owner for the questions, so the test can tell "given back" from "cleared".
    dialogs.askFor(&letterWindow);
    EmailForm &form = open();
    EXPECT_EQ(dialogs.asker, &form) << "a send that ends while another window is active asks over the e-mail window";
    closeWindow();
    EXPECT_EQ(dialogs.asker, &letterWindow) << "given back when it closes";
}

TEST_F(EmailWindow, AFailedSendSaysWhyAndComesBackToIdle)
{
    data.write(QStringLiteral("envelopia.ini"), "[EMAIL]\r\nHost Name=127.0.0.1:9\r\nHost Type=1\r\n");
    EmailForm &form = open(QStringLiteral("bob@example.org"));
    form.subjectBox().setText(QStringLiteral("The parcel"));
    form.senderAddressBox().setText(QStringLiteral("ann@example.com"));
    // Passes for a failed send too, since it only says that sending ended; the checks below tell
    // how.
    ASSERT_TRUE(sendAndWait(form));
    ASSERT_FALSE(dialogs.requests.isEmpty());
    EXPECT_TRUE(dialogs.requests.last().text.startsWith(QStringLiteral("The message was not sent: ")))
        << qPrintable(dialogs.requests.last().text);
    EXPECT_EQ(form.status(), QStringLiteral("Sending failed   ...Server is Ready")) << "the last send failed";
    EXPECT_TRUE(form.sendButton().isEnabled());

    // A recipient that would add headers is refused before anything starts.
    form.recipientBox().setEditText(QStringLiteral("bob@example.org\nBcc: eve@example.org"));
    // No wait is needed: the refusal comes before sending starts, so the dialog is already
    // recorded when send() returns.
    form.send();
    EXPECT_TRUE(dialogs.requests.last().text.contains(QStringLiteral("is not an e-mail address")));
    EXPECT_TRUE(form.sendButton().isEnabled());
}

TEST_F(EmailWindow, ARelayOnTheLocalNetworkWithASelfSignedCertificateIsUsedOnceAllowed)
{
    SmtpServer server;
    QString why;
    if (!server.start(SmtpServer::WithStartTls, &why))
        GTEST_SKIP() << qPrintable(why);
    // The server's own certificate is not trusted here: no authority signed it.
    data.write(QStringLiteral("envelopia.ini"),
               QStringLiteral("[EMAIL]\r\nHost Name=127.0.0.1:%1\r\nHost Type=1\r\n").arg(server.port).toUtf8());
    EmailForm &form = letterTo(QStringLiteral("Local"));
    // One spy covers both sends: the first ends at the certificate, and after the Yes the window
    // sends again and the signal comes a second time.
    QSignalSpy finished(&form.sender(), &MailSender::finished);
    // Queued before send(), because the question comes up while the test is waiting for the
    // signal.
    dialogs.answerWith({DialogAnswer::Yes});
    form.send();
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_EQ(dialogs.requests.last().heading, QStringLiteral("Mail host"));
    EXPECT_TRUE(dialogs.requests.last().text.contains(QStringLiteral("127.0.0.1")));
    // The second signal may already have arrived during the first wait. The count is looked at
    // first, since another wait() would then run for a minute and fail.
    ASSERT_TRUE(finished.count() > 1 || finished.wait(60000)) << "sent again once allowed";
    ASSERT_TRUE(server.hasMessage(1)) << qPrintable(form.log());
    EXPECT_TRUE(data.read(QStringLiteral("envelopia.ini")).contains("Unverified Hosts=127.0.0.1"));
    EXPECT_TRUE(form.log().contains(QStringLiteral("without verified encryption")));

    // Remembered: a later window sends without asking.
    const qsizetype asked = dialogs.requests.size();
    // A separate window on the same settings file, also without a trusted certificate, so only the
    // saved permission can let this send through.
    EmailForm later(EmailContext{dialogs, help, data.path(), config()}, letter, QStringLiteral("bob@example.org"));
    later.subjectBox().setText(QStringLiteral("Again"));
    later.senderAddressBox().setText(QStringLiteral("ann@example.com"));
    QSignalSpy laterFinished(&later.sender(), &MailSender::finished);
    later.send();
    ASSERT_TRUE(laterFinished.wait(60000));
    // An unchanged number of requests means that the second send asked nothing.
    EXPECT_EQ(dialogs.requests.size(), asked);
    EXPECT_TRUE(server.hasMessage(2));
}

TEST_F(EmailWindow, APasswordIsNeverOfferedToAHostWithoutVerifiedEncryption)
{
    SmtpServer server;
    QString why;
    if (!server.start(SmtpServer::WithStartTls, &why))
        GTEST_SKIP() << qPrintable(why);
    // The host is already on the allowed list, so a refusal here comes from the password and not
    // from a host still to be allowed.
    data.write(QStringLiteral("envelopia.ini"),
               QStringLiteral("[EMAIL]\r\nHost Name=127.0.0.1:%1\r\nHost Type=1\r\nUsername=ann\r\n"
                              "Unverified Hosts=127.0.0.1\r\n")
                   .arg(server.port)
                   .toUtf8());
    MemorySecrets store;
    // Together with the user name in the file this gives the window a complete log-in to send
    // with.
    store.secrets.insert(QString::fromLatin1(kMailPasswordKey), QStringLiteral("s3cret"));
    secrets = &store;
    EmailForm &form = letterTo(QStringLiteral("With a password"));
    ASSERT_TRUE(sendAndWait(form));
    EXPECT_FALSE(server.hasMessage(1)) << "allowed hosts take no passwords over unverified encryption";
    EXPECT_TRUE(dialogs.requests.last().text.startsWith(QStringLiteral("The message was not sent: ")));
}

TEST_F(EmailWindow, TwentyFiveRecipientsLeaveTwentyInTheList)
{
    EmailForm &form = open();
    // Inserting at the top puts the newest first, friend25 down to friend1. Keeping the first
    // twenty leaves friend25 to friend6 and drops the five oldest.
    for (int i = 1; i <= 25; ++i)
        form.recipientBox().insertItem(0, QStringLiteral("friend%1@example.org").arg(i));
    // The list is read back from the file afterwards, so the window has to be closed first.
    form.close();
    const QStringList kept = loadRecipients(data.path(QStringLiteral("pwrecip.lst")));
    ASSERT_EQ(kept.size(), 20);
    EXPECT_EQ(kept.first(), QStringLiteral("friend25@example.org"));
    EXPECT_EQ(kept.last(), QStringLiteral("friend6@example.org"));
    // The window's place is kept in the same file.
    EXPECT_TRUE(data.read(QStringLiteral("envelopia.ini")).contains("[EmailForm]"));
}

TEST_F(EmailWindow, HelpIsTopic35)
{
    EmailForm &form = open();
    // The Help entry's menu begins with the window's page.
    for (QAction *a : form.menuBar()->actions()) {
        // The text of an action keeps its mnemonic mark, so the comparison includes the ampersand.
        if (a->text() == u"&Help" && a->menu())
            a->menu()->actions().value(0)->trigger();
    }
    // Comparing the whole list also shows that the page was opened once and nothing else with it.
    EXPECT_EQ(help.topics, QList<int>{35});
}

TEST_F(EmailWindow, CancelSendStopsTheTransferAndNothingIsReportedSent)
{
    SmtpServer server;
    QString why;
    if (!relayThrough(server, &why))
        GTEST_SKIP() << qPrintable(why);
    EmailForm &form = letterTo(QStringLiteral("Big"));
    // 20 * 1024 * 1024 is 20,971,520 bytes, large enough that the transfer is not over before
    // cancelSend() is called.
    dialogs.files = {data.write(QStringLiteral("big.bin"), QByteArray(20 * 1024 * 1024, 'x'))};
    form.attachFile();
    QSignalSpy finished(&form.sender(), &MailSender::finished);
    form.send();
    EXPECT_TRUE(form.cancelButton().isEnabled());
    form.cancelSend();
    // A cancelled send ends with the same signal as a finished one, so the status tells them
    // apart.
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_TRUE(form.status().startsWith(QStringLiteral("Sending cancelled"))) << qPrintable(form.status());
    // The empty case is tested first, because last() must not be called on an empty list.
    EXPECT_TRUE(dialogs.requests.isEmpty() || !dialogs.requests.last().text.startsWith(QStringLiteral("Error")))
        << "a cancel is no error";
    EXPECT_TRUE(form.sendButton().isEnabled());
    EXPECT_FALSE(form.cancelButton().isEnabled());
    EXPECT_FALSE(form.messageBox().toPlainText().isEmpty()) << "the message stays";
    // The probe is delivered after the cancel. If it is message 1, nothing arrived before it, and
    // the test need not wait for a message that should not come.
    ASSERT_TRUE(server.deliverProbe());
    EXPECT_EQ(server.message(1).value(QStringLiteral("headers")).toObject().value(QStringLiteral("Subject")).toString(), QStringLiteral("probe"))
        << "the cancelled message never arrived";
}

TEST_F(EmailWindow, ATwentyMegabyteAttachmentArrivesWhole)
{
    SmtpServer server;
    QString why;
    if (!relayThrough(server, &why))
        GTEST_SKIP() << qPrintable(why);
    EmailForm &form = letterTo(QStringLiteral("Big"));
    QByteArray big(20 * 1024 * 1024, '\0');
    // The bytes vary with their position (0, 16, 32, 49 for the first four, cut to eight bits), so
    // a lost or shifted byte shows up where a constant filling would hide it.
    for (qsizetype i = 0; i < big.size(); ++i)
        big[i] = char((i * 131) >> 3);
    dialogs.files = {data.write(QStringLiteral("big.bin"), big)};
    form.attachFile();
    ASSERT_TRUE(sendAndWait(form));
    ASSERT_TRUE(server.hasMessage(1)) << qPrintable(form.log().right(400));
    // The server reports each attachment with the path of a file, which is read back for the
    // comparison.
    QFile got(server.message(1).value(QStringLiteral("attachments")).toArray().first().toObject().value(QStringLiteral("file")).toString());
    ASSERT_TRUE(got.open(QIODevice::ReadOnly));
    // Compared inside EXPECT_TRUE, so a mismatch does not print two arrays of twenty megabytes.
    EXPECT_TRUE(got.readAll() == big) << "byte for byte";
}

TEST_F(EmailWindow, RemovingWithoutASelectionSaysSo)
{
    EmailForm &form = open();
    form.removeSelectedFile();
    EXPECT_EQ(dialogs.requests.last().text, QStringLiteral("no filename selected"));
    dialogs.files = {data.write(QStringLiteral("a.txt"), "a")};
    form.attachFile();
    EXPECT_EQ(dialogs.filesAsked.last().title, QStringLiteral("Select a file to attach"));
    EXPECT_EQ(dialogs.filesAsked.last().folder, data.path());
    // Removal works on the selected row, so the row is selected first; without it the message
    // checked above would come again.
    form.attachmentList().setCurrentRow(0);
    form.removeSelectedFile();
    EXPECT_EQ(form.attachmentList().count(), 0);
}

} // namespace
} // namespace envelopia::test
