// Address books kept on a contacts server: the multi-status answers read,
// and the copy kept in step with a real server (radicale on loopback).
#include "addressbook/AddressBookFile.h"
#include "exchange/CardDavDiscovery.h"
#include "exchange/CardDifference.h"
#include "exchange/DavConnection.h"
#include "exchange/DavMultistatus.h"
#include "exchange/RadicaleServer.h"
#include "exchange/ServerBook.h"
#include "support/PdfProbe.h"
#include "support/ProgramRun.h"
#include "support/TempFolder.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <iostream>
#include <QMap>
#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace envelopia;
using namespace envelopia::test;

namespace {

// Builds a minimal vCard 3.0 with the CRLF line ends the format asks for. The one name fills both
// FN and the family part of N, so "Ann Lee" becomes "N:Ann Lee;;;;" with no given name split off.
// The street is the third part of ADR, after the empty post office box and extended address. The
// three-argument arg() fills the places in one pass, so a percent sign in a value is not taken for
// a place marker.
QByteArray card(const QString &uid, const QString &name, const QString &street)
{
    return QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:%1\r\nFN:%2\r\nN:%2;;;;\r\n"
                          "ADR;TYPE=HOME:;;%3;Portland;ME;04101;USA\r\nEND:VCARD\r\n")
        .arg(uid, name, street)
        .toUtf8();
}

// Returns the first field of each record, sorted, so a test can compare whole lists whatever order
// the sync wrote the entries in. A file that is missing or cannot be parsed gives an empty list,
// the same as a book without entries.
QStringList namesIn(const QString &book)
{
    QFile file(book);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList names;
    for (const AddressRecord &r : readAddressRecords(file.readAll()).value_or(QList<AddressRecord>{}))
        names << r.fields[0];
    names.sort();
    return names;
}

// Gives each test its own contacts server, an empty book "office" on it and a temporary folder for
// the local copy. A test plays two sides: otherClient() changes cards on the server directly,
// while sync() and writeAddressFile() work on the copy. Nothing is synced in the set-up, so the
// copy does not exist until a test makes it.
class ServerBook : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip raised in SetUp also keeps the test body from running, so a machine where the
        // server does not start reports these tests as skipped, with the reason, and not as
        // failed.
        QString why;
        if (!server.start(&why))
            GTEST_SKIP() << why.toStdString();
        // Made after the start because the book's address contains the port, which the server
        // object picks while launching.
        collection = server.makeBook(QStringLiteral("office"));
    }
    // Another client's change, as a plain HTTP request.
    long otherClient(const QByteArray &method, const QString &file, const QByteArray &body = {})
    {
        // A connection of its own, so the change passes neither through the copy nor through its
        // state file. The file name is resolved against the collection's address, whose closing
        // slash matters: without it, "ann.vcf" would replace "office" in the path instead of being
        // added after it.
        const DavConnection other(server.user, server.password);
        return other.send(method, collection.resolved(QUrl(file)), body, {"Content-Type: text/vcard; charset=utf-8"})
            .status;
    }
    // Takes the password as an argument so that a test can sync with a wrong one. Each call makes
    // a new connection, so what one sync hands to the next is in the files beside the book, not in
    // the connection. Tests that need to question the connection afterwards call syncServerBook
    // themselves.
    ServerSync sync(const QString &password)
    {
        return syncServerBook(book, collection, DavConnection(server.user, password), QStringLiteral("US"));
    }

    RadicaleServer server;
    QUrl collection;
    TempFolder dir;
    // Initialised from dir, so it has to stay declared after it: members are built in the order of
    // their declaration.
    QString book = dir.path(QStringLiteral("OFFICE.ADD"));
};

} // namespace

// Reads an answer with three kinds of member: the collection itself, a card whose properties come
// in two groups with different statuses, and a card that is gone, with its status directly in the
// response. Then it checks that two answers that are no complete multi-status are refused.
TEST(DavMultistatus, readsTheMembersTheirTagsCardsAndGoneOnes)
{
    // The carriage returns are written as character references because an XML parser turns a
    // literal CRLF into a bare line feed. Written this way, the card must come out with its CRLF
    // line ends, and the escaped ampersand as a plain one. The second propstat of ann.vcf reports
    // 404 for a single property; the 200 of the first is the one the card must keep.
    const QByteArray answer = R"(<?xml version='1.0' encoding='utf-8'?>
<multistatus xmlns="DAV:" xmlns:CR="urn:ietf:params:xml:ns:carddav"><response><href>/alice/office/</href><propstat><prop>
<getetag>"c0"</getetag><resourcetype><CR:addressbook /><collection /></resourcetype></prop><status>HTTP/1.1 200 OK</status>
</propstat></response><response><href>/alice/office/ann.vcf</href><propstat><prop><getetag>"a1"</getetag>
<CR:address-data>BEGIN:VCARD&#13;
FN:Ann &amp; Bob&#13;
END:VCARD&#13;
</CR:address-data></prop><status>HTTP/1.1 200 OK</status></propstat><propstat><prop><displayname/></prop>
<status>HTTP/1.1 404 Not Found</status></propstat></response><response><href>/alice/office/gone.vcf</href>
<status>HTTP/1.1 404 Not Found</status></response><sync-token>http://radicale.org/ns/sync/7</sync-token></multistatus>)";
    const std::optional<DavMultistatus> read = readDavMultistatus(answer);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->resources.size(), 3);
    EXPECT_TRUE(read->resources[0].collection);
    EXPECT_TRUE(read->resources[0].addressBook);
    EXPECT_EQ(read->resources[1].href, QStringLiteral("/alice/office/ann.vcf"));
    EXPECT_EQ(read->resources[1].etag, QStringLiteral("\"a1\""));
    EXPECT_EQ(read->resources[1].status, 200) << "a property the server lacks does not make the card missing";
    EXPECT_EQ(read->resources[1].addressData, QByteArray("BEGIN:VCARD\r\nFN:Ann & Bob\r\nEND:VCARD\r\n"));
    EXPECT_EQ(read->resources[2].status, 404);
    EXPECT_EQ(read->syncToken, QStringLiteral("http://radicale.org/ns/sync/7"));

    QString why;
    // A login page is well-formed XML with the wrong root element, so the reason has to say that a
    // multi-status was expected. The second text has the right root but breaks off before its end,
    // and there the refusal alone is checked.
    EXPECT_FALSE(readDavMultistatus("<html>Login</html>", &why));
    EXPECT_TRUE(why.contains(QStringLiteral("multi-status"))) << qPrintable(why);
    EXPECT_FALSE(readDavMultistatus("<multistatus xmlns=\"DAV:\"><response>", &why));
}

TEST(DavConnection, thePasswordGoesOnlyOverTlsOrToThisComputer)
{
    // An empty reason from passwordProblem means the password may be sent. Plain HTTP is expected
    // to pass for the three spellings of the loopback host and to be refused for a named and a
    // numeric remote one; HTTPS passes for a remote name. The first entry spells out std::pair so
    // that the list's type can be deduced, and the others are converted to it.
    for (const auto &[address, allowed] : {std::pair{"https://dav.example.org/alice/", true},
                                           {"http://127.0.0.1:5232/alice/", true},
                                           {"http://localhost/alice/", true},
                                           {"http://[::1]:8080/", true},
                                           {"http://dav.example.org/alice/", false},
                                           {"http://192.0.2.20/alice/", false}})
        EXPECT_EQ(passwordProblem(QUrl(QString::fromLatin1(address))).isEmpty(), allowed) << address;
}

