#include "exchange/ui/AddressExchange.h"

#include "addressbook/ui/NoDBFform.h"
#include "core/AppContext.h"
#include "core/SenderCountry.h"
#include "exchange/ui/ExportForm.h"
#include "exchange/ui/GetImportFieldsForm.h"
#include "exchange/ui/ImportForm.h"
#include "exchange/CardDavDiscovery.h"
#include "exchange/DavConnection.h"
#include "exchange/ServerBook.h"
#include "exchange/ui/ServerBookForm.h"
#include "platform/BusyCursor.h"
#include "platform/Dialogs.h"

#include <QFileInfo>
#include <QLineEdit>

namespace envelopia {

AddressExchange::AddressExchange(TNoDBFform &book, AppContext &context)
    : QObject(&book), m_book(book), m_context(context)
{
    connect(&book, &TNoDBFform::exportRequested, this, &AddressExchange::ExportClick);
    connect(&book, &TNoDBFform::importRequested, this, &AddressExchange::ImportClick);
    connect(&book, &TNoDBFform::serverBookRequested, this, &AddressExchange::ServerBookClick);
    connect(&book, &TNoDBFform::syncRequested, this, &AddressExchange::SyncClick);
}

namespace {

// A file name of the data folder for a server's book: its name, letters and
// digits kept, a number added while one is taken by another book.
QString copyPathFor(const QString &dataFolder, const QString &name, const QUrl &collection)
{
    QString base;
    for (const QChar c : name)
        base += c.isLetterOrNumber() ? c : u'_';
    base = base.left(40);
    if (base.isEmpty())
        base = QStringLiteral("SERVER");
    for (int n = 1;; ++n) {
        const QString path = dataFolder + base + (n > 1 ? QString::number(n) : QString()) + QStringLiteral(".ADD");
        const std::optional<ServerBookState> state = readServerBookState(path);
        if (!QFileInfo::exists(path) || (state && state->collection == collection))
            return path;
    }
}

} // namespace

bool AddressExchange::syncInto(const QString &path, const QUrl &collection, const QString &user,
                               const QString &password)
{
    ServerSync sync;
    {
        const BusyCursor busy;
        sync = syncServerBook(path, collection, user, password, senderCountry(m_context.settings));
    }
    if (!sync.ok) {
        m_context.dialogs.show({QStringLiteral("Server address book"),
                                collection.toDisplayString(QUrl::RemoveUserInfo) + QStringLiteral(": ") + sync.error +
                                    QStringLiteral(".\n\nThe copy on this computer is as it was."),
                                DialogIcon::Warning, DialogButtons::Ok});
        if (sync.error.contains(QStringLiteral("refused the user name or password")))
            m_passwords.remove(collection);
        return false;
    }
    m_passwords.insert(collection, password);
    if (sync.conflicts > 0)
        m_context.dialogs.show({QStringLiteral("Server address book"),
                                QString::number(sync.conflicts) +
                                    QStringLiteral(" cards were changed on the server too. The server's cards are kept, "
                                                   "and the changes made here are beside them, marked \"(conflict)\"."),
                                DialogIcon::Information, DialogButtons::Ok});
    m_book.openBook(path);
    return true;
}

void AddressExchange::ServerBookClick()
{
    ServerBookForm form(&m_book);
    if (form.exec() != QDialog::Accepted)
        return;
    AddressBookDiscovery found;
    {
        const BusyCursor busy;
        found = discoverAddressBooks(form.server(), DavConnection(form.user(), form.password()));
    }
    if (!found.error.isEmpty() || found.books.isEmpty()) {
        m_context.dialogs.show({QStringLiteral("Server address book"),
                                form.server().toDisplayString(QUrl::RemoveUserInfo) + QStringLiteral(": ") +
                                    (found.error.isEmpty() ? QStringLiteral("no address book for this user") : found.error),
                                DialogIcon::Warning, DialogButtons::Ok});
        return;
    }
    int chosen = 0;
    if (found.books.size() > 1) {
        form.offerBooks(found.books);
        if (form.exec() != QDialog::Accepted || form.chosenBook() < 0)
            return;
        chosen = form.chosenBook();
    }
    const FoundAddressBook &book = found.books[chosen];
    syncInto(copyPathFor(m_context.folders.dataFolder, book.name, book.url), book.url, form.user(), form.password());
}

void AddressExchange::SyncClick()
{
    const QString path = m_book.currentBook();
    QString problem;
    const std::optional<ServerBookState> state = readServerBookState(path, &problem);
    if (!state) {
        m_context.dialogs.show({QStringLiteral("Server address book"),
                                problem.isEmpty() ? QFileInfo(path).fileName() +
                                                        QStringLiteral(" is an address book of this computer, not the "
                                                                       "copy of a server's.")
                                                  : problem,
                                DialogIcon::Information, DialogButtons::Ok});
        return;
    }
    QString password = m_passwords.value(state->collection);
    if (!m_passwords.contains(state->collection)) {
        ServerBookForm form(&m_book);
        form.serverField()->setText(state->collection.toString());
        form.serverField()->setEnabled(false);
        form.userField()->setText(state->user);
        form.passwordField()->setFocus();
        if (form.exec() != QDialog::Accepted)
            return;
        password = form.password();
    }
    syncInto(path, state->collection, state->user, password);
}

void AddressExchange::ImportClick()
{
    if (!m_context.dialogs.confirm(
            QStringLiteral("Import"),
            QStringLiteral("Envelopia can import data from:\n1.  Comma Delimited files\n2.  Tab Deliminated files\n3.  "
                           "Fixed length field files\n\nMany applications can export their data in these formats.\n"
                           "Look up \"Import\" in the help file for further information."),
            DialogButtons::OkCancel))
        return;
    TGetImportFieldsForm format(m_context.dialogs, &m_book);
    if (format.exec() != QDialog::Accepted)
        return;
    ImportSource source;
    source.path = format.path();
    source.sender = senderCountry(m_context.settings);
    source.encoding = format.encoding();
    source.format = format.format();
    TImportForm mapping(m_context, m_book, source, format.sourceFields(), &m_book);
    mapping.setSampleRecord(format.sampleRecord());
    // The target question comes first; cancelling it ends the import.
    if (mapping.chooseTarget(askImportTarget(&m_book)))
        mapping.exec();
}

void AddressExchange::ExportClick()
{
    TExportForm form(m_book.list(), m_context.dialogs, m_context.help, senderCountry(m_context.settings),
                     m_book.captions().list(), &m_book);
    form.exec();
}

} // namespace envelopia
