// The address book window with a book kept on a contacts server: opened
// from the server's address, then brought up to date (a real server,
// radicale, on loopback).
#include "addressbook/AddressBookFile.h"
#include "addressbook/ui/NoDBFform.h"
#include "exchange/DavConnection.h"
#include "exchange/RadicaleServer.h"
#include "exchange/ServerBook.h"
#include "exchange/ServerKey.h"
#include "exchange/ui/AddressExchange.h"
#include "exchange/ui/ServerBookForm.h"
#include "support/AddressFixtures.h"
#include "support/ContextFixture.h"
#include "support/Screenshots.h"
#include "support/WhenModal.h"
#include "platform/ui/TaskDialog.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QLineEdit>
#include <QListWidget>
#include <gtest/gtest.h>

using namespace envelopia;
using namespace envelopia::test;

namespace {

// Runs the address window against a contacts server started for each test. The fixture makes one
// collection there and a local book that the window starts with. A test changes the server behind
// the window's back with put(), queues its answers to the modal windows, then calls the click that
// raises them, because that click returns once they are closed. Results are read from the window's
// rows, from the files beside the copy and from the dialogs recorded by the context. The closing
// test uses a scripted server instead, since it needs a reply that stalls.
class ServerBookWindow : public ContextFixture {
protected:
    void SetUp() override
    {
        QString why;
        // A skip here also keeps the test body from running, so the tests can use `server` and
        // `office` without checking that the server started.
        if (!server.start(&why))
            GTEST_SKIP() << why.toStdString();
        office = server.makeBook(QStringLiteral("office"));
        QDir().mkpath(folders.dataFolder);
        // The starting book is a plain local one. A failed opening is recognised by the window's
        // current book still ending in this name.
        const QString mine = folders.dataFile(QStringLiteral("CLUB.ADD"));
        writeAddressFile(mine, {entry({"Mary Smith", "1212 Elm St"})}, AddressCaptions::defaults().list());
        context.settings.addressFileName = mine;
    }
    // Stands in for a second client: it writes over a connection of its own, so the window learns
    // of the card at its next sync. Putting to a file name already there replaces that card, which
    // is how the conflict test makes its server-side change.
    void put(const QString &file, const QByteArray &card)
    {
        const DavConnection other(server.user, server.password);
        // Dividing by 100 accepts any success status, so 201 for a new card and 204 for a replaced
        // one both give 2.
        ASSERT_EQ(other.send("PUT", office.resolved(QUrl(file)), card, {"Content-Type: text/vcard"}).status / 100, 2);
    }
    // Answers the server window: the host alone, the login, and the book
    // named `choose` when several are offered.
    void answerServerWindow(const QString &password, const QString &choose = {})
    {
        // Must be called before the click that opens the window. The lambda runs after this method
        // has returned, so it holds copies of the password and the choice and not references to
        // them.
        whenModal<ServerBookForm>([this, password, choose](ServerBookForm *form) {
            form->serverField()->setText(server.url(QStringLiteral("/")).toString());
            form->userField()->setText(server.user);
            form->passwordField()->setText(password);
            EXPECT_EQ(form->passwordField()->echoMode(), QLineEdit::Password);
            form->accept();
            // With `choose` empty no second answer is queued, which suits a server holding a
            // single book. With several books a choice has to be given, or nothing would answer
            // the list.
            if (!choose.isEmpty()) {
                whenModal<ServerBookForm>([choose](ServerBookForm *again) {
                    // The choice need only be part of a row's text. The slashes in "/office/" keep
                    // it from matching a longer name such as "/office2/".
                    const auto found = again->bookList()->findItems(choose, Qt::MatchContains);
                    ASSERT_FALSE(found.isEmpty());
                    again->bookList()->setCurrentItem(found.first());
                    again->accept();
                });
            }
        });
    }

    RadicaleServer server;
    QUrl office;
};

// Builds a small vCard in which only the uid and the name vary. The whole name goes into the
// family part of N, the other four parts being empty: "Ann Lee" gives "N:Ann Lee;;;;". The leading
// QByteArray is needed so that + joins text, as two plain C strings cannot be added.
QByteArray card(const char *uid, const char *name)
{
    return QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:") + uid + "\r\nFN:" + name + "\r\nN:" + name +
           ";;;;\r\nADR:;;1 Elm St;Portland;ME;04101;USA\r\nEND:VCARD\r\n";
}

} // namespace