// Takes one book through four syncs in a row: the full fetch, a few changes, no change, and a
// token the server rejects. Each step starts from the copy and state the one before it left, so
// the steps cannot be reordered or run alone. The totals follow from that: 1000 cards, still 1000
// after one added and one deleted, 999 after another deletion.
TEST_F(ServerBook, aFirstSyncOfAThousandCardsThenOnlyWhatChanged)
{
    // A thousand cards another client put on the server, laid straight
    // into its storage as its own uploads would leave them.
    for (int i = 0; i < 1000; ++i) {
        // Padded to four digits, so number 7 gives "card-0007", and the names, padded likewise,
        // sort in number order. The file is named after the uid, which is how the later steps
        // address single cards such as card-0001.vcf.
        const QString uid = QStringLiteral("card-%1").arg(i, 4, 10, QChar(u'0'));
        server.storeCard(QStringLiteral("office"), uid + QStringLiteral(".vcf"),
                         card(uid, QStringLiteral("Member %1").arg(i, 4, 10, QChar(u'0')), QStringLiteral("%1 Elm St").arg(i + 1)));
    }
    // Collects the progress calls as pairs of cards fetched so far and cards to fetch.
    QList<std::pair<int, int>> reports;
    const ServerSync first = syncServerBook(book, collection, DavConnection(server.user, server.password),
                                            QStringLiteral("US"), [&reports](int fetched, int toFetch) {
                                                reports.append({fetched, toFetch});
                                            });
    ASSERT_TRUE(first.ok) << qPrintable(first.error);
    EXPECT_EQ(first.total, 1000);
    // How far it came, before each batch of a hundred cards.
    ASSERT_EQ(reports.size(), 10);
    // The calls run (0, 1000), (100, 1000) and so on to (900, 1000). As a call comes before its
    // batch, there is none with 1000 fetched.
    EXPECT_EQ(reports.first(), std::pair(0, 1000));
    EXPECT_EQ(reports.last(), std::pair(900, 1000));
    EXPECT_EQ(first.added, 1000);
    const QStringList names = namesIn(book);
    ASSERT_EQ(names.size(), 1000);
    EXPECT_EQ(names.first(), QStringLiteral("Member 0000"));
    // Kept in memory through the next sync, so that its token can be compared with the one the
    // second sync writes.
    const std::optional<ServerBookState> state = readServerBookState(book);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->collection, collection);
    EXPECT_EQ(state->cards.size(), 1000);
    EXPECT_TRUE(state->cards.first().vcard.startsWith("BEGIN:VCARD")) << "the card as the server holds it";
    EXPECT_FALSE(state->syncToken.isEmpty()) << "the next sync asks for the changes since this one";

    // Another client changes one card, adds one and deletes one.
    const long replaced = otherClient("PUT", QStringLiteral("card-0001.vcf"), card("card-0001", "Member 0001 Renamed", "9 Oak Rd"));
    // The card exists already, and HTTP lets a server answer a replacing PUT with either 201 or
    // 204. The PUT of the new card below has to be answered with 201, which proves that it was
    // created and did not overwrite another.
    ASSERT_TRUE(replaced == 201 || replaced == 204) << replaced;
    ASSERT_EQ(otherClient("PUT", QStringLiteral("new-1.vcf"), card("new-1", "Newcomer", "1 New St")), 201);
    ASSERT_EQ(otherClient("DELETE", QStringLiteral("card-0002.vcf")), 200);
    const ServerSync second = sync(server.password);
    ASSERT_TRUE(second.ok) << qPrintable(second.error);
    EXPECT_EQ(second.added, 1);
    EXPECT_EQ(second.changed, 1);
    EXPECT_EQ(second.removed, 1);
    EXPECT_EQ(second.total, 1000);
    // The list looks for whole strings, so "Member 0001 Renamed" does not count as "Member 0001".
    // The missing old name therefore shows that the entry was replaced and not added beside the
    // old one.
    const QStringList after = namesIn(book);
    EXPECT_TRUE(after.contains(QStringLiteral("Member 0001 Renamed")));
    EXPECT_TRUE(after.contains(QStringLiteral("Newcomer")));
    EXPECT_FALSE(after.contains(QStringLiteral("Member 0002")));
    EXPECT_FALSE(after.contains(QStringLiteral("Member 0001")));
    EXPECT_NE(readServerBookState(book)->syncToken, state->syncToken);

    // Nothing changed on either side: one request, and the copy is not written.
    const QByteArray unchanged = dir.read(QStringLiteral("OFFICE.ADD"));
    // The time is compared as well as the bytes because a rewrite with the same content would
    // leave the bytes equal and still change the time.
    const QDateTime written = QFileInfo(book).lastModified();
    // Held in a variable, unlike the temporary connection inside sync(), so that its request count
    // can be read afterwards. As it is new, the count covers this one sync.
    const DavConnection quiet(server.user, server.password);
    const ServerSync idle = syncServerBook(book, collection, quiet, QStringLiteral("US"));
    ASSERT_TRUE(idle.ok) << qPrintable(idle.error);
    EXPECT_EQ(idle.added + idle.changed + idle.removed + idle.sent, 0);
    EXPECT_EQ(quiet.requestsSent(), 1);
    EXPECT_EQ(dir.read(QStringLiteral("OFFICE.ADD")), unchanged);
    EXPECT_EQ(QFileInfo(book).lastModified(), written);

    // A token the server no longer knows: the whole book is compared again.
    QByteArray tampered = dir.read(QStringLiteral("OFFICE.ADD.carddav"));
    // The token is swapped in the raw bytes of the state file, which lies beside the book under
    // the book's name with ".carddav" added. The rest of the state stays, and with it what is
    // known of the cards. Comparing the whole book can therefore still find that card-0003 alone
    // is gone, without fetching the others again.
    tampered.replace(readServerBookState(book)->syncToken.toUtf8(), "http://radicale.org/ns/sync/unknown");
    dir.write(QStringLiteral("OFFICE.ADD.carddav"), tampered);
    ASSERT_EQ(otherClient("DELETE", QStringLiteral("card-0003.vcf")), 200);
    const ServerSync third = sync(server.password);
    ASSERT_TRUE(third.ok) << qPrintable(third.error);
    EXPECT_EQ(third.removed, 1);
    EXPECT_EQ(third.added + third.changed, 0) << "unchanged cards are not fetched again";
    EXPECT_EQ(namesIn(book).size(), 999);
}

