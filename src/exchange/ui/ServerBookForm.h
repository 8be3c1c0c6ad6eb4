#pragma once
// "Open Address Book on a Server": the server's address (an address book's
// own, or the host alone), user name and password; the address books found
// there to choose from.
#include "platform/ui/GradientDialog.h"

#include <QUrl>

class QLabel;
class QLineEdit;
class QListWidget;

namespace envelopia {

struct FoundAddressBook;

class ServerBookForm : public GradientDialog {
    Q_OBJECT
public:
    explicit ServerBookForm(QWidget *parent = nullptr);

    QUrl server() const;
    QString user() const;
    QString password() const;
    QLineEdit *serverField() const { return m_server; }
    QLineEdit *userField() const { return m_user; }
    QLineEdit *passwordField() const { return m_password; }

    // Shows the books found; the window then asks which one.
    void offerBooks(const QList<FoundAddressBook> &books);
    int chosenBook() const;
    QListWidget *bookList() const { return m_books; }

private:
    QLineEdit *m_server;
    QLineEdit *m_user;
    QLineEdit *m_password;
    QListWidget *m_books;
    QLabel *m_booksPrompt;
};

} // namespace envelopia
