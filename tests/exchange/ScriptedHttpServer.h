#pragma once
// A listener on this computer that answers each HTTP request with what the
// test's function returns, on a thread of its own: a hostile contacts
// server (one that stalls, sends without end, pages for ever, redirects
// with a login in the address). `Answer::stall` keeps the connection open
// without another byte until the server is destroyed.
#include "support/LoopbackListener.h"

#include <QByteArray>
#include <atomic>
#include <functional>
#include <thread>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace envelopia::test {

class ScriptedHttpServer {
public:
    struct Answer {
        QByteArray bytes; // the whole reply: status line, headers, body
        bool stall = false; // after the bytes, say nothing more and keep the connection
        qint64 fillerBytes = 0; // after the bytes, this many more of "x" (a body without end)
    };
    // `answer` gets the request's first line and its body.
    explicit ScriptedHttpServer(std::function<Answer(const QByteArray &requestLine, const QByteArray &body)> answer)
        : m_answer(std::move(answer))
    {
        m_fd = listenOnLoopback(8, &port);
        if (m_fd < 0)
            return;
        m_thread = std::thread([this] { serve(); });
    }
    ~ScriptedHttpServer()
    {
        m_stopping = true;
        if (m_fd >= 0) {
            ::shutdown(m_fd, SHUT_RDWR);
            ::close(m_fd);
        }
        if (m_thread.joinable())
            m_thread.join();
    }
    ScriptedHttpServer(const ScriptedHttpServer &) = delete;
    ScriptedHttpServer &operator=(const ScriptedHttpServer &) = delete;

    int port = 0;
    std::atomic<int> requests{0};

private:
    void serve()
    {
        for (;;) {
            const int client = ::accept(m_fd, nullptr, nullptr);
            if (client < 0)
                return;
            QByteArray pending;
            while (!m_stopping) {
                const qsizetype headEnd = pending.indexOf("\r\n\r\n");
                if (headEnd < 0) {
                    if (!readMore(client, pending))
                        break;
                    continue;
                }
                const QByteArray head = pending.left(headEnd);
                qsizetype length = 0;
                for (const QByteArray &line : head.split('\n'))
                    if (line.toLower().startsWith("content-length:"))
                        length = line.mid(15).trimmed().toLongLong();
                while (pending.size() < headEnd + 4 + length && readMore(client, pending)) {
                }
                const QByteArray body = pending.mid(headEnd + 4, length);
                const QByteArray requestLine = head.left(head.indexOf('\r'));
                pending.remove(0, headEnd + 4 + length);
                ++requests;
                const Answer answer = m_answer(requestLine, body);
                if (!sendAll(client, answer.bytes))
                    break;
                for (qint64 sent = 0; sent < answer.fillerBytes && !m_stopping; sent += 1 << 16) {
                    if (!sendAll(client, QByteArray(1 << 16, 'x')))
                        break;
                }
                if (answer.fillerBytes > 0)
                    break;
                if (answer.stall) {
                    while (!m_stopping) {
                        pollfd wait{client, POLLIN, 0};
                        if (::poll(&wait, 1, 50) > 0 && (wait.revents & (POLLHUP | POLLERR | POLLIN))) {
                            char byte;
                            if (::recv(client, &byte, 1, MSG_PEEK) <= 0)
                                break;
                        }
                    }
                    break;
                }
            }
            ::close(client);
        }
    }
    bool readMore(int client, QByteArray &into) const
    {
        pollfd wait{client, POLLIN, 0};
        while (!m_stopping) {
            if (::poll(&wait, 1, 50) <= 0)
                continue;
            char buffer[65536];
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0)
                return false;
            into.append(buffer, got);
            return true;
        }
        return false;
    }
    static bool sendAll(int client, const QByteArray &bytes)
    {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t sent = ::send(client, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
            if (sent <= 0)
                return false;
            done += sent;
        }
        return true;
    }

    std::function<Answer(const QByteArray &, const QByteArray &)> m_answer;
    int m_fd = -1;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};

} // namespace envelopia::test
