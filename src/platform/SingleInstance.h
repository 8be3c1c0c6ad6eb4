#pragma once
// One Envelopia per user and data folder: a second start hands its command
// line argument (a book or letter to open) to the running program and ends.
// The two talk over a local stream socket in the user's runtime folder, one
// line of UTF-8 per argument; it is a few system calls, so a start need not
// load a network library for it.
#include <QObject>
#include <QString>
#include <functional>
#include <map>

class QSocketNotifier;

namespace envelopia {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `key` names the instance (the data folder, so each user has their own).
    explicit SingleInstance(const QString &key, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when another instance took `argument` (possibly empty: it only
    // comes to the front).
    bool handOver(const QString &argument);
    // Starts listening; `received` runs with each argument handed over.
    // False when the socket cannot be made (the program then runs alone).
    bool listen(std::function<void(const QString &argument)> received);

    // The socket's file: the user's runtime folder, or the temporary folder
    // when that path would be too long for a socket.
    QString socketPath() const { return m_path; }

private:
    struct Connection {
        QSocketNotifier *notifier = nullptr;
        QByteArray pending; // bytes after the last whole line
    };

    void acceptPending();
    void readFrom(int fd);
    void closeConnection(int fd);
    void deliver(const QByteArray &line);

    QString m_path;
    int m_listener = -1;
    QSocketNotifier *m_acceptNotifier = nullptr;
    std::map<int, Connection> m_connections;
    std::function<void(const QString &)> m_received;
};

} // namespace envelopia