TEST_F(ServerBook, aRefusedLoginOrAServerThatIsDownLeavesTheCopyAsItWas)
{
    ASSERT_EQ(otherClient("PUT", QStringLiteral("ann.vcf"), card("ann", "Ann Lee", "7 Oak Rd")), 201);
    ASSERT_TRUE(sync(server.password).ok);
    // Both files are recorded before Bob is put on the server. With a card waiting there, a sync
    // that went further than it should would show in the copy; with nothing to bring, unchanged
    // files would prove little.
    const QByteArray bookBefore = dir.read(QStringLiteral("OFFICE.ADD"));
    const QByteArray stateBefore = dir.read(QStringLiteral("OFFICE.ADD.carddav"));
    ASSERT_FALSE(stateBefore.isEmpty());
    ASSERT_EQ(otherClient("PUT", QStringLiteral("bob.vcf"), card("bob", "Bob Brown", "1 Elm St")), 201);

    // The refused login has to be tried before the stop, since it takes a running server to refuse
    // it. For the stopped server just the presence of a message is checked, not its wording.
    const ServerSync refused = sync(QStringLiteral("wrong"));
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.error.contains(QStringLiteral("refused the user name or password"))) << qPrintable(refused.error);
    server.stop();
    const ServerSync down = sync(server.password);
    EXPECT_FALSE(down.ok);
    EXPECT_FALSE(down.error.isEmpty());
    // Compared byte for byte after both failures, so this covers the refused login and the stopped
    // server together. The state counts as much as the book: a state that had moved on without the
    // copy would make the next sync compare against the wrong cards.
    EXPECT_EQ(dir.read(QStringLiteral("OFFICE.ADD")), bookBefore);
    EXPECT_EQ(dir.read(QStringLiteral("OFFICE.ADD.carddav")), stateBefore);
}

TEST_F(ServerBook, theCommandLineMakesAndKeepsTheCopy)
{
    ASSERT_EQ(otherClient("PUT", QStringLiteral("ann.vcf"), card("ann", "Ann Lee", "7 Oak Rd")), 201);
    TempFolder home;
    QProcessEnvironment env = childProgramEnvironment();
    // The program runs with an empty folder as its home, so nothing kept in the home of the user
    // who runs the tests can affect the result.
    env.insert(QStringLiteral("HOME"), home.path());
    // Runs the program once and returns its exit code, standard output and standard error. The
    // input is written whole and the channel then closed, so a program that reads to the end of
    // its input is not left waiting. The environment is captured by reference and shared by all
    // the runs.
    const auto run = [&](const QStringList &arguments, const QByteArray &input) {
        QProcess program;
        program.setProcessEnvironment(env);
        // The folder is a string literal joined to the program's name at compile time, so the
        // macro's value has to end in a slash.
        program.start(QStringLiteral(ENVELOPIA_PROGRAM_DIR "envelopia"), arguments);
        program.write(input);
        program.closeWriteChannel();
        program.waitForFinished(60000);
        return std::tuple{program.exitCode(), QString::fromUtf8(program.readAllStandardOutput()),
                          QString::fromUtf8(program.readAllStandardError())};
    };
    // Made the copy of the server's book, the password on standard input.
    auto [made, out, err] =
        run({"--sync", book, "--server", collection.toString(), "--user", server.user}, server.password.toUtf8() + '\n');
    EXPECT_EQ(made, 0) << qPrintable(err);
    EXPECT_TRUE(out.contains(QStringLiteral("1 cards"))) << qPrintable(out);
    EXPECT_EQ(namesIn(book), QStringList{QStringLiteral("Ann Lee")});

    // Later runs need only the book; a wrong password exits 1 with the reason.
    ASSERT_EQ(otherClient("PUT", QStringLiteral("bob.vcf"), card("bob", "Bob Brown", "1 Elm St")), 201);
    // No server or user is given here: they come from what the first run kept with the book. Bob
    // is already on the server, so a list that still holds Ann alone shows that the refused run
    // brought nothing.
    auto [refused, out2, err2] = run({"--sync", book}, "wrong\n");
    EXPECT_EQ(refused, 1);
    EXPECT_TRUE(err2.contains(QStringLiteral("refused the user name or password"))) << qPrintable(err2);
    EXPECT_EQ(namesIn(book), QStringList{QStringLiteral("Ann Lee")});
    auto [again, out3, err3] = run({"--sync", book}, server.password.toUtf8() + '\n');
    EXPECT_EQ(again, 0) << qPrintable(err3);
    EXPECT_EQ(namesIn(book), (QStringList{QStringLiteral("Ann Lee"), QStringLiteral("Bob Brown")}));

    // The copy prints like any book: labels from it without a window.
    const QString pdf = dir.path(QStringLiteral("labels.pdf"));
    auto [printed, out5, err5] = run({"--print-labels", "--book", book, "--pdf", pdf}, {});
    ASSERT_EQ(printed, 0) << qPrintable(err5);
    // The PDF is read back word by word, so a full name would not be found as one entry. First
    // names are enough to show that both records were printed.
    QStringList words;
    for (const PdfWord &w : pdfWords(pdf))
        words << w.text;
    EXPECT_TRUE(words.contains(QStringLiteral("Ann")) && words.contains(QStringLiteral("Bob"))) << qPrintable(words.join(u' '));

    // A book of this computer is never written over; usage errors exit 2.
    const QString mine = dir.path(QStringLiteral("MINE.ADD"));
    // An empty but valid book with no server state beside it. That makes it a book of this
    // computer, so the sync has to end with exit code 1 and leave its bytes as they were.
    writeAddressFile(mine, {}, AddressCaptions::defaults().list());
    const QByteArray mineBefore = dir.read(QStringLiteral("MINE.ADD"));
    auto [kept, out4, err4] = run({"--sync", mine, "--server", collection.toString(), "--user", server.user},
                                  server.password.toUtf8() + '\n');
    EXPECT_EQ(kept, 1);
    EXPECT_TRUE(err4.contains(QStringLiteral("address book of this computer"))) << qPrintable(err4);
    EXPECT_EQ(dir.read(QStringLiteral("MINE.ADD")), mineBefore);
    // Three calls that must fail as wrong usage, with 2 and not the 1 of a sync that was tried and
    // failed: a server without a user, no book at all, and an address that carries a password.
    EXPECT_EQ(std::get<0>(run({"--sync", book, "--server", collection.toString()}, {})), 2);
    EXPECT_EQ(std::get<0>(run({"--sync"}, {})), 2);
    EXPECT_EQ(std::get<0>(run({"--sync", book, "--server", "http://alice:pw@127.0.0.1/", "--user", "alice"}, {})), 2)
        << "a password in the address is refused, never kept";
}

