// Contacts servers that misbehave: what a sync says never holds a password,
// and a server that stalls, sends without end or pages for ever ends the
// sync with a clear reason, the copy as it was.
#include "exchange/DavConnection.h"
#include "exchange/DavMultistatus.h"
#include "exchange/ScriptedHttpServer.h"
#include "exchange/ServerBook.h"
#include "support/TempFolder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QUrl>
#include <gtest/gtest.h>

using namespace envelopia;
using envelopia::test::ScriptedHttpServer;

TEST(ServerMessages, aRedirectThatNamesALoginIsShownWithoutIt)
{
    int port = 0;
    ScriptedHttpServer server([&port](const QByteArray &, const QByteArray &) {
        return ScriptedHttpServer::Answer{"HTTP/1.1 301 Moved Permanently\r\nLocation: http://alice:s3cret-word@127.0.0.1:"
                                          + QByteArray::number(port) + "/moved/\r\nContent-Length: 0\r\n\r\n"};
    });
    port = server.port;
    ASSERT_GT(port, 0);
    const DavConnection connection(QStringLiteral("alice"), QStringLiteral("s3cret-word"));
    const QUrl book(QStringLiteral("http://127.0.0.1:%1/alice/office/").arg(port));
    for (const bool following : {false, true}) {
        SCOPED_TRACE(following ? "followed on the same server" : "one request");
        const DavReply reply = following ? connection.sendWithinServer("PROPFIND", book, {}, {"Depth: 0"})
                                         : connection.send("PROPFIND", book, {}, {"Depth: 0"});
        QString why;
        EXPECT_FALSE(readDavAnswer(reply, why));
        EXPECT_FALSE(why.contains(QStringLiteral("s3cret"))) << qPrintable(why);
        EXPECT_FALSE(reply.location.contains(QStringLiteral("s3cret"))) << qPrintable(reply.location);
        EXPECT_TRUE(why.contains(QStringLiteral("http://127.0.0.1:%1/moved/").arg(port))) << qPrintable(why);
    }
}

TEST(ServerMessages, aHostileServerEndsTheSyncWithTheReasonAndTheCopyAsItWas)
{
    using Answer = ScriptedHttpServer::Answer;
    const QByteArray multistatus = "HTTP/1.1 207 Multi-Status\r\nContent-Type: application/xml; charset=utf-8\r\n";
    const QByteArray truncatedPage = "<d:multistatus xmlns:d=\"DAV:\"><d:response><d:href>/alice/office/</d:href>"
                                     "<d:status>HTTP/1.1 507 Insufficient Storage</d:status></d:response>"
                                     "<d:sync-token>http://127.0.0.1/sync/1</d:sync-token></d:multistatus>";
    const struct {
        const char *what;
        Answer answer;
        const char *said;
    } servers[] = {
        {"stalls in the middle of its answer",
         {multistatus + "Content-Length: 5000\r\n\r\n<?xml version=\"1.0\"?><d:multistatus xmlns:d=\"DAV:\">", true},
         "the server stopped answering"},
        {"announces 200 MB", {multistatus + "Content-Length: 209715200\r\n\r\n"}, "larger than 64 MB"},
        {"sends without end", {multistatus + "Connection: close\r\n\r\n", false, 80LL << 20}, "larger than 64 MB"},
        {"gives the same truncated page for ever",
         {multistatus + "Content-Length: " + QByteArray::number(truncatedPage.size()) + "\r\n\r\n" + truncatedPage},
         "did not end"},
    };
    for (const auto &hostile : servers) {
        SCOPED_TRACE(hostile.what);
        ScriptedHttpServer server([&](const QByteArray &, const QByteArray &) { return hostile.answer; });
        ASSERT_GT(server.port, 0);
        test::TempFolder dir;
        const QString book = dir.path(QStringLiteral("OFFICE.ADD"));
        DavConnection connection(QStringLiteral("alice"), QStringLiteral("s3cret"));
        connection.setStallSeconds(2);
        QElapsedTimer took;
        took.start();
        const ServerSync sync =
            syncServerBook(book, QUrl(QStringLiteral("http://127.0.0.1:%1/alice/office/").arg(server.port)), connection,
                           QStringLiteral("US"));
        EXPECT_FALSE(sync.ok);
        EXPECT_TRUE(sync.error.contains(QLatin1String(hostile.said))) << qPrintable(sync.error);
        EXPECT_LT(took.elapsed(), 30000);
        EXPECT_LT(server.requests, 10) << "the requests stop";
        EXPECT_FALSE(QFile::exists(book)) << "no copy made";
        EXPECT_FALSE(QFile::exists(serverStateFileOf(book)));
    }
}

// A card that is no vCard (or none at all) is named and left out; the
// others come all the same.
TEST(ServerMessages, aCardThatIsNoCardIsNamedAndTheRestCome)
{
    const QByteArray listing =
        "<d:multistatus xmlns:d=\"DAV:\">"
        "<d:response><d:href>/alice/office/ann.vcf</d:href><d:propstat><d:prop><d:getetag>\"1\"</d:getetag></d:prop>"
        "<d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>"
        "<d:response><d:href>/alice/office/junk.vcf</d:href><d:propstat><d:prop><d:getetag>\"2\"</d:getetag></d:prop>"
        "<d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>"
        "<d:sync-token>http://127.0.0.1/sync/1</d:sync-token></d:multistatus>";
    const QByteArray cards =
        "<d:multistatus xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:carddav\">"
        "<d:response><d:href>/alice/office/ann.vcf</d:href><d:propstat><d:prop><d:getetag>\"1\"</d:getetag>"
        "<c:address-data>BEGIN:VCARD&#13;\nVERSION:3.0&#13;\nUID:ann&#13;\nFN:Ann Lee&#13;\nEND:VCARD&#13;\n</c:address-data>"
        "</d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>"
        "<d:response><d:href>/alice/office/junk.vcf</d:href><d:propstat><d:prop><d:getetag>\"2\"</d:getetag>"
        "<c:address-data>this is no card at all</c:address-data>"
        "</d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response></d:multistatus>";
    ScriptedHttpServer server([&](const QByteArray &, const QByteArray &body) {
        const QByteArray &reply = body.contains("addressbook-multiget") ? cards : listing;
        return ScriptedHttpServer::Answer{"HTTP/1.1 207 Multi-Status\r\nContent-Type: application/xml\r\nContent-Length: "
                                          + QByteArray::number(reply.size()) + "\r\n\r\n" + reply};
    });
    ASSERT_GT(server.port, 0);
    test::TempFolder dir;
    const QString book = dir.path(QStringLiteral("OFFICE.ADD"));
    const DavConnection connection(QStringLiteral("alice"), QStringLiteral("s3cret"));
    const ServerSync sync = syncServerBook(book, QUrl(QStringLiteral("http://127.0.0.1:%1/alice/office/").arg(server.port)),
                                           connection, QStringLiteral("US"));
    ASSERT_TRUE(sync.ok) << qPrintable(sync.error);
    EXPECT_EQ(sync.total, 1);
    EXPECT_EQ(sync.skipped, QStringList{QStringLiteral("/alice/office/junk.vcf (not one whole vCard)")});
    EXPECT_TRUE(QFile::exists(book));
}
