/*
 * Asks for a user name and password in a modal form that starts with the values passed in. The two
 * line edits hold the only copy of what is typed, and nothing is stored here: the caller runs the
 * dialog, checks that it was accepted and then reads both values. Cancel goes straight to reject,
 * while Accept passes through the check in accept(), which can keep the dialog open.
 */
#include "letterwriter/ui/AuthenticationForm.h"

#include "platform/Dialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace envelopia {

AuthenticationForm::AuthenticationForm(Dialogs &dialogs, const QString &username, const QString &password,
                                       QWidget *parent)
    : QDialog(parent), m_dialogs(dialogs)
{
    setWindowTitle(QStringLiteral("Authentication"));
    auto *layout = new QVBoxLayout(this);
    auto *explanation = new QLabel(
        QStringLiteral(" If you are using the Dynamic DNS method, you do not need to provide authorization. Even if you "
                       "are using the Hostname method, you probably do not need to provide authentication.\r\n\r\n"
                       " Some email hosts require authentication before you can send email through their server.\r\n\r\n"
                       " If Your host requires authentication to send email, you can enter your user id and password "
                       "here. \r\n Envelopia will provide that information to your email host."),
        this);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);
    auto *form = new QFormLayout;
    m_username = new QLineEdit(username, this);
    m_password = new QLineEdit(password, this);
    m_password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Username: "), m_username);
    form->addRow(QStringLiteral("Password: "), m_password);
    layout->addLayout(form);
    auto *buttons = new QHBoxLayout;
    auto *accept = new QPushButton(QStringLiteral(" &Accept"), this);
    auto *cancel = new QPushButton(QStringLiteral(" &Cancel"), this);
    connect(accept, &QPushButton::clicked, this, &AuthenticationForm::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addStretch();
    buttons->addWidget(accept);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
}

QString AuthenticationForm::username() const
{
    return m_username->text();
}

QString AuthenticationForm::password() const
{
    return m_password->text();
}

// Closes the dialog when both fields are filled or both are empty, so a caller must be ready for
// two empty strings. With just one filled, say a user name without a password, the base accept()
// is not called, and the dialog stays open with its text intact.
void AuthenticationForm::accept()
{
    // Focus moves after the message has been shown, so the user lands in the field that still
    // needs a value.
    const auto refuse = [this](QLineEdit *field, const QString &text) {
        m_dialogs.show({QString(), text, DialogIcon::Warning, DialogButtons::Ok, DialogStyle::Plain});
        field->setFocus();
    };
    // Both fields emptied: the saved log-in details are to be removed.
    if (m_username->text().isEmpty() && m_password->text().isEmpty())
        return QDialog::accept();
    if (m_username->text().isEmpty())
        return refuse(m_username, QStringLiteral("enter a username"));
    if (m_password->text().isEmpty())
        return refuse(m_password, QStringLiteral("enter a password"));
    QDialog::accept();
}

} // namespace envelopia