TEST_F(ServerBook, theAddressBooksAreFoundFromTheServersAddressAlone)
{
    const DavConnection login(server.user, server.password);
    // The address has no path at all, so the search has to work its way from the server's root to
    // the user's books.
    AddressBookDiscovery found = discoverAddressBooks(server.url(QString()), login);
    ASSERT_TRUE(found.error.isEmpty()) << qPrintable(found.error);
    ASSERT_EQ(found.books.size(), 1);
    EXPECT_EQ(found.books.first().url.toString(), collection.toString());
    EXPECT_TRUE(found.books.first().name.contains(QStringLiteral("office"))) << qPrintable(found.books.first().name);
    EXPECT_FALSE(found.books.first().url.toString().contains(server.password)) << "no password in an address";

    // A second book: both are listed; an address book's own address is
    // taken as it is.
    const QUrl family = server.makeBook(QStringLiteral("family"));
    // Two books now lie under the root. Asking with the address of one of them returns that one
    // alone, so a user who gives an exact address is not offered the others.
    found = discoverAddressBooks(server.url(QStringLiteral("/")), login);
    ASSERT_EQ(found.books.size(), 2);
    found = discoverAddressBooks(family, login);
    ASSERT_EQ(found.books.size(), 1);
    EXPECT_EQ(found.books.first().url.toString(), family.toString());
    // A book in a folder of the home (shared books kept apart) is found too.
    server.makeFolder(QStringLiteral("shared"));
    // The name contains a slash, so the book is stored one folder deeper, inside the plain folder
    // just made. Its address stays valid over the restart below because the server comes back on
    // the same port.
    const QUrl nested = server.makeBook(QStringLiteral("shared/clients"));
    QString why;
    // Opens the user's folders at any depth, which the rights the server was first started with
    // are replaced for. The empty string adds no rules ahead of the general ones.
    ASSERT_TRUE(server.restartWithRights(QString(), &why)) << qPrintable(why);
    found = discoverAddressBooks(server.url(QStringLiteral("/")), login);
    // Office, family and shared/clients. The folder "shared" is no address book and must not be
    // counted.
    ASSERT_EQ(found.books.size(), 3) << qPrintable(found.error);
    EXPECT_TRUE(std::any_of(found.books.cbegin(), found.books.cend(),
                            [&](const FoundAddressBook &b) { return b.url == nested; }));

    // A refused login has to come back as an error with an empty list, so that it can be told from
    // an account that has no books.
    found = discoverAddressBooks(server.url(QString()), DavConnection(server.user, QStringLiteral("wrong")));
    EXPECT_TRUE(found.books.isEmpty());
    EXPECT_TRUE(found.error.contains(QStringLiteral("refused"))) << qPrintable(found.error);

    // The command line with the host alone: several books are named, none chosen.
    TempFolder home;
    QProcessEnvironment env = childProgramEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(ENVELOPIA_PROGRAM_DIR "envelopia"),
                  {"--sync", book, "--server", server.url(QString()).toString(), "--user", server.user});
    program.write(server.password.toUtf8() + '\n');
    program.closeWriteChannel();
    ASSERT_TRUE(program.waitForFinished(60000));
    // The books are named on standard error, because the run ends as a failure: with several to
    // choose from, the program leaves the choice to the user. This test has synced nothing before,
    // so the missing file checked below shows that no copy was begun.
    const QString said = QString::fromUtf8(program.readAllStandardError());
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_TRUE(said.contains(QStringLiteral("several address books"))) << qPrintable(said);
    EXPECT_TRUE(said.contains(family.toString())) << qPrintable(said);
    EXPECT_FALSE(QFile::exists(book));
}

namespace {

// The entries of a book file, and the same written back.
QList<AddressRecord> entriesIn(const QString &book)
{
    // Whole records in the order of the file, unlike namesIn, because the tests change them and
    // write the list back with writeAddressFile. A missing or unreadable book gives an empty list.
    QFile file(book);
    return file.open(QIODevice::ReadOnly) ? readAddressRecords(file.readAll()).value_or(QList<AddressRecord>{})
                                          : QList<AddressRecord>{};
}

} // namespace

TEST_F(ServerBook, changesMadeHereGoToTheServerKeepingEveryOtherPropertyOfTheCard)
{
    // Besides the name and address, the card has properties that the edit below does not touch: a
    // phone, a birthday, a photo folded over several lines, a grouped label and an extension
    // property. The folded lines begin with a blank, which marks them as the continuation of the
    // line before.
    const QByteArray rich = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:ann\r\nFN:Ann Lee\r\nN:Lee;Ann;;;\r\n"
                            "ADR;TYPE=HOME:;;7 Oak Rd;Portland;ME;04101;USA\r\nTEL;TYPE=CELL:555-0101\r\n"
                            "BDAY:1980-04-01\r\nPHOTO;ENCODING=b;TYPE=PNG:iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAf\r\n"
                            " FcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==\r\n"
                            "item1.X-ABLabel:Cottage\r\nX-SHOE-SIZE:38\r\nEND:VCARD\r\n";
    ASSERT_EQ(otherClient("PUT", QStringLiteral("ann.vcf"), rich), 201);
    ASSERT_EQ(otherClient("PUT", QStringLiteral("bob.vcf"), card("bob", "Bob Brown", "1 Elm St")), 201);
    ASSERT_EQ(otherClient("PUT", QStringLiteral("cy.vcf"), card("cy", "Cy Young", "3 Elm St")), 201);
    ASSERT_TRUE(sync(server.password).ok);
    // The card as the server holds it (it writes cards in its own way).
    const DavConnection other(server.user, server.password);
    // Fetched before the copy is edited, and used below as the measure of what must survive. The
    // uploaded text would not do, as the server may write the same properties differently.
    const QByteArray annBefore = other.send("GET", collection.resolved(QUrl(QStringLiteral("ann.vcf")))).body;
    ASSERT_TRUE(annBefore.contains("BDAY")) << annBefore.constData();

    // Here: Ann moves, Cy is deleted, Dee is added.
    QList<AddressRecord> entries = entriesIn(book);
    ASSERT_EQ(entries.size(), 3);
    for (AddressRecord &e : entries) {
        if (e.fields[0] == QLatin1String("Ann Lee"))
            e.fields[1] = QStringLiteral("12 Pine Ave");
    }
    // An entry is deleted by leaving it out of the file. The sync has to notice by itself that the
    // card it knew for Cy has no entry any more.
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const AddressRecord &e) { return e.fields[0] == QLatin1String("Cy Young"); }),
                  entries.end());
    AddressRecord dee;
    dee.fields[0] = QStringLiteral("Dee Park");
    dee.fields[1] = QStringLiteral("4 Elm St");
    dee.fields[2] = QStringLiteral("Portland, ME 04101");
    entries << dee;
    writeAddressFile(book, entries, AddressCaptions::defaults().list());

    const ServerSync pushed = sync(server.password);
    ASSERT_TRUE(pushed.ok) << qPrintable(pushed.error);
    // Deletions count as sent too: Ann's new street, Cy's removal and Dee's new card make 3. Bob
    // was not touched and adds nothing.
    EXPECT_EQ(pushed.sent, 3);
    EXPECT_EQ(namesIn(book), (QStringList{"Ann Lee", "Bob Brown", "Dee Park"}));

    // On the server: Ann's card moved, every other line of it (the photo's
    // folded lines included) as the server held it.
    const QByteArray ann = other.send("GET", collection.resolved(QUrl(QStringLiteral("ann.vcf")))).body;
    EXPECT_TRUE(ann.contains("12 Pine Ave")) << ann.constData();
    // Collects one property together with its folded lines. A property is checked when the next
    // one begins, so the last line of the card is checked on reaching the empty piece that split()
    // leaves after the final line end. The line ends and folds are kept, so the comparison is of
    // the exact bytes.
    QByteArray logical;
    for (const QByteArray &line : annBefore.split('\n')) {
        if (line.startsWith(' ') || line.startsWith('\t')) {
            logical += line + '\n';
            continue;
        }
        // The bare property name: "ADR;TYPE=HOME:..." gives "ADR". A group stays in front, so the
        // label of item1 is not taken for LABEL.
        QByteArray name = logical.left(logical.indexOf(':')).toUpper();
        name = name.left(name.indexOf(';') < 0 ? name.size() : name.indexOf(';'));
        // The name and address properties are left out because changing the street may rewrite
        // them. On the first pass nothing has been collected yet, and the empty text is skipped.
        if (!logical.isEmpty() && name != "FN" && name != "N" && name != "ADR" && name != "LABEL") {
            EXPECT_TRUE(ann.contains(logical)) << logical.constData();
        }
        logical = line + '\n';
    }
    // Compared in upper case, since the server may spell a property name in another case than the
    // uploaded card did. This also catches a property missing already from the server's first
    // answer, which the loop above could not notice.
    for (const char *property : {"BDAY", "PHOTO", "X-SHOE-SIZE", "X-ABLABEL", "UID:ANN"})
        EXPECT_TRUE(ann.toUpper().contains(property)) << property;
    EXPECT_EQ(other.send("GET", collection.resolved(QUrl(QStringLiteral("cy.vcf")))).status, 404);

    // Ann changed on the server and here at once: both are kept.
    ASSERT_EQ(otherClient("PUT", QStringLiteral("bob.vcf"), card("bob", "Bob Brown", "99 Server Rd")) / 100, 2);
    // Read again because the sync has written the book since. Bob's is the card edited on both
    // sides: the server has 99 Server Rd, and the copy gets 5 Local Ln before either side has seen
    // the other's change.
    entries = entriesIn(book);
    for (AddressRecord &e : entries) {
        if (e.fields[0] == QLatin1String("Bob Brown"))
            e.fields[1] = QStringLiteral("5 Local Ln");
    }
    writeAddressFile(book, entries, AddressCaptions::defaults().list());
    const ServerSync both = sync(server.password);
    ASSERT_TRUE(both.ok) << qPrintable(both.error);
    EXPECT_EQ(both.conflicts, 1);
    // Name and street are joined so that they are checked as a pair. The server's street has to
    // stay under the plain name, and the local one has to be under the name marked as a conflict;
    // the two names alone would not show a swap.
    QStringList streets;
    for (const AddressRecord &e : entriesIn(book))
        streets << e.fields[0] + u'/' + e.fields[1];
    EXPECT_TRUE(streets.contains(QStringLiteral("Bob Brown/99 Server Rd"))) << qPrintable(streets.join(u','));
    EXPECT_TRUE(streets.contains(QStringLiteral("Bob Brown (conflict)/5 Local Ln"))) << qPrintable(streets.join(u','));
}

