/*
 * Links the address book window to import, export and copies of a contacts server's books. Showing
 * the window, opening another book in it, the periodic timer and the two server commands lead to
 * syncInto, which runs the transfer on a worker thread while a nested event loop keeps the window
 * painting. A copy is recognised by the state readServerBookState finds for its path, which gives
 * the collection and user; the password comes from the secret store or the user. m_syncing is true
 * throughout a sync, so that timers and window events arriving meanwhile start no second one.
 */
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
#include "exchange/ServerKey.h"
#include "exchange/ServerSyncText.h"
#include "exchange/ui/ServerBookForm.h"
#include "platform/BusyCursor.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QScopedValueRollback>
#include <QThread>
#include <atomic>
#include <memory>

namespace envelopia {

AddressExchange::AddressExchange(TNoDBFform &book, AppContext &context)
    : QObject(&book), m_book(book), m_context(context)
{
    connect(&book, &TNoDBFform::exportRequested, this, &AddressExchange::ExportClick);
    connect(&book, &TNoDBFform::importRequested, this, &AddressExchange::ImportClick);
    connect(&book, &TNoDBFform::serverBookRequested, this, &AddressExchange::ServerBookClick);
    connect(&book, &TNoDBFform::syncRequested, this, &AddressExchange::SyncClick);
    // A server's copy is brought up to date when the window shows it (shown,
    // or another book opened in it: one sync for both), and every few
    // minutes while it does.
    m_openingSync = new QTimer(this);
    // Starting a single-shot timer again while it is pending only restarts it, so a show and a
    // book change in the same turn of the event loop end in one sync. The zero interval delays
    // that sync until control is back in the event loop.
    m_openingSync->setSingleShot(true);
    m_openingSync->setInterval(0);
    connect(m_openingSync, &QTimer::timeout, this, [this] { syncShownBook(Occasion::Opening); });
    book.installEventFilter(this);
    connect(&book, &TNoDBFform::bookChanged, this, [this] {
        // syncInto may call openBook while m_syncing is still set; without this test a book change
        // raised there would start the next sync, and so on without end.
        if (!m_syncing && m_book.isVisible())
            m_openingSync->start();
    });
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("serverSyncTimer"));
    connect(m_timer, &QTimer::timeout, this, [this] { syncShownBook(Occasion::Timer); });
    // Minutes become milliseconds: 15 gives 15 * 60 * 1000 = 900000. Zero or a negative setting
    // leaves the timer stopped.
    if (m_context.settings.serverSyncMinutes > 0)
        m_timer->start(m_context.settings.serverSyncMinutes * 60 * 1000);
}

bool AddressExchange::eventFilter(QObject *watched, QEvent *event)
{
    // The filter only watches: the event is passed on to the base class, which does not consume
    // it, so the window still handles its own show event.
    if (watched == &m_book && event->type() == QEvent::Show && !m_syncing)
        m_openingSync->start();
    return QObject::eventFilter(watched, event);
}

namespace {

// A file name of the data folder for a server's book: its name, letters and
// digits kept, a number added while one is taken by another book.
QString copyPathFor(const QString &dataFolder, const QString &name, const QUrl &collection)
{
    QString base;
    // One character is written for each one read, so "Work & Home" becomes "Work___Home" and only
    // an empty name leaves the base empty.
    for (const QChar c : name)
        base += c.isLetterOrNumber() ? c : u'_';
    base = base.left(40);
    if (base.isEmpty())
        base = QStringLiteral("SERVER");
    // The first candidate has no number and the next ones end in 2, 3 and so on. A candidate is
    // taken when no file is there or when its state names this same collection, so connecting
    // again to a book can reuse its copy. An existing file without server state is passed over,
    // which keeps a local book from being overwritten.
    for (int n = 1;; ++n) {
        const QString path = dataFolder + base + (n > 1 ? QString::number(n) : QString()) + QStringLiteral(".ADD");
        const std::optional<ServerBookState> state = readServerBookState(path);
        if (!QFileInfo::exists(path) || (state && state->collection == collection))
            return path;
    }
}

} // namespace

QString AddressExchange::trustedKeysFile() const
{
    return m_context.folders.dataFile(QString::fromLatin1(kTrustedServerKeysFile));
}

// True means the key was both accepted and written to the file. Callers rely on that, since their
// second attempt reads the key back with trustedServerKey.
bool AddressExchange::acceptServerKey(const QUrl &server, const QString &pin)
{
    // The fingerprint on two lines of 16 pairs, as it is read out and compared.
    const DialogAnswer answer = m_context.dialogs.show(
        {QStringLiteral("Server address book"),
         QStringLiteral("No certificate authority of this computer vouches for the certificate of %1 (a server with a "
                        "certificate of its own making).\n\nThe SHA-256 fingerprint of its key is\n%2\n\nTrust this key "
                        "for %1 only if it is the one the server's administrator gives you. Trust it?")
             .arg(server.host(), fingerprintText(pin).insert(16 * 3, u'\n')),
         DialogIcon::Warning, DialogButtons::YesNo});
    if (answer != DialogAnswer::Yes)
        return false;
    QString why;
    if (!keepTrustedServerKey(trustedKeysFile(), server, pin, &why)) {
        m_context.dialogs.show({QStringLiteral("Server address book"),
                                QStringLiteral("The key could not be kept: ") + why, DialogIcon::Warning,
                                DialogButtons::Ok});
        return false;
    }
    return true;
}

