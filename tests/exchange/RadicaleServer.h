#pragma once
// A real contacts server for the tests: Debian's radicale on a loopback
// port, its storage in a temporary folder, one user with a plain password
// file. Cards are put into a book with plain HTTP requests, as another
// client would.
#include "support/TempFolder.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>

namespace envelopia::test {

class RadicaleServer {
public:
    ~RadicaleServer() { stop(); }

    // Started again after stop() on `port`, with the same storage.
    bool restart(int samePort, QString *why) { return launch(samePort, why); }

    // False, with the reason, when radicale is missing or does not start.
    bool start(QString *why) { return launch(0, why); }

private:
    bool launch(int wantedPort, QString *why)
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("radicale"));
        if (program.isEmpty()) {
            *why = QStringLiteral("radicale is not installed (scripts/install-deps.sh installs it)");
            return false;
        }
        if (wantedPort == 0) {
            QTcpServer probe;
            if (!probe.listen(QHostAddress::LocalHost, 0)) {
                *why = QStringLiteral("no free loopback port");
                return false;
            }
            wantedPort = probe.serverPort();
        }
        port = wantedPort;
        m_dir.write(QStringLiteral("users"), user.toUtf8() + ':' + password.toUtf8() + '\n');
        QDir().mkpath(m_dir.path(QStringLiteral("store/collection-root")));
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(program, {QStringLiteral("--server-hosts"), QStringLiteral("127.0.0.1:%1").arg(port),
                                  QStringLiteral("--storage-filesystem-folder"), m_dir.path(QStringLiteral("store")),
                                  QStringLiteral("--auth-type"), QStringLiteral("htpasswd"),
                                  QStringLiteral("--auth-htpasswd-filename"), m_dir.path(QStringLiteral("users")),
                                  QStringLiteral("--auth-htpasswd-encryption"), QStringLiteral("plain"),
                                  QStringLiteral("--rights-type"), QStringLiteral("owner_only")});
        for (int i = 0; i < 100; ++i) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, quint16(port));
            if (socket.waitForConnected(100))
                return true;
            if (m_process.state() == QProcess::NotRunning)
                break;
            QThread::msleep(100);
        }
        *why = QStringLiteral("radicale did not start: ") + QString::fromLocal8Bit(m_process.readAll());
        return false;
    }

public:
    void stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000))
                m_process.kill();
            m_process.waitForFinished(2000);
        }
    }

    // A new address book of the user, made in the server's storage.
    QUrl makeBook(const QString &name)
    {
        m_dir.write(QStringLiteral("store/collection-root/%1/%2/.Radicale.props").arg(user, name),
                    R"({"tag": "VADDRESSBOOK"})");
        return url(QStringLiteral("/%1/%2/").arg(user, name));
    }

    QUrl url(const QString &path) const { return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path)); }

    int port = 0;
    QString user = QStringLiteral("alice");
    QString password = QStringLiteral("s3cret word");

private:
    TempFolder m_dir;
    QProcess m_process;
};

} // namespace envelopia::test
