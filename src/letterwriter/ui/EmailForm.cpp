/*
 * Runs the window that mails a letter: it copies the letter into an editable message, gathers
 * recipient, sender and attachments, and hands them to m_sender. Control then returns through the
 * sender's signals, which update the status line and log and, at the end, re-enable the buttons or
 * start one more attempt. Host, user name and sender details live in m_settings and go to the
 * configuration file, while the password is held apart in m_password and offered to the secret
 * store. The controls must exist before settings, letter or password are loaded, because each of
 * those steps writes into them.
 */
#include "letterwriter/ui/EmailForm.h"

#include "letterwriter/MailBody.h"
#include "letterwriter/MailHeaders.h"
#include "platform/SecretStore.h"
#include "letterwriter/ui/AuthenticationForm.h"
#include "platform/ui/MenuBarCommand.h"
#include "platform/Dialogs.h"
#include "platform/HelpService.h"
#include "platform/ReportErrors.h"
#include "platform/ui/PlacedWindow.h"

#include <QCloseEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace envelopia {

// The letter is held by reference, not copied, and is read again whenever the window is activated,
// so the document must outlive this form. The order below matters: controls first, then the
// sender's signals, the settings, the letter and the password, whose loading may write to the log.
// The form deletes itself on close, so it has to be created with new and not be used afterwards.
EmailForm::EmailForm(EmailContext context, const QTextDocument &letter, const QString &recipient, QWidget *parent)
    : QMainWindow(parent), m_context(std::move(context)), m_letter(letter)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The window's questions and messages belong to it, whichever window is
    // active when a send ends; the letter window gets them back at close.
    m_questionsBefore = m_context.dialogs.askFor(this);
    setWindowTitle(QString::fromLatin1(kEmailCaption));
    setObjectName(QStringLiteral("EmailForm"));
    resizeForFont(*this, {620, 560});
    buildControls();
    connectSender();
    m_settings = EmailSettings::load(m_context.configPath);
    m_senderName->setText(m_settings.senderName);
    m_senderAddress->setText(m_settings.senderAddress);
    (m_settings.hostType == MailHostType::IspHost ? m_ispHost : m_dynamicDns)->setChecked(true);
    m_status->setText(QStringLiteral("Server Ready"));
    m_recipient->addItems(loadRecipients(m_context.dataFolder + QLatin1String(kRecipientListFile)));
    // Without the letter's own recipient the box starts empty: the recent
    // addresses (the support address among them) are offered in the list,
    // never chosen for the user, so a private letter cannot go astray.
    m_recipient->setCurrentIndex(-1);
    m_recipient->setEditText(recipient);
    takeLetter();
    loadPassword();
    // Comes after resizeForFont, so a placement saved earlier can replace the default size.
    restoreWindowPlacement(*this, m_context.configPath);
    // Until here the m_creating flag keeps two reactions quiet: the question for a host name when
    // the saved settings check the ISP button, and the refresh of the message on window
    // activation. Clearing it earlier would let a dialog open from inside the constructor.
    m_creating = false;
}

// Fills m_password from one of two places. A password found in the configuration file wins and is
// moved out of it, and the store is then not read at all. Otherwise the store is asked, and a
// missing store or missing secret leaves the password empty.
void EmailForm::loadPassword()
{
    // A password an older program left in the file as typed goes into the
    // secret store (or this session) and out of the file.
    const QString legacy = legacyPassword(m_context.configPath);
    if (!legacy.isEmpty()) {
        keepPassword(legacy);
        reportFileErrors(m_context.dialogs, [&] { forgetLegacyPassword(m_context.configPath); });
        return;
    }
    if (m_context.secrets)
        m_password = m_context.secrets->read(QString::fromLatin1(kMailPasswordKey)).value_or(QString());
}

// The copy in memory is set first and whatever the store answers, so sending works in this session
// even when the write fails. The log tells the user which of the two cases applies. It needs
// m_log, so buildControls() must have run.
void EmailForm::keepPassword(const QString &password)
{
    m_password = password;
    if (m_context.secrets && m_context.secrets->write(QString::fromLatin1(kMailPasswordKey), password))
        m_log->appendPlainText(QStringLiteral("The password is kept in the desktop's secret store."));
    else
        m_log->appendPlainText(QStringLiteral("No secret store answers: the password is kept until Penwright closes."));
}

EmailForm::~EmailForm()
{
    m_context.dialogs.askFor(m_questionsBefore);
}

