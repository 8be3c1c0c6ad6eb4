/*
 * Asks for a server address and a login, and in a second stage for one of several address books
 * found there. It makes no connection itself: the accessors hand out what was typed, and
 * offerBooks() takes the result of a search and turns the window to its second stage. From then on
 * the login is locked and chosenBook() gives a row.
 */
#include "exchange/ui/ServerBookForm.h"

#include "exchange/CardDavDiscovery.h"
#include "platform/ui/PlacedWindow.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace envelopia {

ServerBookForm::ServerBookForm(QWidget *parent) : GradientDialog(parent)
{
    setObjectName(QStringLiteral("ServerBookForm"));
    setWindowTitle(QStringLiteral("Open Address Book on a Server"));
    m_server = new QLineEdit;
    m_server->setObjectName(QStringLiteral("edServer"));
    m_server->setPlaceholderText(QStringLiteral("https://dav.example.org/  or an address book's own address"));
    m_user = new QLineEdit;
    m_user->setObjectName(QStringLiteral("edUser"));
    m_password = new QLineEdit;
    m_password->setObjectName(QStringLiteral("edPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    m_books = new QListWidget;
    m_books->setObjectName(QStringLiteral("lbBooks"));
    // This hidden state also marks the first stage: chosenBook() answers -1 for as long as it
    // lasts.
    m_books->hide();
    m_booksPrompt = new QLabel(QStringLiteral("The server has several address books. &Choose the one to open:"));
    m_booksPrompt->setBuddy(m_books);
    m_booksPrompt->hide();

    auto *fields = new QFormLayout;
    auto label = [&](const char *caption, QLineEdit *field) {
        auto *l = new QLabel(QString::fromLatin1(caption));
        l->setBuddy(field);
        fields->addRow(l, field);
    };
    label("&Server:", m_server);
    label("&User name:", m_user);
    label("&Password:", m_password);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Open"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    auto *explanation = new QLabel(QStringLiteral("The address book stays on the server; Envelopia keeps a copy that "
                                                  "works without it and is brought up to date at every sync."));
    explanation->setWordWrap(true);
    layout->addWidget(explanation);
    layout->addLayout(fields);
    layout->addWidget(m_booksPrompt);
    layout->addWidget(m_books, 1);
    layout->addWidget(buttons);
    resizeForFont(*this, {520, 220});
}


QUrl ServerBookForm::server() const
{
    QUrl url = QUrl::fromUserInput(m_server->text().trimmed());
    url.setUserInfo(QString()); // a login goes in its own fields
    return url;
}

QString ServerBookForm::user() const
{
    return m_user->text().trimmed();
}

// Not trimmed, unlike the user name, since a space can be part of a password.
QString ServerBookForm::password() const
{
    return m_password->text();
}

// Rows are added in the order of `books`, so chosenBook() is an index into that same list; the
// caller must keep it unchanged until the choice is read.
void ServerBookForm::offerBooks(const QList<FoundAddressBook> &books)
{
    m_books->clear();
    for (const FoundAddressBook &book : books)
        m_books->addItem(book.name + QStringLiteral("   (") + book.url.toDisplayString(QUrl::RemoveUserInfo) + u')');
    // With an empty list there is no row to select and chosenBook() stays at -1.
    m_books->setCurrentRow(0);
    m_booksPrompt->show();
    m_books->show();
    m_books->setFocus();
    // The books found are this login's: it is no longer changed here.
    m_server->setEnabled(false);
    m_user->setEnabled(false);
    m_password->setEnabled(false);
}

int ServerBookForm::chosenBook() const
{
    // isHidden() tells whether the list itself was hidden. isVisible() would also be false once
    // the dialog has closed, just when the choice is read.
    return m_books->isHidden() ? -1 : m_books->currentRow();
}

} // namespace envelopia
