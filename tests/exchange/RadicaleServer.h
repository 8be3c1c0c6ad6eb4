#pragma once
// A real contacts server for the tests: Debian's radicale on a loopback
// port, its storage in a temporary folder, one user with a plain password
// file. Cards are put into a book with plain HTTP requests, as another
// client would. Shared by the tests and the benchmarks (no test framework here).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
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

    // The same over HTTPS with a certificate of its own making (made here
    // by openssl, for 127.0.0.1), as a small office's server has.
    bool startWithOwnCertificate(QString *why)
    {
        if (!makeCertificate(why))
            return false;
        m_tls = true;
        return launch(0, why);
    }

    // A new key and certificate for the server (started again to use them).
    bool makeCertificate(QString *why)
    {
        QProcess openssl;
        openssl.setProcessChannelMode(QProcess::MergedChannels);
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                       QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                       QStringLiteral("-keyout"), keyFile(), QStringLiteral("-out"), certificateFile()});
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) {
            *why = QStringLiteral("openssl made no test certificate: ") + QString::fromLocal8Bit(openssl.readAll());
            return false;
        }
        return true;
    }
    QString certificateFile() const { return m_dir.path(QStringLiteral("server.pem")); }
    QString keyFile() const { return m_dir.path(QStringLiteral("server.key")); }

private:
    // A free port found by a probe can be taken by another test's server
    // before this one binds it: a new one is tried then.
    bool launch(int wantedPort, QString *why)
    {
        for (int attempt = 0; attempt < 5; ++attempt) {
            if (launchOnce(wantedPort, why))
                return true;
            // Missing, asked for one port, or running without answering.
            if (wantedPort != 0 || m_process.state() != QProcess::NotRunning || m_process.error() == QProcess::FailedToStart)
                return false;
        }
        return false;
    }

    bool launchOnce(int wantedPort, QString *why)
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
        writeFile(QStringLiteral("users"), user.toUtf8() + ':' + password.toUtf8() + '\n');
        QDir().mkpath(m_dir.path(QStringLiteral("store/collection-root")));
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(program, QStringList{QStringLiteral("--server-hosts"), QStringLiteral("127.0.0.1:%1").arg(port),
                                  QStringLiteral("--storage-filesystem-folder"), m_dir.path(QStringLiteral("store")),
                                  QStringLiteral("--auth-type"), QStringLiteral("htpasswd"),
                                  QStringLiteral("--auth-htpasswd-filename"), m_dir.path(QStringLiteral("users")),
                                  QStringLiteral("--auth-htpasswd-encryption"), QStringLiteral("plain"),
                                  }
                                     + rightsArguments() + tlsArguments());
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

    QStringList rightsArguments() const
    {
        if (!m_rights)
            return {QStringLiteral("--rights-type"), QStringLiteral("owner_only")};
        return {QStringLiteral("--rights-type"), QStringLiteral("from_file"), QStringLiteral("--rights-file"),
                m_dir.path(QStringLiteral("rights"))};
    }

    QStringList tlsArguments() const
    {
        if (!m_tls)
            return {};
        return {QStringLiteral("--server-ssl"), QStringLiteral("True"), QStringLiteral("--server-certificate"),
                certificateFile(), QStringLiteral("--server-key"), keyFile()};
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

    // Started again on the same port with the user's book `name` one the
    // user may read but not change (as a shared office book can be).
    bool restartWithReadOnlyBook(const QString &name, QString *why)
    {
        return restartWithRights(QStringLiteral("[read-only book]\nuser: .+\ncollection: {user}/%1(/.*)?\n"
                                                "permissions: Rr\n\n")
                                     .arg(name),
                                 why);
    }
    // Started again on the same port with the user's own folders open at
    // any depth (as servers that keep books in folders are), after `rules`.
    bool restartWithRights(const QString &rules, QString *why)
    {
        stop();
        m_rights = true;
        writeFile(QStringLiteral("rights"), (rules + QStringLiteral("[own]\nuser: .+\ncollection: {user}(/.*)?\n"
                                                                    "permissions: RrWw\n\n"
                                                                    "[root]\nuser: .+\ncollection:\npermissions: R\n"))
                                                .toUtf8());
        return launch(port, why);
    }

    // A new address book of the user, made in the server's storage.
    QUrl makeBook(const QString &name)
    {
        writeFile(QStringLiteral("store/collection-root/%1/%2/.Radicale.props").arg(user, name),
                  R"({"tag": "VADDRESSBOOK"})");
        return url(QStringLiteral("/%1/%2/").arg(user, name));
    }

    // A plain folder of the user's (no book), for books kept inside it.
    void makeFolder(const QString &name)
    {
        writeFile(QStringLiteral("store/collection-root/%1/%2/.Radicale.props").arg(user, name), "{}");
    }

    QUrl url(const QString &path) const
    {
        return QUrl(QStringLiteral("%1://127.0.0.1:%2%3").arg(m_tls ? "https" : "http").arg(port).arg(path));
    }

    int port = 0;
    QString user = QStringLiteral("alice");
    QString password = QStringLiteral("s3cret word");

    // A card put straight into a book's storage, as if a client had put it
    // (far quicker than a request each, for books of thousands).
    void storeCard(const QString &book, const QString &file, const QByteArray &vcard)
    {
        writeFile(QStringLiteral("store/collection-root/%1/%2/%3").arg(user, book, file), vcard);
    }

private:
    void writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile out(path);
        if (out.open(QIODevice::WriteOnly))
            out.write(bytes);
    }
    struct Folder : QTemporaryDir {
        QString path(const QString &name) const { return filePath(name); }
    };
    Folder m_dir;
    QProcess m_process;
    bool m_tls = false;
    bool m_rights = false; // a rights file of the test's own
};

} // namespace envelopia::test