void EmailForm::buildControls()
{
    auto *centre = new QWidget(this);
    auto *layout = new QVBoxLayout(centre);
    auto *form = new QFormLayout;
    m_recipient = new QComboBox(centre);
    m_recipient->setEditable(true);
    // Pressing Enter in the box does not add the typed text to the list. Entries come from the
    // recipient file and from send(), which adds an address once a send has started, so half-typed
    // addresses are not saved at close.
    m_recipient->setInsertPolicy(QComboBox::NoInsert);
    m_subject = new QLineEdit(centre);
    m_senderName = new QLineEdit(centre);
    m_senderAddress = new QLineEdit(centre);
    form->addRow(QStringLiteral("Recipient Email:"), m_recipient);
    form->addRow(QStringLiteral("Subject:"), m_subject);
    form->addRow(QStringLiteral("Your Name:"), m_senderName);
    form->addRow(QStringLiteral("Your Email Address:"), m_senderAddress);
    layout->addLayout(form);

    auto *hosts = new QHBoxLayout;
    m_dynamicDns = new QRadioButton(QStringLiteral("Use Dynamic DNS"), centre);
    m_ispHost = new QRadioButton(QStringLiteral("Use ISP Host Name"), centre);
    hosts->addWidget(m_dynamicDns);
    hosts->addWidget(m_ispHost);
    hosts->addStretch();
    layout->addLayout(hosts);
    // One connection covers both choices: the buttons share a parent and exclude each other, so
    // switching to dynamic DNS arrives here as on == false. The type is updated before the host
    // name is asked for.
    connect(m_ispHost, &QRadioButton::toggled, this, [this](bool on) {
        m_settings.hostType = on ? MailHostType::IspHost : MailHostType::DynamicDns;
        if (on && !m_creating)
            enterHostName();
    });

    auto *pages = new QTabWidget(centre);
    auto *messagePage = new QWidget(pages);
    auto *messageLayout = new QVBoxLayout(messagePage);
    messageLayout->addWidget(new QLabel(QStringLiteral("Edit Message Here"), messagePage));
    m_message = new QTextEdit(messagePage);
    messageLayout->addWidget(m_message);
    auto *clear = new QPushButton(QStringLiteral("C&lear Message"), messagePage);
    connect(clear, &QPushButton::clicked, m_message, &QTextEdit::clear);
    messageLayout->addWidget(clear, 0, Qt::AlignLeft);
    pages->addTab(messagePage, QStringLiteral("Message"));
    auto *filesPage = new QWidget(pages);
    auto *filesLayout = new QVBoxLayout(filesPage);
    m_attachments = new QListWidget(filesPage);
    filesLayout->addWidget(m_attachments);
    auto *fileButtons = new QHBoxLayout;
    auto *attach = new QPushButton(QStringLiteral("A&ttach New  File"), filesPage);
    auto *remove = new QPushButton(QStringLiteral("&Remove Selected File"), filesPage);
    connect(attach, &QPushButton::clicked, this, &EmailForm::attachFile);
    connect(remove, &QPushButton::clicked, this, &EmailForm::removeSelectedFile);
    fileButtons->addWidget(attach);
    fileButtons->addWidget(remove);
    fileButtons->addStretch();
    filesLayout->addLayout(fileButtons);
    pages->addTab(filesPage, QStringLiteral("Attach Files"));
    // The stretch factor of 1 gives the tabs the spare height when the window grows, while the
    // rows around them keep their size.
    layout->addWidget(pages, 1);

    auto *buttons = new QHBoxLayout;
    m_send = new QPushButton(QStringLiteral("&Send Message"), centre);
    m_cancel = new QPushButton(QStringLiteral("Ca&ncel Send"), centre);
    // Send and Cancel are enabled in turn: Cancel starts disabled, send() swaps the two, and the
    // finished handler or a failed start swaps them back. This keeps a second send from being
    // started by the button while one is running.
    m_cancel->setEnabled(false);
    auto *exit = new QPushButton(QStringLiteral(" E&xit "), centre);
    connect(m_send, &QPushButton::clicked, this, &EmailForm::send);
    connect(m_cancel, &QPushButton::clicked, this, &EmailForm::cancelSend);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(m_send);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    buttons->addWidget(exit);
    layout->addLayout(buttons);
    m_status = new QLabel(centre);
    m_status->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(m_status);
    m_log = new QPlainTextEdit(centre);
    m_log->setReadOnly(true);
    m_log->setMaximumHeight(110);
    layout->addWidget(m_log);
    setCentralWidget(centre);

    QMenu *configure = menuBar()->addMenu(QStringLiteral("&Configure"));
    connect(configure->addAction(QStringLiteral("&Enter Host Name")), &QAction::triggered, this, &EmailForm::enterHostName);
    connect(addMenuBarCommand(menuBar(), QStringLiteral("&Authentication"), QStringLiteral("&Sign-in Details..."),
                              QStringLiteral("Authentication1")),
            &QAction::triggered, this, &EmailForm::authenticate);
    QAction *help = addMenuBarCommand(menuBar(), QStringLiteral("&Help"), QStringLiteral("&Contents"),
                                      QStringLiteral("Contents1"));
    help->setShortcut(QKeySequence(Qt::Key_F1));
    connect(help, &QAction::triggered, this, [this] { m_context.help.showTopic(kEmailHelpTopic); });
}

