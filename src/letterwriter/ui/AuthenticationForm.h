#pragma once
// TAuthenticationForm: the user name and password for a mail host that
// asks for a log-in. Both must be given to accept.
#include <QDialog>

class QLineEdit;

namespace envelopia {

class Dialogs;

class AuthenticationForm : public QDialog {
    Q_OBJECT
public:
    AuthenticationForm(Dialogs &dialogs, const QString &username, const QString &password, QWidget *parent = nullptr);
    QString username() const;
    QString password() const;
    QLineEdit &usernameBox() const { return *m_username; }
    QLineEdit &passwordBox() const { return *m_password; }
    void accept() override;

private:
    Dialogs &m_dialogs;
    QLineEdit *m_username;
    QLineEdit *m_password;
};

} // namespace envelopia