bool AddressExchange::syncInto(const QString &path, const QUrl &collection, const QString &user,
                               const QString &password, Occasion occasion)
{
    // Restores the flag on every way out, including the early returns. It has to cover the message
    // boxes and openBook below as well as the transfer, because timers go on firing while a dialog
    // is open.
    const QScopedValueRollback<bool> syncing(m_syncing, true);
    // User information is dropped because this text appears in messages, and a URL can carry a
    // name and password.
    const QString place = collection.toDisplayString(QUrl::RemoveUserInfo);
    // Runs at most twice: the only repeat needs attempt 0 and a key the user has just accepted.
    // The connection is built anew each time because it takes the trusted key when constructed.
    for (int attempt = 0;; ++attempt) {
        DavConnection connection(user, password, trustedServerKey(trustedKeysFile(), collection));
        ServerSync sync;
        {
            // The sync runs beside the window, which goes on painting: a
            // long first sync shows how far it came, and any can be cancelled.
            std::atomic<bool> cancel{false};
            connection.setCancel(&cancel);
            QProgressDialog progress(QStringLiteral("Bringing %1 up to date...").arg(QFileInfo(path).fileName()),
                                     QStringLiteral("Cancel"), 0, 0, &m_book);
            // With both ends of the range at 0 the bar only shows activity, until the first report
            // from the worker sets a maximum.
            progress.setObjectName(QStringLiteral("serverSyncProgress"));
            progress.setWindowTitle(QStringLiteral("Server address book"));
            progress.setWindowModality(Qt::WindowModal);
            // 1 << 30 milliseconds is about twelve days, so the dialog of a timer's sync stays
            // hidden in practice; the other occasions show it after 800.
            progress.setMinimumDuration(occasion == Occasion::Timer ? 1 << 30 : 800);
            // Otherwise the dialog would reset and hide itself on reaching the maximum, though the
            // worker may still have work to do after the last card is fetched.
            progress.setAutoReset(false);
            progress.setValue(0);
            connect(&progress, &QProgressDialog::canceled, &progress, [&cancel] { cancel = true; });
            // Reports are queued to the application object and may be delivered after the dialog
            // is destroyed; the guarded pointer is null by then. It is tested and used only on the
            // window's thread, as widgets require.
            const QPointer<QProgressDialog> shown(&progress);
            // Worked out before the worker starts, so the worker never reads the settings.
            const QString sender = senderCountry(m_context.settings);
            QEventLoop done;
            std::unique_ptr<QThread> worker(QThread::create([&] {
                sync = syncServerBook(path, collection, connection, sender, [shown](int fetched, int toFetch) {
                    QMetaObject::invokeMethod(qApp, [shown, fetched, toFetch] {
                        if (shown && !shown->wasCanceled()) {
                            shown->setMaximum(toFetch);
                            shown->setValue(fetched);
                        }
                    });
                });
            }));
            // The signal is sent from the worker and queued to this thread, so a sync that
            // finishes at once still ends the loop when exec runs.
            connect(worker.get(), &QThread::finished, &done, &QEventLoop::quit);
            worker->start();
            done.exec();
            // The finished signal comes slightly before the thread has really ended, and
            // destroying a running QThread aborts the program. After the wait, the result and the
            // locals captured by reference are no longer shared with the worker.
            worker->wait();
        }
        if (!sync.ok && attempt == 0 && !connection.untrustedKey().isEmpty() && occasion != Occasion::Timer &&
            acceptServerKey(collection, connection.untrustedKey()))
            continue;
        const QString key = serverPasswordKey(user, collection);
        if (!sync.ok) {
            // A refused password is forgotten, so the next sync command finds none kept and asks
            // again. Other failures, such as an unreachable server, leave it in place.
            if (connection.loginRefused())
                m_context.secrets->remove(key);
            if (occasion == Occasion::Command)
                m_context.dialogs.show({QStringLiteral("Server address book"),
                                        place + QStringLiteral(": ") + sync.error +
                                            QStringLiteral(".\n\nThe copy on this computer is as it was."),
                                        DialogIcon::Warning, DialogButtons::Ok});
            else if (occasion == Occasion::Opening)
                m_context.dialogs.show({QStringLiteral("Server address book"),
                                        QStringLiteral("The server could not bring %1 up to date: %2.\n\nThe copy on "
                                                       "this computer is open, as it was at the last sync; changes "
                                                       "made in it are sent at the next one.")
                                            .arg(QFileInfo(path).fileName(), sync.error),
                                        DialogIcon::Information, DialogButtons::Ok});
            return false;
        }
        // Stored only after a sync has succeeded, so a mistyped password is never kept.
        m_context.secrets->write(key, password);
        if (sync.conflicts > 0)
            m_context.dialogs.show({QStringLiteral("Server address book"), conflictsText(sync.conflicts) + u'.',
                                    DialogIcon::Information, DialogButtons::Ok});
        if (!sync.skipped.isEmpty() && occasion != Occasion::Timer)
            m_context.dialogs.show({QStringLiteral("Server address book"), skippedCardsText(sync.skipped) + u'.',
                                    DialogIcon::Information, DialogButtons::Ok});
        if (sync.readOnly && !m_toldReadOnly.contains(path)) {
            m_toldReadOnly.insert(path);
            m_context.dialogs.show({QStringLiteral("Server address book"),
                                    readOnlyText(sync.unsent, sync.refusedRequest) + u'.', DialogIcon::Information,
                                    DialogButtons::Ok});
        }
        // The book is opened again if any entry was added, changed, removed or sent. It is also
        // opened when the path is not the current book, which is how a copy just made by
        // ServerBookClick comes into the window even when all the counts are 0.
        const bool unchanged = sync.added == 0 && sync.changed == 0 && sync.removed == 0 && sync.sent == 0 &&
                               path == m_book.currentBook();
        if (!unchanged)
            m_book.openBook(path);
        return true;
    }
}