// Connects the sender's signals to the status line, the log and the result fields. It is called
// once, from the constructor, since a second call would connect every handler again and double
// each log line and message.
void EmailForm::connectSender()
{
    connect(&m_sender, &MailSender::progress, this, [this](const QString &line) { m_log->appendPlainText(line); });
    connect(&m_sender, &MailSender::connected, this, [this] { m_status->setText(QStringLiteral("Connected")); });
    connect(&m_sender, &MailSender::addressValid, this, [this] { m_status->setText(QStringLiteral("Email Valid")); });
    // The wording follows the number of attachments: none gives "Email sent to: ", one gives
    // "Email & file sent to: " and three give "Email & files sent to: ". The address comes from
    // m_sendingTo, as the recipient box may have been edited since the send began.
    connect(&m_sender, &MailSender::messageSent, this, [this](int) {
        const int files = m_attachments->count();
        const QString what = files == 0 ? QStringLiteral("Email sent to: ")
                             : files == 1 ? QStringLiteral("Email & file sent to: ")
                                          : QStringLiteral("Email & files sent to: ");
        m_status->setText(what + m_sendingTo);
    });
    // Each result overwrites the one before, so an early failure followed by a success with code 0
    // leaves nothing to report when the sender finishes.
    connect(&m_sender, &MailSender::messageProcessed, this, [this](int, int code, const QString &text) {
        m_lastCode = code;
        m_lastError = text;
    });
    connect(&m_sender, &MailSender::finished, this, [this] {
        // Only the last connection's failure is told; a cancel is the
        // user's own doing, not an error.
        const bool retry = !m_cancelled && offerUnverifiedRelay();
        if (m_cancelled)
            m_status->setText(QStringLiteral("Sending cancelled"));
        else if (m_lastCode > 0 && !retry) {
            m_status->setText(QStringLiteral("Sending failed"));
            tell(QStringLiteral("The message was not sent: %1.").arg(m_lastError));
        }
        // Cleared once it has been read, so that a cancel does not silence the failure of a later
        // send.
        m_cancelled = false;
        if (retry) {
            m_send->setEnabled(true);
            m_cancel->setEnabled(false);
            // Queued, so that send() runs from the event loop after the sender has finished
            // emitting this signal, not from within its own finished handler.
            QMetaObject::invokeMethod(this, &EmailForm::send, Qt::QueuedConnection);
            return;
        }
        // Appended to the text already shown, so the outcome stays readable, as in "Sending failed
        // ...Server is Ready".
        m_status->setText(m_status->text() + QStringLiteral("   ...Server is Ready"));
        m_send->setEnabled(true);
        m_cancel->setEnabled(false);
    });
}

QString EmailForm::status() const
{
    return m_status->text();
}

QString EmailForm::log() const
{
    return m_log->toPlainText();
}

void EmailForm::tell(const QString &text)
{
    m_context.dialogs.show({QString(), text, DialogIcon::Warning, DialogButtons::Ok, DialogStyle::Plain});
}

// Replaces the whole message with the letter's current content, so callers must first make sure
// that no edits are lost. It ends by recording the state that event() compares against later.
void EmailForm::takeLetter()
{
    // The HTML carries a picture's name but not its data, which is why the loop below copies the
    // resources under the same names.
    m_message->setHtml(m_letter.toHtml());
    // The letter's pictures are resources of its own document: the message
    // box gets them too, so it shows them and the mail carries them.
    for (QTextBlock block = m_letter.begin(); block.isValid(); block = block.next()) {
        // A block is made of fragments that each have a single character format, and a picture is
        // a fragment with an image format. Going through all of them finds pictures in the middle
        // of a line of text too.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QUrl name(format.toImageFormat().name());
            m_message->document()->addResource(QTextDocument::ImageResource, name,
                                               m_letter.resource(QTextDocument::ImageResource, name));
        }
    }
    // Filling the box is not an edit by the user. Without this reset a refill could count as
    // typing, and the message would stop following the letter.
    m_message->document()->setModified(false);
    m_letterRevision = m_letter.revision();
}

