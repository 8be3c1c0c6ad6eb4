// A contacts server with a certificate of its own making is reached only
// with the key the user accepted for it; passwords live in the secret store
// (a real radicale over HTTPS on loopback, its certificate made by openssl).
#include "addressbook/AddressBookFile.h"
#include "cli/SyncCommand.h"
#include "exchange/DavConnection.h"
#include "exchange/RadicaleServer.h"
#include "exchange/ServerBook.h"
#include "exchange/ServerKey.h"
#include "support/ProgramRun.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace envelopia;
using namespace envelopia::test;

namespace {

// The pin of a certificate's key as openssl itself works it out.
QString opensslPin(const QString &certificate)
{
    // Takes the public key out of the certificate, turns it into DER, hashes it with SHA-256 and
    // writes the hash in base64. After `-c` and the script, sh takes the next argument as $0,
    // hence the extra "sh", and the certificate's path becomes $1. Passed that way and quoted, a
    // path with spaces stays one argument.
    QProcess shell;
    shell.start(QStringLiteral("sh"),
                {QStringLiteral("-c"), QStringLiteral("openssl x509 -pubkey -noout -in \"$1\" | openssl pkey -pubin "
                                                      "-outform der | openssl dgst -sha256 -binary | base64"),
                 QStringLiteral("sh"), certificate});
    shell.waitForFinished(30000);
    // trimmed() drops the newline that base64 ends with. Without openssl there is no output, and
    // the bare prefix is returned.
    return QStringLiteral("sha256//") + QString::fromLatin1(shell.readAllStandardOutput().trimmed());
}

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray card(const char *uid, const char *name)
{
    // Starting from a QByteArray makes each + join bytes; two plain character pointers could not
    // be added.
    return QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:") + uid + "\r\nFN:" + name + "\r\nN:" + name +
           ";;;;\r\nADR:;;1 Elm St;Portland;ME;04101;USA\r\nEND:VCARD\r\n";
}

// Gives each test a running HTTPS server whose certificate no authority has signed, one collection
// on it, and the pin of its key as openssl computes it. The pin is taken once at the start, so
// after a test makes a new certificate it still stands for the old key.
class ServerTrust : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString why;
        if (!server.startWithOwnCertificate(&why))
            GTEST_SKIP() << why.toStdString();
        collection = server.makeBook(QStringLiteral("office"));
        pin = opensslPin(server.certificateFile());
        // The prefix "sha256//" has 8 characters, and the 32 bytes of a SHA-256 hash take 44 in
        // base64, padding included. A missing openssl would leave just the 8.
        ASSERT_EQ(pin.size(), 8 + 44);
    }

    RadicaleServer server;
    QUrl collection;
    QString pin;
    TempFolder dir;
};

} // namespace

// Needs a certificate file but no running server, so it stands outside the fixture. The expected
// pin comes from openssl, which keeps the check independent of the code under test.
TEST(ServerKey, thePinIsTheHashOfTheCertificatesKeyAndNothingElseGivesOne)
{
    RadicaleServer server;
    QString why;
    // The search for openssl comes first, so without it makeCertificate is not called and `why`
    // stays empty.
    if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty() || !server.makeCertificate(&why))
        GTEST_SKIP() << "openssl made no certificate: " << why.toStdString();
    const QByteArray pem = fileBytes(server.certificateFile());
    const QString expected = opensslPin(server.certificateFile());
    EXPECT_EQ(publicKeyPinOf(pem), expected);
    // The DER form gives the same pin.
    const qsizetype from = pem.indexOf('\n') + 1;
    // Cuts out the base64 between the BEGIN line and the END line. simplified() turns the line
    // breaks into spaces, which fromBase64 skips in its default mode.
    const QByteArray der = QByteArray::fromBase64(pem.mid(from, pem.indexOf("-----END") - from).simplified());
    EXPECT_EQ(publicKeyPinOf(der), expected);
    // What is no certificate, or is cut short, gives none.
    for (const QByteArray &bad : {QByteArray(), QByteArray("hello"), der.left(40), der.left(der.size() / 2),
                                  QByteArray("\x30\x84\xff\xff\xff\xff", 6)})
        EXPECT_TRUE(publicKeyPinOf(bad).isEmpty()) << bad.toHex().toStdString();

    const QString shown = fingerprintText(expected);
    // Each of the 32 bytes takes two hex digits, with a colon between neighbours: 64 + 31 = 95,
    // the same as 32 * 3 - 1.
    EXPECT_EQ(shown.size(), 32 * 3 - 1);
    EXPECT_EQ(shown.count(u':'), 31);
    EXPECT_EQ(shown, shown.toUpper());
}

