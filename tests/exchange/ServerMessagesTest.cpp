// What a sync says about a server never holds a password, also when the
// server writes one into the address it sends the client on to.
#include "exchange/DavConnection.h"
#include "exchange/DavMultistatus.h"

#include <QUrl>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace envelopia;

namespace {

// A listener on this computer that answers every request with a redirect
// to `location`, until it is destroyed.
class RedirectingServer {
public:
    explicit RedirectingServer(QByteArray locationTemplate)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
            || ::listen(m_fd, 8) != 0 || ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        port = ntohs(address.sin_port);
        const QByteArray location = locationTemplate.replace("PORT", QByteArray::number(port));
        m_thread = std::thread([this, location] {
            for (;;) {
                const int client = ::accept(m_fd, nullptr, nullptr);
                if (client < 0)
                    return;
                char request[4096];
                (void)::recv(client, request, sizeof request, 0);
                const QByteArray answer = "HTTP/1.1 301 Moved Permanently\r\nLocation: " + location +
                                          "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
                (void)::send(client, answer.constData(), size_t(answer.size()), MSG_NOSIGNAL);
                ::close(client);
            }
        });
    }
    ~RedirectingServer()
    {
        if (m_fd >= 0) {
            ::shutdown(m_fd, SHUT_RDWR);
            ::close(m_fd);
        }
        if (m_thread.joinable())
            m_thread.join();
    }
    int port = 0;

private:
    int m_fd = -1;
    std::thread m_thread;
};

} // namespace

TEST(ServerMessages, aRedirectThatNamesALoginIsShownWithoutIt)
{
    RedirectingServer server("http://alice:s3cret-word@127.0.0.1:PORT/moved/");
    ASSERT_GT(server.port, 0);
    const DavConnection connection(QStringLiteral("alice"), QStringLiteral("s3cret-word"));
    const QUrl book(QStringLiteral("http://127.0.0.1:%1/alice/office/").arg(server.port));
    for (const bool following : {false, true}) {
        SCOPED_TRACE(following ? "followed on the same server" : "one request");
        const DavReply reply = following ? connection.sendWithinServer("PROPFIND", book, {}, {"Depth: 0"})
                                         : connection.send("PROPFIND", book, {}, {"Depth: 0"});
        QString why;
        EXPECT_FALSE(readDavAnswer(reply, why));
        EXPECT_FALSE(why.contains(QStringLiteral("s3cret"))) << qPrintable(why);
        EXPECT_FALSE(reply.location.contains(QStringLiteral("s3cret"))) << qPrintable(reply.location);
        EXPECT_TRUE(why.contains(QStringLiteral("http://127.0.0.1:%1/moved/").arg(server.port))) << qPrintable(why);
    }
}
