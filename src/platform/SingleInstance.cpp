#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QLocalSocket>

namespace envelopia {

SingleInstance::SingleInstance(const QString &key, QObject *parent)
    : QObject(parent),
      m_name(QStringLiteral("envelopia-")
             + QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(24)))
{
}

bool SingleInstance::handOver(const QString &argument)
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(500))
        return false;
    socket.write(argument.toUtf8() + '\n');
    return socket.waitForBytesWritten(2000);
}

void SingleInstance::listen(std::function<void(const QString &)> received)
{
    m_received = std::move(received);
    // A socket left behind by a program that crashed is taken over.
    QLocalServer::removeServer(m_name);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    m_server.listen(m_name);
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                while (socket->canReadLine()) {
                    const QString argument = QString::fromUtf8(socket->readLine()).trimmed();
                    if (m_received)
                        m_received(argument);
                }
            });
        }
    });
}

} // namespace envelopia
