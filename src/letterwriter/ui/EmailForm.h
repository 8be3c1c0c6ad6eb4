#pragma once
// TEmailForm: the letter as an e-mail. Recipient (with the recent ones),
// subject, sender, the message (the letter, taken afresh at every
// activation) and attached files; sent straight to the recipient's mail
// exchanger or through the provider's host; the mail sender's progress in
// the log box and the status line. "Cancel Send" stops the transfer.
#include "letterwriter/EmailSettings.h"
#include "letterwriter/MailSender.h"

#include <QMainWindow>
#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTextDocument;
class QTextEdit;

namespace envelopia {

class Dialogs;
class HelpService;
class SecretStore;

inline constexpr char kEmailCaption[] = "      Envelopia_Email";
inline constexpr int kEmailHelpTopic = 35;

struct EmailContext {
    Dialogs &dialogs;
    HelpService &help;
    QString dataFolder;   // ends in a separator
    QString configPath;   // the main program's configuration file
    QString caFile = {};  // certificates trusted besides the system's (tests only)
    SecretStore *secrets = nullptr; // none: the password is kept for the session only
};

class EmailForm : public QMainWindow {
    Q_OBJECT
public:
    EmailForm(EmailContext context, const QTextDocument &letter, const QString &recipient, QWidget *parent = nullptr);
    ~EmailForm() override;

    void send();
    void cancelSend();
    void enterHostName();
    void authenticate();
    void attachFile();
    void removeSelectedFile();
    // The letter into the message box (done at every activation).
    void takeLetter();
    // After a send the relay refused for want of verified encryption: asks
    // whether this host of the local network may be used so; true to send
    // again.
    bool offerUnverifiedRelay();

    QComboBox &recipientBox() const { return *m_recipient; }
    QLineEdit &subjectBox() const { return *m_subject; }
    QLineEdit &senderNameBox() const { return *m_senderName; }
    QLineEdit &senderAddressBox() const { return *m_senderAddress; }
    QTextEdit &messageBox() const { return *m_message; }
    QListWidget &attachmentList() const { return *m_attachments; }
    QRadioButton &ispHostButton() const { return *m_ispHost; }
    QPushButton &sendButton() const { return *m_send; }
    QPushButton &cancelButton() const { return *m_cancel; }
    QString status() const;
    QString log() const;
    const MailSender &sender() const { return m_sender; }
    const EmailSettings &settings() const { return m_settings; }

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void connectSender();
    void storeSettings();
    void loadPassword();
public:
    // Whether a password is at hand for the server's login.
    bool hasPassword() const { return !m_password.isEmpty(); }
private:
    void keepPassword(const QString &password);
    void tell(const QString &text);

    EmailContext m_context;
    const QTextDocument &m_letter;
    EmailSettings m_settings;
    QString m_password; // as read from the store or typed
    QPointer<QObject> m_questionsBefore; // whose the questions were before this window
    bool m_creating = true;
    bool m_cancelled = false;  // the user stopped the send running
    int m_letterRevision = -1; // the letter's revision the message was taken from
    MailSender m_sender;
    int m_lastCode = 0;
    QString m_lastError;
    QString m_sendingTo;
    QComboBox *m_recipient;
    QLineEdit *m_subject;
    QLineEdit *m_senderName;
    QLineEdit *m_senderAddress;
    QTextEdit *m_message;
    QListWidget *m_attachments;
    QRadioButton *m_dynamicDns;
    QRadioButton *m_ispHost;
    QPushButton *m_send;
    QPushButton *m_cancel;
    QLabel *m_status;
    QPlainTextEdit *m_log;
};

} // namespace envelopia