TEST_F(ServerBookWindow, aServerBookIsOpenedFromTheHostAndSyncedLater)
{
    put(QStringLiteral("ann.vcf"), card("ann", "Ann Lee"));
    // The second collection is what makes the window offer a list, so that the choice of
    // "/office/" is put to the test.
    server.makeBook(QStringLiteral("family"));
    TNoDBFform window(context);
    window.show();
    auto *exchange = new AddressExchange(window, context);

    // A wrong password: said, and the window keeps its book.
    answerServerWindow(QStringLiteral("wrong"));
    exchange->ServerBookClick();
    // Stops the test here if nothing was said, since last() may not be called on an empty list.
    ASSERT_FALSE(dialogs.requests.isEmpty());
    EXPECT_TRUE(dialogs.requests.last().text.contains(QStringLiteral("refused"))) << qPrintable(dialogs.requests.last().text);
    EXPECT_TRUE(window.currentBook().endsWith(QStringLiteral("CLUB.ADD")));

    // Two books there: the one chosen is copied into the data folder and opened.
    answerServerWindow(server.password, QStringLiteral("/office/"));
    exchange->ServerBookClick();
    EXPECT_TRUE(window.currentBook().startsWith(folders.dataFolder)) << qPrintable(window.currentBook());
    EXPECT_TRUE(QFileInfo::exists(serverStateFileOf(window.currentBook())));
    // One row shows that the window changed to the server's book: the starting book's Mary Smith
    // was not carried over.
    ASSERT_EQ(window.rowCount(), 1);
    EXPECT_EQ(window.rowText(0), QStringLiteral("Ann Lee"));
    ASSERT_FALSE(window.document().recent().paths().isEmpty());
    EXPECT_EQ(window.document().recent().paths().first(), window.currentBook()) << "in the recent books like any book";

    // Another client adds a card; Sync with Server (the password given this
    // run) shows it.
    put(QStringLiteral("bob.vcf"), card("bob", "Bob Brown"));
    // The action is found by its exact text, mnemonic ampersand included. If the menu text
    // changes, nothing is triggered and the row count below stays at 1.
    for (QAction *a : window.findChildren<QAction *>()) {
        if (a->text() == QLatin1String("S&ync with Server"))
            a->trigger();
    }
    ASSERT_EQ(window.rowCount(), 2);
    EXPECT_EQ(window.rowText(1), QStringLiteral("Bob Brown"));
}

namespace {

// Every file under `folder`, read whole.
QByteArray allFilesIn(const QString &folder)
{
    QByteArray all;
    // Hidden files and subfolders are included so that a password written to a dot file or deeper
    // down would be found as well.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            all += file.readAll();
    }
    return all;
}