// Looks for changes to the letter when the window becomes active, by comparing revision numbers.
// If the message was edited, the stored revision is left alone, so the notice appears again at the
// next activation. The event goes on to the base class in every case.
bool EmailForm::event(QEvent *event)
{
    // The message follows the letter only while the user has not typed in
    // it: typing is never thrown away.
    if (event->type() == QEvent::WindowActivate && !m_creating && m_letter.revision() != m_letterRevision) {
        if (!m_message->document()->isModified())
            takeLetter();
        else
            m_status->setText(QStringLiteral("The letter has changed; the message keeps your edits"));
    }
    return QMainWindow::event(event);
}

void EmailForm::enterHostName()
{
    const std::optional<QString> answer =
        m_context.dialogs.askText(QStringLiteral("Host Name"), QStringLiteral("Enter a Host Name   (smtp.example.net)"),
                                  m_settings.hostName);
    m_settings.hostName = answer.value_or(QString()).trimmed();
}

// Offers the current log-in for editing and changes nothing when the dialog is cancelled. The user
// name goes into m_settings and is written by storeSettings(), while the password takes its own
// way through keepPassword(). Two empty fields mean removal from both places.
void EmailForm::authenticate()
{
    AuthenticationForm form(m_context.dialogs, m_settings.username, m_password, this);
    if (form.exec() != QDialog::Accepted)
        return;
    m_settings.username = form.username();
    if (form.username().isEmpty() && form.password().isEmpty()) {
        m_password.clear();
        // Without a store the password existed in memory alone, so clearing m_password was enough
        // and the removal counts as done.
        const bool removed = !m_context.secrets || m_context.secrets->remove(QString::fromLatin1(kMailPasswordKey));
        m_log->appendPlainText(removed ? QStringLiteral("The saved log-in details were removed.")
                                       : QStringLiteral("The secret store did not answer: the password may still be kept there."));
    } else {
        keepPassword(form.password());
    }
    storeSettings();
}

void EmailForm::attachFile()
{
    FileChoice choice{QStringLiteral("Select a file to attach"), QStringLiteral("All files (*)"),
                      m_context.dataFolder, QString(), QStringLiteral("pln"), false};
    const QString path = m_context.dialogs.chooseFile(choice);
    // A new file goes to the top of the list, and send() reads the list from the top, so the
    // latest choice is attached first. An empty path means that no file was chosen.
    if (!path.isEmpty())
        m_attachments->insertItem(0, path);
}

void EmailForm::removeSelectedFile()
{
    QListWidgetItem *item = m_attachments->currentItem();
    // A list can have a current item that is not selected, so both are checked; otherwise a file
    // that isn't highlighted could be removed.
    if (!item || !item->isSelected()) {
        tell(QStringLiteral("no filename selected"));
        return;
    }
    // Deleting a QListWidgetItem also takes it out of its list, so no separate removal is needed.
    delete item;
}

// Checks the input, builds the message and the server settings, and starts the sender. The first
// check that fails ends the attempt and, where a field is to blame, puts the focus there. A
// missing recipient or ISP host name stops the send, whereas a missing subject or return address
// needs just a yes. The result arrives later through the signals. It also runs a second time by
// itself after offerUnverifiedRelay() has returned true.
void EmailForm::send()
{
    const QString recipient = m_recipient->currentText().trimmed();
    if (recipient.isEmpty()) {
        tell(QStringLiteral("enter an address"));
        m_recipient->setFocus();
        return;
    }
    if (m_subject->text().isEmpty()
        && !isAgreement(m_context.dialogs.show({QString(), QStringLiteral("No subject entered. Continue?"),
                                                DialogIcon::Warning, DialogButtons::YesNo, DialogStyle::Plain}))) {
        m_subject->setFocus();
        return;
    }
    if (m_senderAddress->text().isEmpty()
        && !isAgreement(m_context.dialogs.show({QString(), QStringLiteral("No return address entered. Continue?"),
                                                DialogIcon::Question, DialogButtons::YesNo, DialogStyle::Plain}))) {
        m_senderAddress->setFocus();
        return;
    }
    if (m_settings.hostType == MailHostType::IspHost && m_settings.hostName.isEmpty()) {
        tell(QStringLiteral("You have selected the option to use your ISP host name instead of a dynamic DNS,there "
                            "is no host name on file.\n\r\n\rClick the Configure menu and enter your ISP Host Name."));
        return;
    }
    MailMessage message;
    message.senderName = m_senderName->text();
    message.senderAddress = m_senderAddress->text();
    message.recipient = recipient;
    message.subject = m_subject->text();
    setMailBody(message, *m_message->document(), message.senderAddress.section(u'@', 1).isEmpty()
                                                      ? greetingName()
                                                      : message.senderAddress.section(u'@', 1));
    for (int i = 0; i < m_attachments->count(); ++i)
        message.attachments << m_attachments->item(i)->text();
    MailServerSettings server;
    server.hostType = m_settings.hostType;
    server.host = m_settings.hostName;
    server.username = m_settings.username;
    server.password = m_password;
    server.caFile = m_context.caFile;
    // True when the host is already in the settings' list, which offerUnverifiedRelay() extends
    // after a yes. Upper and lower case are treated alike, here and in that method, so both agree
    // on whether a host is listed.
    server.allowUnverified = m_settings.unverifiedHosts.contains(relayHostName(m_settings.hostName), Qt::CaseInsensitive);
    m_send->setEnabled(false);
    m_cancel->setEnabled(true);
    // The result of an earlier send is wiped before the new one starts. Otherwise the finished
    // handler could report an old failure, or ask about a relay because of it.
    m_lastCode = 0;
    m_lastError.clear();
    m_sendingTo = recipient;
    QString problem;
    if (!m_sender.send(message, server, &problem)) {
        // Nothing started: the reason, then back to idle as after a send.
        m_log->appendPlainText(problem);
        tell(problem);
        m_status->setText(m_status->text() + QStringLiteral("   ...Server is Ready"));
        m_send->setEnabled(true);
        m_cancel->setEnabled(false);
        return;
    }
    // Reached when the sender has started, not when the mail has arrived. A new address goes to
    // the top, one already listed keeps its place, and closeEvent() writes the list to disk.
    if (m_recipient->findText(recipient) < 0)
        m_recipient->insertItem(0, recipient);
}

