#pragma once
// A TCP proxy on loopback that holds each request back for a set time
// before it reaches the server, as a network between an office and its
// contacts server would: what a sync costs in round trips shows, and how
// many connections it opens is counted.
#include "support/LoopbackListener.h"

#include <QByteArray>
#include <atomic>
#include <chrono>
#include <list>
#include <mutex>
#include <thread>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace envelopia::bench {

class DelayingProxy {
public:
    DelayingProxy(int serverPort, std::chrono::milliseconds delay) : m_serverPort(serverPort), m_delay(delay)
    {
        m_fd = test::listenOnLoopback(16, &port);
        if (m_fd < 0)
            return;
        m_accepting = std::thread([this] { accept(); });
    }
    ~DelayingProxy()
    {
        m_stopping = true;
        ::shutdown(m_fd, SHUT_RDWR);
        ::close(m_fd);
        if (m_accepting.joinable())
            m_accepting.join();
        std::lock_guard lock(m_mutex);
        for (std::thread &t : m_connections)
            t.join();
    }
    int port = 0;
    std::atomic<int> connections{0};

private:
    void accept()
    {
        for (;;) {
            const int client = ::accept(m_fd, nullptr, nullptr);
            if (client < 0)
                return;
            ++connections;
            std::lock_guard lock(m_mutex);
            m_connections.emplace_back([this, client] { relay(client); });
        }
    }
    // Bytes both ways; the first bytes of each request wait `m_delay`.
    void relay(int client)
    {
        const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_in address = test::loopbackAddress(m_serverPort);
        if (::connect(server, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
            ::close(client);
            ::close(server);
            return;
        }
        bool answering = true; // the last bytes went to the client: a request starts anew
        char buffer[1 << 16];
        while (!m_stopping) {
            pollfd both[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
            if (::poll(both, 2, 100) <= 0)
                continue;
            if (both[0].revents) {
                const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
                if (got <= 0)
                    break;
                if (answering)
                    std::this_thread::sleep_for(m_delay);
                answering = false;
                if (::send(server, buffer, size_t(got), MSG_NOSIGNAL) != got)
                    break;
            }
            if (both[1].revents) {
                const ssize_t got = ::recv(server, buffer, sizeof buffer, 0);
                if (got <= 0)
                    break;
                answering = true;
                if (::send(client, buffer, size_t(got), MSG_NOSIGNAL) != got)
                    break;
            }
        }
        ::close(client);
        ::close(server);
    }

    int m_serverPort;
    std::chrono::milliseconds m_delay;
    int m_fd = -1;
    std::atomic<bool> m_stopping{false};
    std::thread m_accepting;
    std::mutex m_mutex;
    std::list<std::thread> m_connections;
};

} // namespace envelopia::bench