TEST_F(ServerTrust, theServerIsReachedOnlyWithTheAcceptedKeyAndAChangedKeyIsRefused)
{
    // No authority vouches for it: refused, the key it showed told.
    const DavConnection unknown(server.user, server.password);
    DavReply reply = unknown.send("PROPFIND", collection, {}, {"Depth: 0"});
    // Status 0 means no HTTP answer was received. The connection still reports the key it saw,
    // which is what a caller needs to ask the user about it.
    EXPECT_EQ(reply.status, 0);
    EXPECT_TRUE(reply.failure.contains(QStringLiteral("no certificate authority"))) << qPrintable(reply.failure);
    EXPECT_EQ(unknown.untrustedKey(), pin);
    // Keeps a distrusted key apart from a wrong password; no login was judged here.
    EXPECT_FALSE(unknown.loginRefused());

    // With that key accepted it answers.
    const DavConnection trusting(server.user, server.password, pin);
    reply = trusting.send("PROPFIND", collection, {}, {"Depth: 0"});
    // 207 Multi-Status is the normal WebDAV answer to PROPFIND.
    EXPECT_EQ(reply.status, 207) << qPrintable(reply.failure);
    EXPECT_FALSE(trusting.keyChanged());

    // The server given another key: refused before anything is sent, and said.
    server.stop();
    QString why;
    ASSERT_TRUE(server.makeCertificate(&why)) << qPrintable(why);
    // Restarted on the same port so that `collection` still leads to this server and the key is
    // the one thing that differs.
    ASSERT_TRUE(server.restart(server.port, &why)) << qPrintable(why);
    const DavConnection stale(server.user, server.password, pin);
    reply = stale.send("PROPFIND", collection, {}, {"Depth: 0"});
    EXPECT_EQ(reply.status, 0);
    EXPECT_TRUE(stale.keyChanged());
    EXPECT_TRUE(reply.failure.contains(QStringLiteral("another key than the one accepted"))) << qPrintable(reply.failure);
    // The message carries the fingerprint of the key accepted earlier, as `pin` still holds the
    // old one.
    EXPECT_TRUE(reply.failure.contains(fingerprintText(pin))) << qPrintable(reply.failure);
}

// Keys are kept by server, not by collection: another path on the same server finds the same key,
// while another port finds none. The first lookup runs before the file exists and must give an
// empty result.
TEST_F(ServerTrust, theKeptKeysAreOnePerServer)
{
    const QString file = dir.path(QStringLiteral("keys.txt"));
    EXPECT_TRUE(trustedServerKey(file, collection).isEmpty());
    ASSERT_TRUE(keepTrustedServerKey(file, collection, pin));
    const QUrl sameServer(collection.resolved(QUrl(QStringLiteral("/bob/other/"))));
    EXPECT_EQ(trustedServerKey(file, sameServer), pin);
    EXPECT_TRUE(trustedServerKey(file, QUrl(QStringLiteral("https://127.0.0.1:1/"))).isEmpty());
    ASSERT_TRUE(keepTrustedServerKey(file, QUrl(QStringLiteral("https://127.0.0.1:1/")), QStringLiteral("sha256//x")));
    // A second key for a known server replaces the first, and the two lookups below show that the
    // other server's entry is left alone.
    ASSERT_TRUE(keepTrustedServerKey(file, collection, QStringLiteral("sha256//y")));
    EXPECT_EQ(trustedServerKey(file, collection), QStringLiteral("sha256//y"));
    EXPECT_EQ(trustedServerKey(file, QUrl(QStringLiteral("https://127.0.0.1:1/x"))), QStringLiteral("sha256//x"));
}