// Lets the window's deferred work (a sync on showing) run.
void settle()
{
    // Work done in one pass may queue more for a later one, hence several passes. The loop does
    // not wait for time to pass, so a timer due later is not covered.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

TEST_F(ServerBookWindow, theCopyIsBroughtUpToDateWhenShownAndOpensWhenTheServerIsDown)
{
    put(QStringLiteral("ann.vcf"), card("ann", "Ann Lee"));
    QString copy;
    {
        // The inner scope destroys this window before the next one is built, so the copy is
        // reopened from what was left on disk and in the secret store.
        TNoDBFform window(context);
        window.show();
        auto *exchange = new AddressExchange(window, context);
        answerServerWindow(server.password);
        exchange->ServerBookClick();
        copy = window.currentBook();
    }
    ASSERT_TRUE(QFileInfo::exists(serverStateFileOf(copy)));
    // The password is in the secret store, in no file.
    EXPECT_EQ(context.secrets->read(serverPasswordKey(server.user, office)), server.password);
    EXPECT_FALSE(allFilesIn(folders.dataFolder).contains(server.password.toUtf8()));

    // Another client adds a card; the window opened on the copy later shows
    // it without being asked (the password from the store).
    put(QStringLiteral("bob.vcf"), card("bob", "Bob Brown"));
    context.settings.addressFileName = copy;
    {
        TNoDBFform window(context);
        // The exchange is made before show(), unlike in the other tests, so that it is there when
        // the window is shown and can start the sync.
        new AddressExchange(window, context);
        window.show();
        settle();
        ASSERT_EQ(window.rowCount(), 2);
        EXPECT_EQ(window.rowText(1), QStringLiteral("Bob Brown"));
    }

    // The server down: the copy opens and the window says why it is not fresh.
    server.stop();
    // Counting from here proves that the failed sync is told exactly once, whatever dialogs came
    // earlier in the test.
    const qsizetype before = dialogs.requests.size();
    TNoDBFform window(context);
    new AddressExchange(window, context);
    window.show();
    settle();
    EXPECT_EQ(window.rowCount(), 2);
    ASSERT_EQ(dialogs.requests.size(), before + 1);
    const QString told = dialogs.requests.last().text;
    EXPECT_TRUE(told.contains(QStringLiteral("could not bring"))) << qPrintable(told);
    EXPECT_TRUE(told.contains(QStringLiteral("copy on this computer is open"))) << qPrintable(told);
}

TEST_F(ServerBookWindow, aServerWithItsOwnCertificateIsOpenedOnlyOnceItsKeyIsAccepted)
{
    RadicaleServer tls;
    QString why;
    if (!tls.startWithOwnCertificate(&why))
        GTEST_SKIP() << why.toStdString();
    tls.makeBook(QStringLiteral("office"));
    TNoDBFform window(context);
    window.show();
    auto *exchange = new AddressExchange(window, context);
    // Each click raises the server window anew, so this is called once before each of the two
    // attempts.
    const auto answer = [&] {
        whenModal<ServerBookForm>([&tls](ServerBookForm *form) {
            form->serverField()->setText(tls.url(QStringLiteral("/")).toString());
            form->userField()->setText(tls.user);
            form->passwordField()->setText(tls.password);
            form->accept();
        });
    };

    // The key not accepted: nothing opened, the reason said.
    answer();
    // This answers the question about the key. The refusal then leads to a second dialog giving
    // the reason, which is why the question is looked up as the last request but one.
    dialogs.answerWith({DialogAnswer::No});
    exchange->ServerBookClick();
    ASSERT_GE(dialogs.requests.size(), 2);
    const DialogRequest keyQuestion = dialogs.requests[dialogs.requests.size() - 2];
    const QString question = keyQuestion.text;
    {
        // The recorded request is put into a real dialog just for the picture; the answer was
        // already given above.
        TaskDialog shown(keyQuestion, nullptr, &window);
        shown.show();
        keepScreenshot(shown.grab().toImage(), "server-key-question.png");
    }
    EXPECT_TRUE(question.contains(QStringLiteral("fingerprint"))) << qPrintable(question);
    // Expects 32 bytes as upper-case hex pairs, 16 to a line: fifteen pairs with colons and a
    // sixteenth, a colon before the line break, then sixteen more with no colon at the end.
    EXPECT_TRUE(question.contains(QRegularExpression(QStringLiteral("([0-9A-F]{2}:){15}[0-9A-F]{2}:\\n([0-9A-F]{2}:){15}[0-9A-F]{2}")))) << qPrintable(question);
    EXPECT_TRUE(dialogs.requests.last().text.contains(QStringLiteral("no certificate authority")))
        << qPrintable(dialogs.requests.last().text);
    EXPECT_TRUE(window.currentBook().endsWith(QStringLiteral("CLUB.ADD")));

    // Accepted: the book is found and copied, and the key is kept for the next time.
    answer();
    dialogs.answerWith({DialogAnswer::Yes});
    exchange->ServerBookClick();
    EXPECT_TRUE(QFileInfo::exists(serverStateFileOf(window.currentBook()))) << qPrintable(window.currentBook());
    // The kept key is looked up by the server's address without a collection path, in a file in
    // the data folder.
    EXPECT_FALSE(trustedServerKey(folders.dataFile(QString::fromLatin1(kTrustedServerKeysFile)), tls.url(QString()))
                     .isEmpty());
    // Taken after the book is open, so the key question already answered is not counted against
    // the sync.
    const qsizetype asked = dialogs.requests.size();
    for (QAction *a : window.findChildren<QAction *>()) {
        if (a->text() == QLatin1String("S&ync with Server"))
            a->trigger();
    }
    EXPECT_EQ(dialogs.requests.size(), asked) << "a kept key is not asked about again";
}

TEST_F(ServerBookWindow, aConflictIsToldAndTheServerWindowsAreShownAsTheUserSeesThem)
{
    put(QStringLiteral("ann.vcf"), card("ann", "Ann Lee"));
    server.makeBook(QStringLiteral("family"));
    TNoDBFform window(context);
    window.show();
    auto *exchange = new AddressExchange(window, context);

    // The server window as filled in, then with the books found.
    whenModal<ServerBookForm>([this](ServerBookForm *form) {
        form->serverField()->setText(server.url(QStringLiteral("/")).toString());
        form->userField()->setText(server.user);
        form->passwordField()->setText(server.password);
        // The picture is taken before accept(), while the filled form is still on screen.
        keepScreenshot(form->grab().toImage(), "server-book-form.png");
        form->accept();
        whenModal<ServerBookForm>([](ServerBookForm *again) {
            ASSERT_EQ(again->bookList()->count(), 2);
            EXPECT_TRUE(again->bookList()->isVisible());
            const QList<QListWidgetItem *> office = again->bookList()->findItems(QStringLiteral("/office/"), Qt::MatchContains);
            ASSERT_FALSE(office.isEmpty());
            again->bookList()->setCurrentItem(office.first());
            keepScreenshot(again->grab().toImage(), "server-book-list.png");
            again->accept();
        });
    });
    exchange->ServerBookClick();
    const QString copy = window.currentBook();
    ASSERT_TRUE(QFileInfo::exists(serverStateFileOf(copy)));

    // The street changed here and, meanwhile, on the server: both kept, and said.
    QFile file(copy);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QList<AddressRecord> entries = readAddressRecords(file.readAll()).value();
    file.close();
    ASSERT_EQ(entries.size(), 1);
    entries[0].fields[1] = QStringLiteral("9 Harbour Rd");
    // Written straight to the file, not through the window, so the sync has to notice the change
    // from the copy on disk.
    writeAddressFile(copy, entries, AddressCaptions::defaults().list());
    // The server's side changes the name and not the street. Edits to different parts of one entry
    // still count as a conflict.
    put(QStringLiteral("ann.vcf"), card("ann", "Ann Lee-Smith"));
    const qsizetype before = dialogs.requests.size();
    exchange->SyncClick();
    ASSERT_EQ(dialogs.requests.size(), before + 1);
    const DialogRequest told = dialogs.requests.last();
    EXPECT_TRUE(told.text.contains(QStringLiteral("changed on the server too"))) << qPrintable(told.text);
    QStringList rows;
    for (int i = 0; i < window.rowCount(); ++i)
        rows << window.rowText(i);
    // The local version keeps its name with " (conflict)" added, and the server's version stands
    // beside it under its new name. Comparing the whole list also rules out a third row.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("Ann Lee (conflict)"), QStringLiteral("Ann Lee-Smith")}));

    TaskDialog shown(told, nullptr, &window);
    shown.show();
    keepScreenshot(shown.grab().toImage(), "server-book-conflict.png");
}

TEST_F(ServerBookWindow, theCopyIsBroughtUpToDateOnTheTimerUnlessAnEntryIsBeingTyped)
{
    put(QStringLiteral("ann.vcf"), card("ann", "Ann Lee"));
    TNoDBFform window(context);
    window.show();
    auto *exchange = new AddressExchange(window, context);
    answerServerWindow(server.password);
    exchange->ServerBookClick();
    ASSERT_EQ(window.rowCount(), 1);
    auto *timer = exchange->findChild<QTimer *>(QStringLiteral("serverSyncTimer"));
    ASSERT_TRUE(timer);
    EXPECT_TRUE(timer->isActive());
    // The setting is in minutes and the timer in milliseconds: 5 minutes would give 300000.
    EXPECT_EQ(timer->interval(), context.settings.serverSyncMinutes * 60 * 1000);

    // Typed, unsaved changes in the boxes: the timer's sync waits for them.
    put(QStringLiteral("bob.vcf"), card("bob", "Bob Brown"));
    window.optionalField(0)->setText(QStringLiteral("555-0100"));
    // The exchange's slot runs before the spy's (connected first): after
    // two ticks it has twice decided to wait.
    QSignalSpy ticks(timer, &QTimer::timeout);
    // Shortens the interval from minutes to 20 ms, so the ticks come within the test's patience.
    timer->start(20);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks.count() >= 2; }, 10000));
    EXPECT_EQ(window.rowCount(), 1);
    EXPECT_EQ(window.optionalField(0)->text(), QStringLiteral("555-0100"));

    // Saved: the next tick brings Bob (and sends the phone), asking nothing.
    dialogs.answerWith({DialogAnswer::Yes});
    window.SaveChangesClick();
    ASSERT_FALSE(window.hasTypedChanges());
    // Counted after the save, so a question asked by saving itself does not spoil the check that
    // the sync asks nothing.
    const qsizetype asked = dialogs.requests.size();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.rowCount() == 2; }, 10000));
    EXPECT_EQ(dialogs.requests.size(), asked);
    EXPECT_FALSE(window.hasTypedChanges());
    const std::optional<ServerBookState> state = readServerBookState(window.currentBook());
    ASSERT_TRUE(state);
    // The state file holds the cards' text as last synced, so finding the phone there shows that
    // the local edit went into the card.
    EXPECT_TRUE(std::any_of(state->cards.cbegin(), state->cards.cend(),
                            [](const ServerCard &c) { return c.vcard.contains("555-0100"); }))
        << "the server's card has the phone saved here";

    // The setting at 0: no timer.
    context.settings.serverSyncMinutes = 0;
    TNoDBFform other(context);
    auto *quiet = new AddressExchange(other, context);
    // The timer object exists even with the setting at 0; it is just not started.
    EXPECT_FALSE(quiet->findChild<QTimer *>(QStringLiteral("serverSyncTimer"))->isActive());
}