TEST_F(ServerBook, changesMadeWhileTheServerIsDownWaitInTheCopy)
{
    ASSERT_EQ(otherClient("PUT", QStringLiteral("ann.vcf"), card("ann", "Ann Lee", "7 Oak Rd")), 201);
    ASSERT_TRUE(sync(server.password).ok);
    QList<AddressRecord> entries = entriesIn(book);
    // Written into the copy while the server still runs, but not synced. The failed sync below
    // must neither lose this entry nor record it as sent.
    AddressRecord eve;
    eve.fields[0] = QStringLiteral("Eve Offline");
    eve.fields[1] = QStringLiteral("6 Elm St");
    entries << eve;
    writeAddressFile(book, entries, AddressCaptions::defaults().list());

    // The restarted server must use the same port, because the port is part of the collection's
    // address that the fixture holds and that the state keeps.
    const int port = server.port;
    server.stop();
    EXPECT_FALSE(sync(server.password).ok);
    EXPECT_TRUE(namesIn(book).contains(QStringLiteral("Eve Offline"))) << "the change waits in the copy";

    // The server back (on the same port, its storage kept): the change goes.
    QString why;
    ASSERT_TRUE(server.restart(port, &why)) << qPrintable(why);
    const ServerSync later = sync(server.password);
    ASSERT_TRUE(later.ok) << qPrintable(later.error);
    // Eve's entry is sent once, although this is the second attempt. The failed one must not have
    // left anything that would double it.
    EXPECT_EQ(later.sent, 1);
    EXPECT_EQ(namesIn(book), (QStringList{"Ann Lee", "Eve Offline"}));
}

TEST(ServerBookPaging, aSyncReportGivenAPageAtATimeIsFollowedToItsEndBehindADigestLogin)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    // Port 0 lets the system choose a free port. The probe has to be closed before the Python
    // server starts, or that server could not bind the same port.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const int port = probe.serverPort();
    probe.close();
    QProcess server;
    // The error output of the Python server goes straight to that of the test, so a fault in the
    // script can be read in the test's log.
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(python, {QStringLiteral(ENVELOPIA_TEST_SOURCE_DIR "exchange/fixtures/paging_dav_server.py"),
                          QString::number(port), QStringLiteral("carol"), QStringLiteral("pa55 word")});
    // A started process does not listen at once, so a connection is tried up to 100 times, with a
    // pause of 50 ms after each failure. The first one that succeeds ends the wait.
    bool listening = false;
    for (int i = 0; i < 100 && !listening; ++i) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, quint16(port));
        listening = socket.waitForConnected(100);
        if (!listening)
            QThread::msleep(50);
    }
    ASSERT_TRUE(listening) << "the paging server did not start";
    const QUrl book(QStringLiteral("http://127.0.0.1:%1/book/").arg(port));
    TempFolder dir;
    const QString copy = dir.path(QStringLiteral("PAGED.ADD"));

    // Kept in a variable because the sync result just says that it failed, while loginRefused()
    // tells that the login was the cause.
    const DavConnection refused(QStringLiteral("carol"), QStringLiteral("wrong"));
    EXPECT_FALSE(syncServerBook(copy, book, refused, QStringLiteral("US")).ok);
    EXPECT_TRUE(refused.loginRefused());

    const DavConnection carol(QStringLiteral("carol"), QStringLiteral("pa55 word"));
    const ServerSync first = syncServerBook(copy, book, carol, QStringLiteral("US"));
    ASSERT_TRUE(first.ok) << qPrintable(first.error);
    // The three cards and the token "p3" show together that the sync went on to the last page. A
    // token from an earlier page would make the next sync ask again for what came after it.
    EXPECT_EQ(first.total, 3);
    EXPECT_EQ(namesIn(copy), (QStringList{QStringLiteral("Ann Lee"), QStringLiteral("Bob Brown"), QStringLiteral("Cy Young")}));
    EXPECT_EQ(readServerBookState(copy)->syncToken, QStringLiteral("p3")) << "the last page's token is kept";

    // A redirect on the same server is followed; one to another host is not.
    QUrl reached;
    // The last argument receives the address that answered in the end. For the redirect within the
    // server that is the book's path, with 207, the status of a multi-status answer. For the one
    // to another host the 301 itself comes back and the address stays that of the request, so the
    // login does not travel on.
    DavReply moved = carol.sendWithinServer("PROPFIND", book.resolved(QUrl(QStringLiteral("/moved/"))), {}, {}, &reached);
    EXPECT_EQ(moved.status, 207) << qPrintable(moved.failure);
    EXPECT_EQ(reached.path(), QStringLiteral("/book/"));
    DavReply away = carol.sendWithinServer("PROPFIND", book.resolved(QUrl(QStringLiteral("/away/"))), {}, {}, &reached);
    EXPECT_EQ(away.status, 301);
    EXPECT_EQ(reached.path(), QStringLiteral("/away/"));
    // The script is ended from here, and the wait lets the process end before its QProcess object
    // is destroyed.
    server.kill();
    server.waitForFinished();
}