TEST_F(ServerTrust, theCommandLineShowsTheFingerprintAndGoesOnOnlyWhenItIsAccepted)
{
    // This connection is given the pin directly, so the card can be stored without touching the
    // keys the program keeps for itself.
    const DavConnection other(server.user, server.password, pin);
    ASSERT_EQ(other.send("PUT", collection.resolved(QUrl(QStringLiteral("ann.vcf"))), card("ann", "Ann Lee"),
                         {"Content-Type: text/vcard"})
                  .status,
              201);
    TempFolder home;
    QProcessEnvironment env = childProgramEnvironment();
    // The child runs share a temporary home, apart from the real user's. What one run keeps there
    // is found by the next, which is why the last one needs no --accept-key.
    env.insert(QStringLiteral("HOME"), home.path());
    const QString book = dir.path(QStringLiteral("OFFICE.ADD"));
    const auto run = [&](QStringList arguments) {
        arguments.prepend(QStringLiteral("--sync"));
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(ENVELOPIA_PROGRAM_DIR "envelopia"), arguments);
        program.write(server.password.toUtf8() + '\n');
        // Closing the channel after the password line gives the program an end of input, so it
        // cannot sit waiting for more until the time limit.
        program.closeWriteChannel();
        program.waitForFinished(60000);
        return std::pair{program.exitCode(), QString::fromUtf8(program.readAllStandardError())};
    };
    const QStringList makeCopy{book, "--server", collection.toString(), "--user", server.user};
    const QString fingerprint = fingerprintText(pin);

    auto [shown, said] = run(makeCopy);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(said.contains(fingerprint)) << qPrintable(said);
    EXPECT_TRUE(said.contains(QStringLiteral("--accept-key"))) << qPrintable(said);
    EXPECT_FALSE(QFile::exists(book));

    QString otherPrint = fingerprint;
    // Changes one digit but keeps it a valid hex digit, so the refusal comes from the comparison
    // and not from a malformed fingerprint.
    otherPrint[0] = otherPrint[0] == u'A' ? u'B' : u'A';
    EXPECT_EQ(run(makeCopy + QStringList{"--accept-key", otherPrint}).first, 1) << "another fingerprint is no acceptance";
    EXPECT_FALSE(QFile::exists(book));

    // Accepted (typed without the colons, in lower case): kept, and later runs need nothing more.
    auto [accepted, said2] = run(makeCopy + QStringList{"--accept-key", fingerprint.toLower().remove(u':')});
    EXPECT_EQ(accepted, 0) << qPrintable(said2);
    ASSERT_TRUE(QFile::exists(book));
    // Given just the book: the server and user are no longer on the command line and have to come
    // from what the earlier run kept.
    auto [later, said3] = run({book});
    EXPECT_EQ(later, 0) << qPrintable(said3);
}

// Calls runSync inside the test process, so the secret store can be read and changed between runs
// and `asked` can count how often a password was requested.
TEST_F(ServerTrust, theCommandLineTakesThePasswordFromTheSecretStoreAndForgetsARefusedOne)
{
    TempFolder documents;
    const AppFolders folders =
        AppFolders::compute(dir.path(QStringLiteral("program/")), documents.path(), QStringLiteral("envelopia"));
    QDir().mkpath(folders.dataFolder);
    // The key is accepted beforehand, so the password alone decides how the runs end.
    ASSERT_TRUE(keepTrustedServerKey(folders.dataFile(QString::fromLatin1(kTrustedServerKeysFile)), collection, pin));
    SessionSecretStore secrets;
    const QString book = dir.path(QStringLiteral("OFFICE.ADD"));
    QString said;
    QTextStream out(&said), err(&said);
    int asked = 0;
    const auto typed = [&asked](QString password) {
        // The returned function outlives the call that made it, so the password is copied into it,
        // while the counter is shared by reference.
        return [&asked, password] {
            ++asked;
            return password;
        };
    };

    // Given once (standard input): kept for the user and server.
    SyncCommandLine request{book, collection, server.user, {}};
    ASSERT_EQ(runSync(request, folders, secrets, typed(server.password), out, err), 0) << qPrintable(said);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(secrets.read(serverPasswordKey(server.user, collection)), server.password);
    EXPECT_FALSE(fileBytes(serverStateFileOf(book)).contains(server.password.toUtf8()));

    // The next run takes it from the store and asks nothing.
    ASSERT_EQ(runSync({book, {}, {}, {}}, folders, secrets, typed(QStringLiteral("unused")), out, err), 0)
        << qPrintable(said);
    EXPECT_EQ(asked, 1);

    // A kept password the server refuses is forgotten, and said.
    secrets.write(serverPasswordKey(server.user, collection), QStringLiteral("old password"));
    // Emptied so that the words looked for below must come from this run.
    said.clear();
    EXPECT_EQ(runSync({book, {}, {}, {}}, folders, secrets, typed(QStringLiteral("unused")), out, err), 1);
    EXPECT_TRUE(said.contains(QStringLiteral("was refused"))) << qPrintable(said);
    EXPECT_FALSE(secrets.read(serverPasswordKey(server.user, collection)));
    // Still 1: a refused password ends the run with an error instead of asking for another.
    EXPECT_EQ(asked, 1);
}
