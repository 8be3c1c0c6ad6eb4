#pragma once
// One Envelopia per user and data folder: a second start hands its command
// line argument (a book or letter to open) to the running program and ends.
// The two talk over a local stream socket in the user's runtime folder (or a
// private folder of the user's when that path is too long for a socket),
// one line per argument: the file name's bytes, percent-encoded, so any name
// the file system allows (a newline in it, bytes that are no UTF-8) arrives
// whole. Both ends check that the other runs as the same user. It is a few
// system calls, so a start need not load a network library for it.
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <map>

class QSocketNotifier;
class QTimer;

namespace envelopia {

struct HandOver {
    enum Outcome {
        Handed,     // the running program took the argument
        NobodyRuns, // no program listens: this start runs
        NoAnswer,   // a program listens but did not take it in time
    };
    Outcome outcome = NobodyRuns;
    explicit operator bool() const { return outcome == Handed; }
};

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `key` names the instance (the data folder, so each user has their own).
    explicit SingleInstance(const QString &key, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Hands `argument` (possibly empty: the running program only comes to
    // the front) to the running program.
    HandOver handOver(const QString &argument);
    // Starts listening; `received` runs with each argument handed over.
    // False when the socket cannot be made or another program already
    // answers on it (this one then runs without taking hand-overs).
    bool listen(std::function<void(const QString &argument)> received);

    // The socket's file; empty when no private place for it was found.
    QString socketPath() const { return m_path; }
    // Why this start cannot tell whether another runs (no private place
    // for the socket, or listen() failed); empty while it can.
    QString problem() const { return m_problem; }

    // Bounds that keep one misbehaving client from taking the program down.
    static constexpr int kMostConnections = 16;
    static constexpr std::chrono::milliseconds kIdleLimit{3000};
    static constexpr qsizetype kLongestLine = 64 * 1024;

private:
    struct Connection {
        QSocketNotifier *notifier = nullptr;
        QByteArray pending; // bytes after the last whole line
        std::chrono::steady_clock::time_point lastHeard;
    };

    void acceptPending();
    void readFrom(int fd);
    void closeConnection(int fd);
    void closeIdleConnections();
    void closeOldestConnection();
    void deliver(const QByteArray &line);

    QString m_path;
    QString m_problem;
    int m_listener = -1;
    QSocketNotifier *m_acceptNotifier = nullptr;
    QTimer *m_idleCheck = nullptr;
    QTimer *m_acceptAgain = nullptr; // after running out of descriptors
    std::map<int, Connection> m_connections;
    std::function<void(const QString &)> m_received;
};

} // namespace envelopia