// Returns true when the failed message should be sent again without verified encryption. Adding
// the host to the list before returning does two things: the repeated send() finds it and sets
// allowUnverified, and a second failure of the same kind fails the check for a listed host, so the
// question and the retry cannot go round in a loop.
bool EmailForm::offerUnverifiedRelay()
{
    // Only a relay of the local network, only without a password, only once
    // per host: the answer is kept in the configuration file.
    const QString host = relayHostName(m_settings.hostName);
    if (m_settings.hostType != MailHostType::IspHost || !m_password.isEmpty() || !isUnverifiedEncryptionFailure(m_lastCode)
        || m_settings.unverifiedHosts.contains(host, Qt::CaseInsensitive) || !isLocalNetworkHost(host))
        return false;
    if (!m_context.dialogs.confirm(QStringLiteral("Mail host"),
                                   QStringLiteral("The mail host %1 on your network offers no verified encryption "
                                                  "(no STARTTLS, or a certificate no authority vouches for).\n\nSend "
                                                  "through it anyway? The answer is kept for this host; a password is "
                                                  "never sent to it.")
                                       .arg(host),
                                   DialogButtons::YesNo))
        return false;
    m_settings.unverifiedHosts << host;
    storeSettings();
    m_log->appendPlainText(QStringLiteral("The mail host %1 may take mail without verified encryption (kept in the "
                                          "configuration file).")
                               .arg(host));
    return true;
}

void EmailForm::cancelSend()
{
    // Set before cancel() is called, because the finished handler reads the flag and may run
    // during that call. When nothing is being sent the flag stays false, so it cannot hide the
    // failure of the next send.
    m_cancelled = m_sender.sending();
    m_sender.cancel();
    m_log->appendPlainText(QStringLiteral("Cancelling..."));
}

// Takes over the sender's name and address from the fields at the moment of saving, as they are
// not tracked while the user types. The other settings are already up to date in m_settings, and
// m_password is not copied into them.
void EmailForm::storeSettings()
{
    m_settings.senderName = m_senderName->text();
    m_settings.senderAddress = m_senderAddress->text();
    reportFileErrors(m_context.dialogs, [&] { m_settings.store(m_context.configPath); });
}

// Saves the recipients, the settings and the window placement, then accepts the event whatever
// came of the saving, so a file that cannot be written does not keep the window open. Text typed
// in the recipient box but not sent to is not among the saved items.
void EmailForm::closeEvent(QCloseEvent *event)
{
    QStringList recipients;
    for (int i = 0; i < m_recipient->count(); ++i)
        recipients << m_recipient->itemText(i);
    reportFileErrors(m_context.dialogs,
                     [&] { storeRecipients(m_context.dataFolder + QLatin1String(kRecipientListFile), recipients); });
    storeSettings();
    reportFileErrors(m_context.dialogs, [&] { saveWindowPlacement(*this, m_context.configPath); });
    event->accept();
}

} // namespace envelopia