namespace {

// A fixture that cannot be read comes back as an empty array, not as a failure of its own.
QByteArray cardFixture(const char *name)
{
    QFile file(QStringLiteral(ENVELOPIA_TEST_SOURCE_DIR "exchange/fixtures/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes namesakes: name and street are the same on each card, while uid, town, phone and birthday
// differ. The day of birth takes the last character of the uid, so "anna2" is born on 1990-01-02;
// the uid therefore has to end in a digit from 1 to 9 to give a valid date.
QByteArray simpleCard(const QString &uid, const QString &town, const QString &phone)
{
    return QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:%1\r\nFN:Anna Kowalski\r\nN:Kowalski;Anna;;;\r\n"
                          "ADR;TYPE=HOME:;;ul. Polna 1;%2;;00-001;Polska\r\nTEL;TYPE=CELL:%3\r\n"
                          "BDAY:1990-01-0%4\r\nEND:VCARD\r\n")
        .arg(uid, town, phone, uid.right(1))
        .toUtf8();
}

} // namespace

// Edits made in the copy reach the office's server as edits of the very
// cards they belong to, and each card differs afterwards only in the
// edited property: the rest of what phones and other clients wrote stays.
TEST_F(ServerBook, editsReachTheirOwnCardsAndChangeOnlyTheEditedProperty)
{
    const QByteArray hans = cardFixture("phone-business-card.vcf");
    const QByteArray anna4 = cardFixture("cloud-card-4.0.vcf");
    ASSERT_FALSE(hans.isEmpty());
    // Keyed by file name, so the same keys serve to upload the cards, to fetch them back and to
    // look up the text from before the edits.
    const QMap<QString, QByteArray> uploaded = {
        {QStringLiteral("hans.vcf"), hans},
        {QStringLiteral("cloud.vcf"), anna4},
        {QStringLiteral("anna1.vcf"), simpleCard(QStringLiteral("anna1"), QStringLiteral("Krakow"), QStringLiteral("+48 600 000 001"))},
        {QStringLiteral("anna2.vcf"), simpleCard(QStringLiteral("anna2"), QStringLiteral("Gdansk"), QStringLiteral("+48 600 000 002"))},
        {QStringLiteral("anna3.vcf"), simpleCard(QStringLiteral("anna3"), QStringLiteral("Lodz"), QStringLiteral("+48 600 000 003"))},
    };
    for (auto it = uploaded.cbegin(); it != uploaded.cend(); ++it)
        ASSERT_EQ(otherClient("PUT", it.key(), it.value()), 201) << qPrintable(it.key());
    // The fixture's sync() passes "US", so this test calls syncServerBook directly to pass "DE" in
    // its three syncs.
    const QString sender = QStringLiteral("DE");
    const DavConnection connection(server.user, server.password);
    const auto onServer = [&](const QString &name) {
        return connection.send("GET", collection.resolved(QUrl(name))).body;
    };
    // The cards as the server keeps them (it writes them in its own way).
    QMap<QString, QByteArray> stored;
    for (auto it = uploaded.cbegin(); it != uploaded.cend(); ++it)
        stored.insert(it.key(), onServer(it.key()));
    ASSERT_TRUE(syncServerBook(book, collection, connection, sender).ok);

    QFile file(book);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QList<AddressRecord> entries = readAddressRecords(file.readAll()).value_or(QList<AddressRecord>{});
    file.close();
    ASSERT_EQ(entries.size(), 5);
    // Finds an entry by the exact text of any of its fields and returns a reference into the list.
    // Such a reference may be used only until the list is reordered or grows, which is why the
    // edits come before the reversal and the added entry. When nothing matches, the failure is
    // recorded and the first entry returned, which relies on the list not being empty, as checked
    // above.
    const auto find = [&entries](const QString &text) -> AddressRecord & {
        for (AddressRecord &e : entries)
            for (const QString &field : e.fields)
                if (field == text)
                    return e;
        ADD_FAILURE() << "no entry holds " << qPrintable(text);
        return entries.first();
    };
    // A street, a phone of one of three namesakes, a rename, a new entry
    // with a company line; the namesakes' order in the file turned round,
    // as another program might write it.
    AddressRecord &moved = find(QStringLiteral("Hauptstra\u00DFe 7"));
    // The street is found by its text and not by a fixed index, since other lines of a business
    // card may stand before it in the entry.
    for (QString &line : moved.fields)
        if (line == QStringLiteral("Hauptstra\u00DFe 7"))
            line = QStringLiteral("Hauptstra\u00DFe 9");
    // The phone picks one of three entries that share name and street. The sync has to lead the
    // edit back to anna2.vcf, although the name does not tell the three apart and the reversal
    // below changes their positions.
    find(QStringLiteral("+48 600 000 002")).fields[8] = QStringLiteral("+48 600 000 222");
    find(QStringLiteral("Dr. Anna Kowalski PhD")).fields[0] = QStringLiteral("Dr. Anna Nowak PhD");
    std::reverse(entries.begin(), entries.end());
    AddressRecord added;
    added.fields[0] = QStringLiteral("Eva Schmidt");
    added.fields[1] = QStringLiteral("Schmidt Druck GmbH");
    added.fields[2] = QStringLiteral("Ringstra\u00DFe 12");
    added.fields[3] = QStringLiteral("50667 K\u00F6ln");
    entries << added;
    writeAddressFile(book, entries, AddressCaptions::defaults().list());

    const ServerSync pushed = syncServerBook(book, collection, connection, sender);
    ASSERT_TRUE(pushed.ok) << qPrintable(pushed.error);
    // The street, the phone, the rename and the new entry make 4. Turning the order round must not
    // count as a change of any card.
    EXPECT_EQ(pushed.sent, 4);
    EXPECT_EQ(pushed.conflicts, 0);

    // For each card, the lines that must have gone and those that must have come, after unfolding.
    // The empty lists demand that the two other namesakes stay untouched. The rename replaces one
    // part of N and leaves the given name, "Dr." and "PhD" in their places.
    const struct {
        const char *card;
        QStringList gone;
        QStringList added;
    } expected[] = {
        {"hans.vcf", {QStringLiteral("item1.ADR;TYPE=WORK,pref:;;Hauptstra\u00DFe 7;Berlin;;10115;Deutschland")},
         {QStringLiteral("item1.ADR;TYPE=WORK,pref:;;Hauptstra\u00DFe 9;Berlin;;10115;Deutschland")}},
        {"anna1.vcf", {}, {}},
        {"anna2.vcf", {QStringLiteral("TEL;TYPE=CELL:+48 600 000 002")}, {QStringLiteral("TEL;TYPE=CELL:+48 600 000 222")}},
        {"anna3.vcf", {}, {}},
        {"cloud.vcf", {QStringLiteral("FN:Dr. Anna Kowalski PhD"), QStringLiteral("N:Kowalski;Anna;;Dr.;PhD")},
         {QStringLiteral("FN:Dr. Anna Nowak PhD"), QStringLiteral("N:Nowak;Anna;;Dr.;PhD")}},
    };
    for (const auto &card : expected) {
        SCOPED_TRACE(card.card);
        const QByteArray now = onServer(QLatin1String(card.card));
        ASSERT_TRUE(now.startsWith("BEGIN:VCARD")) << "the card is still there: " << now.constData();
        // cardDifference returns the added lines first, and the names here follow that order; this
        // "added" hides the new entry of the same name outside the loop. A line that merely moved
        // within the card is in neither list.
        const auto [added, gone] = cardDifference(stored.value(QLatin1String(card.card)), now);
        const auto texts = [](const QList<QByteArray> &lines) {
            QStringList out;
            for (const QByteArray &line : lines)
                out << QString::fromUtf8(line);
            return out;
        };
        EXPECT_EQ(texts(gone), card.gone) << now.constData();
        EXPECT_EQ(texts(added), card.added) << now.constData();
    }
    // The new entry: its company is its organisation, and nothing was doubled.
    const QList<DavResource> members =
        readDavMultistatus(connection.send("PROPFIND", collection, {}, {"Depth: 1"}).body).value_or(DavMultistatus{}).resources;
    // Five uploaded cards and the new one. With depth 1 the collection is listed along with its
    // members, so it is left out of the count.
    EXPECT_EQ(std::count_if(members.cbegin(), members.cend(), [](const DavResource &r) { return !r.collection; }), 6);
    // The next pull shows what the user typed, once.
    ASSERT_TRUE(syncServerBook(book, collection, connection, sender).ok);
    const QStringList names = namesIn(book);
    // The three namesakes. The fourth Anna had a title in her name, so she would not be counted
    // here even without the rename.
    EXPECT_EQ(names.count(QStringLiteral("Anna Kowalski")), 3);
    EXPECT_TRUE(names.contains(QStringLiteral("Dr. Anna Nowak PhD")));
    EXPECT_TRUE(names.contains(QStringLiteral("Eva Schmidt")));
    // The file object was closed after the first read and is opened again here, so that it reads
    // the book as the last sync left it.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<AddressRecord> after = readAddressRecords(file.readAll()).value_or(QList<AddressRecord>{});
    for (const AddressRecord &entry : after) {
        if (entry.fields[0] == QStringLiteral("Eva Schmidt")) {
            EXPECT_EQ(entry.fields[1], QStringLiteral("Schmidt Druck GmbH"));
            EXPECT_EQ(entry.fields[2], QStringLiteral("Ringstra\u00DFe 12")) << "the company is not doubled into the street";
        }
    }
}

// The command's sync killed at random moments while it sends changes made
// in the copy, then run again to its end: no card is ever doubled and no
// change meets itself as a conflict.
TEST_F(ServerBook, aSyncKilledAtAnyMomentNeitherDoublesACardNorInventsAConflict)
{
    constexpr int kCards = 200;
    for (int i = 0; i < kCards; ++i) {
        const QString uid = QStringLiteral("card-%1").arg(i, 3, 10, QChar(u'0'));
        server.storeCard(QStringLiteral("office"), uid + QStringLiteral(".vcf"),
                         card(uid, QStringLiteral("Member %1").arg(i, 3, 10, QChar(u'0')), QStringLiteral("%1 Elm St").arg(i + 1)));
    }
    ASSERT_TRUE(sync(server.password).ok);
    TempFolder home;
    QProcessEnvironment env = childProgramEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    // The caller owns the process and passes it in, since it decides whether to wait for the end
    // or to kill it. No server or user is given: they were kept by the sync above.
    const auto start = [&](QProcess &program) {
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(ENVELOPIA_PROGRAM_DIR "envelopia"), {QStringLiteral("--sync"), book});
        program.write(server.password.toUtf8() + '\n');
        program.closeWriteChannel();
    };
    // Counts the cards by asking the server, not the copy, so a card sent twice shows even when
    // the copy lists it once.
    const auto members = [&] {
        const DavConnection reader(server.user, server.password);
        const QList<DavResource> found =
            readDavMultistatus(reader.send("PROPFIND", collection, {}, {"Depth: 1"}).body).value_or(DavMultistatus{}).resources;
        return std::count_if(found.cbegin(), found.cend(), [](const DavResource &r) { return !r.collection; });
    };
    // Each round: ten new entries and ten edits in the copy.
    constexpr int kChanges = 10;
    int added = 0;
    // Each new entry is paired with an edit of an existing one, and the numbers keep the rounds
    // apart. In round 1 with k = 3 the new entry is "New 1-3" at "103 New Rd", and the entry at
    // index 13 gets the phone 555-0103. The index stays inside the list, as the book starts with
    // 200 entries and grows by ten each round.
    const auto change = [&](int round) {
        QList<AddressRecord> entries = entriesIn(book);
        for (int k = 0; k < kChanges; ++k) {
            AddressRecord entry;
            entry.fields[0] = QStringLiteral("New %1-%2").arg(round).arg(k);
            entry.fields[1] = QStringLiteral("%1 New Rd").arg(round * 100 + k);
            entries << entry;
            entries[round * kChanges + k].fields[5] = QStringLiteral("555-%1").arg(round * 100 + k, 4, 10, QChar(u'0'));
        }
        added += kChanges;
        writeAddressFile(book, entries, AddressCaptions::defaults().list());
    };
    // How long a whole run takes here, so the kills fall inside it.
    change(0);
    QElapsedTimer took;
    took.start();
    {
        QProcess whole;
        start(whole);
        ASSERT_TRUE(whole.waitForFinished(60000));
        ASSERT_EQ(whole.exitCode(), 0) << whole.readAllStandardError().constData();
    }
    // At least 50 ms, so that the range the random waits are drawn from cannot shrink to nothing
    // on a fast machine.
    const int span = int(std::max<qint64>(took.elapsed(), 50));
    // Every write of the state is a new file (written whole, then renamed).
    const auto stateInode = [&] {
        // A renamed file brings its own inode, so a changed number reveals a write without reading
        // the file. 0 stands for no state file.
        struct stat info {};
        return ::stat(QFile::encodeName(serverStateFileOf(book)).constData(), &info) == 0 ? info.st_ino : ino_t(0);
    };
    QRandomGenerator random(53); // the same moments on every run
    int partlySent = 0; // kills that left some of the round's cards sent and some not
    // Twelve rounds, and up to twelve more while too few kills fell among
    // the sends (the moments depend on this machine's speed).
    int rounds = 0;
    for (int round = 1; round <= 24 && (round <= 12 || partlySent < 2); ++round) {
        SCOPED_TRACE(round);
        ++rounds;
        // Taken before the change, so the server's count after the kill can be set against it.
        const qsizetype before = members();
        change(round);
        QProcess program;
        start(program);
        // Odd rounds kill by time: with a whole run of 300 ms the wait is between 100 and 399 ms,
        // so some runs end by themselves first. Even rounds count writes of the state instead,
        // which aims at the sends whatever the machine's speed.
        if (round % 2 == 1) {
            // At a random moment of the run.
            if (!program.waitForFinished(span / 3 + int(random.bounded(span)))) {
                program.kill();
                program.waitForFinished(10000);
            }
        } else {
            // Right after the state was written for the k-th time: among the
            // sends, each kept in the state before it goes out.
            const int writes = 1 + int(random.bounded(2 * kChanges));
            int seen = 0;
            ino_t last = stateInode();
            while (program.state() != QProcess::NotRunning && seen < writes) {
                // Two writes between two looks count as one, so at least "seen" writes have
                // happened when the loop ends.
                if (const ino_t now = stateInode(); now != last) {
                    last = now;
                    ++seen;
                }
                // Does not wait, but lets QProcess notice that the program has ended. No event
                // loop runs here, so without this call state() would go on saying that it runs,
                // and the loop would not end for a program that finishes before the chosen write.
                program.waitForFinished(0);
            }
            if (program.state() != QProcess::NotRunning) {
                program.kill();
                program.waitForFinished(10000);
            }
        }
        const qsizetype there = members();
        // With 210 cards before the round, a count of 211 to 219 means the kill fell between the
        // sends. 210 or 220 does not count, and edits do not show here, as they leave the number
        // of cards the same.
        partlySent += there > before && there < before + kChanges;
        // Finishes in this process what the killed program began, from the copy and state it left
        // behind. The counts below must come out the same wherever the kill fell.
        const ServerSync finished = sync(server.password);
        ASSERT_TRUE(finished.ok) << qPrintable(finished.error);
        EXPECT_EQ(finished.conflicts, 0);
        EXPECT_EQ(members(), kCards + added) << "no card doubled";
        const QStringList names = namesIn(book);
        EXPECT_EQ(std::count_if(names.cbegin(), names.cend(), [](const QString &n) { return n.contains(QStringLiteral("(conflict)")); }), 0);
        EXPECT_EQ(names.size(), kCards + added);
    }
    std::cerr << partlySent << " of " << rounds << " runs were killed with part of their cards sent (a whole run took " << span
              << " ms)\n";
    // Without one such kill the checks above would have passed without testing an interrupted
    // send.
    EXPECT_GT(partlySent, 0) << "no kill fell among the sends";
}

// A book whose address has a blank or a letter beyond ASCII: the server's
// encoded addresses and decoded ones of an older state are one card each.
TEST(DavMultistatus, cardAddressesAreKeptInOneForm)
{
    const QString encoded = QStringLiteral("/anna/B%C3%BCro%20Kontakte/ann.vcf");
    // The encoded form, the decoded one, one with lower-case hex digits and a full address all
    // have to give the same path: without scheme and host, and with upper-case percent codes.
    // Otherwise one card could be taken for two.
    for (const QString &href : {encoded, QStringLiteral("/anna/B\u00FCro Kontakte/ann.vcf"),
                                QStringLiteral("/anna/B%c3%bcro%20Kontakte/ann.vcf"),
                                QStringLiteral("http://127.0.0.1:5232/anna/B%C3%BCro%20Kontakte/ann.vcf")})
        EXPECT_EQ(canonicalHref(href), encoded) << qPrintable(href);
    // The same through the reader: the href arrives as raw UTF-8 with a blank and must be stored
    // encoded. The elements carry a prefix here, where the answer in the first test used a default
    // namespace.
    const std::optional<DavMultistatus> read = readDavMultistatus(
        "<d:multistatus xmlns:d=\"DAV:\"><d:response><d:href>/anna/B\xC3\xBCro Kontakte/ann.vcf</d:href>"
        "<d:propstat><d:prop><d:getetag>\"1\"</d:getetag></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat>"
        "</d:response></d:multistatus>");
    ASSERT_TRUE(read);
    ASSERT_EQ(read->resources.size(), 1);
    EXPECT_EQ(read->resources.first().href, encoded);
}

// A book this user may only read: the changes made here stay in the copy,
// not sent, said with the request the server refused, and the server's
// changes come all the same; the next sync doubles nothing.
TEST_F(ServerBook, aReadOnlyBookKeepsTheChangesInTheCopyAndStillBringsTheServers)
{
    ASSERT_EQ(otherClient("PUT", QStringLiteral("ann.vcf"), card("ann", "Ann Lee", "7 Oak Rd")), 201);
    ASSERT_TRUE(sync(server.password).ok);
    QList<AddressRecord> entries = entriesIn(book);
    ASSERT_EQ(entries.size(), 1);
    // One edit of a known card and one new entry: these are the two changes that the server will
    // refuse.
    entries[0].fields[5] = QStringLiteral("555-0199");
    AddressRecord eve;
    eve.fields[0] = QStringLiteral("Eve Newcomer");
    eve.fields[1] = QStringLiteral("6 Elm St");
    entries << eve;
    writeAddressFile(book, entries, AddressCaptions::defaults().list());
    QString why;
    ASSERT_TRUE(server.restartWithReadOnlyBook(QStringLiteral("office"), &why)) << qPrintable(why);
    // Laid straight into the storage, because after the restart the server would refuse a PUT to
    // this book from the other client as well.
    server.storeCard(QStringLiteral("office"), QStringLiteral("bob.vcf"), card("bob", "Bob Brown", "1 Elm St"));

    // The second round expects exactly what the first did: the two changes are still waiting and
    // are tried again, and neither they nor Bob's card appear twice.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const ServerSync refused = sync(server.password);
        // The sync counts as successful because the server's changes came through. That the local
        // ones did not is told by readOnly, by the number unsent and by the request that was
        // refused, given with its path and status.
        ASSERT_TRUE(refused.ok) << qPrintable(refused.error);
        EXPECT_TRUE(refused.readOnly);
        EXPECT_EQ(refused.unsent, 2);
        EXPECT_TRUE(refused.refusedRequest.startsWith(QStringLiteral("PUT /alice/office/"))) << qPrintable(refused.refusedRequest);
        EXPECT_TRUE(refused.refusedRequest.endsWith(QStringLiteral("(403)"))) << qPrintable(refused.refusedRequest);
        EXPECT_EQ(namesIn(book), (QStringList{"Ann Lee", "Bob Brown", "Eve Newcomer"}));
        // Name and phone have to match in the same entry. The list of names above would look the
        // same if the server's version had replaced the edit.
        bool edited = false;
        for (const AddressRecord &e : entriesIn(book))
            edited |= e.fields[0] == QStringLiteral("Ann Lee") && e.fields[5] == QStringLiteral("555-0199");
        EXPECT_TRUE(edited) << "the phone typed here stays in the copy";
    }
}

