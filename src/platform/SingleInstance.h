#pragma once
// One Envelopia per user and data folder: a second start hands its command
// line argument (a book or letter to open) to the running program and ends.
#include <QLocalServer>
#include <QObject>
#include <functional>

namespace envelopia {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `key` names the instance (the data folder, so each user has their own).
    explicit SingleInstance(const QString &key, QObject *parent = nullptr);

    // True when another instance took `argument` (possibly empty: it only
    // comes to the front).
    bool handOver(const QString &argument);
    // Starts listening; `received` runs with each argument handed over.
    void listen(std::function<void(const QString &argument)> received);

private:
    QString m_name;
    QLocalServer m_server;
    std::function<void(const QString &)> m_received;
};

} // namespace envelopia
