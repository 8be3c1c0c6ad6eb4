#pragma once
// The tests' own SMTP server (tests/letterwriter/smtp/test_smtp_server.py,
// Python's aiosmtpd from Debian) on the loopback address, with a
// self-signed certificate made for the run; what it received is read back
// from its folder.
#include "support/TempFolder.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

namespace envelopia::test {

class SmtpServer {
public:
    enum Tls { WithStartTls, WithoutTls };
    // Skips (returns false with the reason) when Python's aiosmtpd or
    // openssl is missing.
    // `extra`: the server's further options ("--require-login",
    // "--refuse", "452 mailbox full").
    bool start(Tls tls, QString *why, bool dropMidMessage = false, const QStringList &extra = {})
    {
        const QString python = QStringLiteral("/usr/bin/python3");
        if (QProcess::execute(python, {QStringLiteral("-c"), QStringLiteral("import aiosmtpd")}) != 0) {
            *why = QStringLiteral("Python's aiosmtpd is not installed (python3-aiosmtpd)");
            return false;
        }
        if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty()) {
            *why = QStringLiteral("openssl is not installed");
            return false;
        }
        QStringList arguments = {QStringLiteral(ENVELOPIA_TEST_SOURCE_DIR "letterwriter/smtp/test_smtp_server.py"),
                                 folder.path(), QStringLiteral("--user"), QStringLiteral("ann"),
                                 QStringLiteral("--password"), QStringLiteral("s3cret")};
        if (tls == WithStartTls) {
            QProcess::execute(QStringLiteral("openssl"),
                              {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                               QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
                               key(), QStringLiteral("-out"), certificate(), QStringLiteral("-days"),
                               QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost"),
                               QStringLiteral("-addext"),
                               QStringLiteral("subjectAltName=DNS:localhost,DNS:mail.example.test,IP:127.0.0.1")});
            arguments << QStringLiteral("--tls") << certificate() << key();
        }
        if (dropMidMessage)
            arguments << QStringLiteral("--drop");
        arguments << extra;
        m_process.start(python, arguments);
        if (!m_process.waitForReadyRead(20000)) {
            *why = QStringLiteral("the test SMTP server did not start: ") + QString::fromUtf8(m_process.readAllStandardError());
            return false;
        }
        port = QString::fromLatin1(m_process.readLine()).section(u' ', 1).trimmed().toInt();
        return port > 0;
    }
    ~SmtpServer()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.closeWriteChannel();
            if (!m_process.waitForFinished(5000))
                m_process.kill();
            m_process.waitForFinished(2000);
        }
    }
    QString certificate() const { return folder.path(QStringLiteral("cert.pem")); }
    QString key() const { return folder.path(QStringLiteral("key.pem")); }
    QJsonObject message(int n) const
    {
        return QJsonDocument::fromJson(folder.read(QStringLiteral("message-%1.json").arg(n))).object();
    }
    bool hasMessage(int n) const { return QFile::exists(folder.path(QStringLiteral("message-%1.json").arg(n))); }
    // Sends a message of another client (Python's smtplib) and returns once
    // the server has kept it. A client that gave up before it was kept is
    // done with by then, so what the server holds first tells whether that
    // client's message arrived.
    bool deliverProbe()
    {
        QProcess client;
        client.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import smtplib, sys\n"
                                     "s = smtplib.SMTP('127.0.0.1', int(sys.argv[1]))\n"
                                     "s.sendmail('probe@example.org', ['probe@example.org'], "
                                     "'Subject: probe\\r\\n\\r\\nprobe\\r\\n')\n"
                                     "s.quit()\n"),
                      QString::number(port)});
        return client.waitForFinished(30000) && client.exitStatus() == QProcess::NormalExit && client.exitCode() == 0;
    }
    QString authLog() const { return QString::fromUtf8(folder.read(QStringLiteral("auth.log"))); }

    TempFolder folder;
    int port = 0;

private:
    QProcess m_process;
};

} // namespace envelopia::test