#include "exchange/ScriptedHttpServer.h"
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>

namespace {

using ServerBookWindowStalled = envelopia::test::ContextFixture;

} // namespace

// A server that stops answering in the middle of a sync: the window goes
// on painting and answering, shows how far the sync came with a Cancel
// button, and Cancel ends the sync at once with the copy as it was.
TEST_F(ServerBookWindowStalled, aStalledSyncLeavesTheWindowAnsweringAndCancelEndsIt)
{
    // The header promises 4000 bytes but only the 21 bytes of the XML declaration follow, so the
    // client goes on waiting for the rest.
    ScriptedHttpServer stalling([](const QByteArray &, const QByteArray &) {
        return ScriptedHttpServer::Answer{"HTTP/1.1 207 Multi-Status\r\nContent-Type: application/xml\r\n"
                                          "Content-Length: 4000\r\n\r\n<?xml version=\"1.0\"?>",
                                          true};
    });
    ASSERT_GT(stalling.port, 0);
    QDir().mkpath(folders.dataFolder);
    const QString book = folders.dataFile(QStringLiteral("OFFICE.ADD"));
    writeAddressFile(book, {entry({"Ann Lee", "7 Oak Rd"})}, AddressCaptions::defaults().list());
    const QByteArray bookBytes = dir.read(QStringLiteral("Envelopia/OFFICE.ADD"));
    ServerBookState state;
    state.collection = QUrl(QStringLiteral("http://127.0.0.1:%1/alice/office/").arg(stalling.port));
    state.user = QStringLiteral("alice");
    // The digest is that of the book just written, so the copy matches its state. It must be taken
    // after the file is written, and any later change to the book would look like a local edit.
    state.bookDigest = QString::fromLatin1(QCryptographicHash::hash(bookBytes, QCryptographicHash::Sha256).toHex());
    dir.write(QStringLiteral("Envelopia/OFFICE.ADD.carddav"), serverStateBytes(state));
    // Stored beforehand under the same user and collection, so the sync can find the password
    // without the server window.
    context.secrets->write(serverPasswordKey(state.user, state.collection), QStringLiteral("s3cret"));
    context.settings.addressFileName = book;

    TNoDBFform window(context);
    window.show();
    auto *exchange = new AddressExchange(window, context);
    int ticks = 0; // the window's own timers go on while the sync waits
    bool cancelShown = false;
    QTimer watcher;
    watcher.setInterval(50);
    // Set up before SyncClick(), which returns only when the sync has ended. These ticks therefore
    // come from the event loop that runs during the wait.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        ++ticks;
        auto *progress = window.findChild<QProgressDialog *>(QStringLiteral("serverSyncProgress"));
        if (!progress || !progress->isVisible() || cancelShown)
            return;
        // Set before the pictures and the click, so a later tick does not press Cancel a second
        // time.
        cancelShown = true;
        keepScreenshot(window.grab().toImage(), "server-sync-stalled-window.png");
        keepScreenshot(progress->grab().toImage(), "server-sync-stalled-progress.png");
        auto *cancel = progress->findChild<QPushButton *>();
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
        cancel->click();
    });
    watcher.start();
    QElapsedTimer took;
    took.start();
    exchange->SyncClick();
    EXPECT_TRUE(cancelShown) << "the progress with its Cancel button showed";
    // More than 10 ticks at 50 ms means that events were handled for about half a second or longer
    // during the sync.
    EXPECT_GT(ticks, 10) << "the window answered while the sync waited";
    EXPECT_LT(took.elapsed(), 15000) << "Cancel ended the sync long before the server's silence would";
    ASSERT_FALSE(dialogs.requests.isEmpty());
    EXPECT_TRUE(dialogs.requests.last().text.contains(QStringLiteral("cancelled"))) << qPrintable(dialogs.requests.last().text);
    EXPECT_EQ(dir.read(QStringLiteral("Envelopia/OFFICE.ADD")), bookBytes) << "the copy as it was";
}