// A sync cut short after its state was written and before its copy: the
// copy is still the one the state says it replaces, and the next sync makes
// it from the cards and sends nothing of it as a change.
TEST_F(ServerBook, aCopyNotWrittenAfterItsStateIsMadeFromTheCards)
{
    ASSERT_EQ(otherClient("PUT", QStringLiteral("ann.vcf"), card("ann", "Ann Lee", "7 Oak Rd")), 201);
    ASSERT_TRUE(sync(server.password).ok);
    // The copy with Ann alone. It is put back below, after a second sync has moved book and state
    // on to include Bob.
    const QByteArray older = dir.read(QStringLiteral("OFFICE.ADD"));
    ASSERT_EQ(otherClient("PUT", QStringLiteral("bob.vcf"), card("bob", "Bob Brown", "1 Elm St")), 201);
    ASSERT_TRUE(sync(server.password).ok);
    // As the kill leaves it: the new state, the book it replaced.
    std::optional<ServerBookState> state = readServerBookState(book);
    ASSERT_TRUE(state);
    // The state names the copy it replaces by the SHA-256 of its bytes, in hex, so this has to be
    // the digest of the very bytes written back below. Without the match, Bob's absence from the
    // older copy would look like a deletion made here, as Cy's did in the test above.
    state->priorBookDigest = QString::fromLatin1(QCryptographicHash::hash(older, QCryptographicHash::Sha256).toHex());
    dir.write(QStringLiteral("OFFICE.ADD.carddav"), serverStateBytes(*state));
    dir.write(QStringLiteral("OFFICE.ADD"), older);
    ASSERT_EQ(namesIn(book), QStringList{QStringLiteral("Ann Lee")});

    const ServerSync next = sync(server.password);
    ASSERT_TRUE(next.ok) << qPrintable(next.error);
    EXPECT_EQ(next.sent, 0) << "Bob is no new entry of this copy";
    EXPECT_EQ(namesIn(book), (QStringList{"Ann Lee", "Bob Brown"}));
    const DavConnection reader(server.user, server.password);
    const QList<DavResource> members =
        readDavMultistatus(reader.send("PROPFIND", collection, {}, {"Depth: 1"}).body).value_or(DavMultistatus{}).resources;
    // Both cards are still on the server, so the older copy led neither to a deletion nor to a
    // second card.
    EXPECT_EQ(std::count_if(members.cbegin(), members.cend(), [](const DavResource &r) { return !r.collection; }), 2);
}