QString AddressExchange::keptPassword(const ServerBookState &state) const
{
    return m_context.secrets->read(serverPasswordKey(state.user, state.collection)).value_or(QString());
}

// An empty result covers both a cancelled form and a password left blank; callers then start no
// sync.
QString AddressExchange::askPassword(const QUrl &collection, const QString &user)
{
    ServerBookForm form(&m_book);
    form.serverField()->setText(collection.toString());
    form.serverField()->setEnabled(false);
    form.userField()->setText(user);
    form.passwordField()->setFocus();
    return form.exec() == QDialog::Accepted ? form.password() : QString();
}

void AddressExchange::syncShownBook(Occasion occasion)
{
    if (m_syncing || !m_book.isVisible())
        return;
    const QString path = m_book.currentBook();
    const std::optional<ServerBookState> state = readServerBookState(path);
    // syncInto may reopen the book, so the timer skips its turn while the user has typed changes
    // in the window and tries again at its next interval.
    if (!state || (occasion == Occasion::Timer && m_book.hasTypedChanges()))
        return;
    QString password = keptPassword(*state);
    if (password.isEmpty() && occasion == Occasion::Opening && !m_askedOnOpening.contains(path)) {
        // Noted before the form opens, so cancelling counts as having been asked. From then on
        // only the sync command asks for this copy's password.
        m_askedOnOpening.insert(path);
        password = askPassword(state->collection, state->user);
    }
    if (!password.isEmpty())
        syncInto(path, state->collection, state->user, password, occasion);
}

void AddressExchange::ServerBookClick()
{
    ServerBookForm form(&m_book);
    if (form.exec() != QDialog::Accepted)
        return;
    AddressBookDiscovery found;
    for (int attempt = 0;; ++attempt) {
        const DavConnection connection(form.user(), form.password(),
                                       trustedServerKey(trustedKeysFile(), form.server()));
        {
            // Limited to this block so that the busy cursor is gone before acceptServerKey puts
            // its question.
            const BusyCursor busy;
            found = discoverAddressBooks(form.server(), connection);
        }
        // Another attempt follows only when the first one failed over an untrusted key and the
        // user accepted it. A success, any other error, a refusal or a second failure ends the
        // loop with the last result in found.
        if (found.error.isEmpty() || attempt > 0 || connection.untrustedKey().isEmpty() ||
            !acceptServerKey(form.server(), connection.untrustedKey()))
            break;
    }
    if (!found.error.isEmpty() || found.books.isEmpty()) {
        m_context.dialogs.show({QStringLiteral("Server address book"),
                                form.server().toDisplayString(QUrl::RemoveUserInfo) + QStringLiteral(": ") +
                                    (found.error.isEmpty() ? QStringLiteral("no address book for this user") : found.error),
                                DialogIcon::Warning, DialogButtons::Ok});
        return;
    }
    int chosen = 0;
    // The same form is shown a second time with the books offered, so the server, user and
    // password entered before are still there for the sync. A single book is taken without asking.
    if (found.books.size() > 1) {
        form.offerBooks(found.books);
        if (form.exec() != QDialog::Accepted || form.chosenBook() < 0)
            return;
        chosen = form.chosenBook();
    }
    const FoundAddressBook &book = found.books[chosen];
    syncInto(copyPathFor(m_context.folders.dataFolder, book.name, book.url), book.url, form.user(), form.password(),
             Occasion::Command);
}

void AddressExchange::SyncClick()
{
    const QString path = m_book.currentBook();
    QString problem;
    // No state with an empty problem means an ordinary local book; a filled problem says why the
    // state could not be had, and is shown as it is.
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
    // Unlike the sync on opening, this one asks each time no password is kept, because the user
    // requested it.
    QString password = keptPassword(*state);
    if (password.isEmpty())
        password = askPassword(state->collection, state->user);
    if (!password.isEmpty())
        syncInto(path, state->collection, state->user, password, Occasion::Command);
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
    // The format form supplies the path, encoding, format, source fields and sample record, so it
    // must be accepted before the mapping form can be built.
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
