#pragma once
// A DNS server of the tests' own (dnsmasq from Debian) on a loopback port,
// answering only the records a test gives it.
#include <QProcess>
#include <QStandardPaths>
#include <QUdpSocket>

namespace envelopia::test {

class DnsServer {
public:
    // `records`: dnsmasq options such as "--mx-host=example.test,mail.example.test,10".
    bool start(const QStringList &records, QString *why)
    {
        const QString dnsmasq = QStandardPaths::findExecutable(QStringLiteral("dnsmasq"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
        if (dnsmasq.isEmpty()) {
            *why = QStringLiteral("dnsmasq is not installed (dnsmasq-base)");
            return false;
        }
        QUdpSocket probe;
        probe.bind(QHostAddress::LocalHost, 0);
        port = probe.localPort();
        probe.close();
        m_process.start(dnsmasq, QStringList{QStringLiteral("--keep-in-foreground"), QStringLiteral("--conf-file=/dev/null"),
                                             QStringLiteral("--port=%1").arg(port), QStringLiteral("--listen-address=127.0.0.1"),
                                             QStringLiteral("--bind-interfaces"), QStringLiteral("--no-resolv"),
                                             QStringLiteral("--no-hosts"), QStringLiteral("--pid-file="),
                                             QStringLiteral("--log-facility=-")}
                                     + records);
        if (!m_process.waitForStarted(5000)) {
            *why = QStringLiteral("dnsmasq did not start");
            return false;
        }
        if (!answers()) {
            *why = QStringLiteral("dnsmasq did not answer: ") + QString::fromUtf8(m_process.readAllStandardError());
            return false;
        }
        return true;
    }
    ~DnsServer()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
    }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(port); }

    int port = 0;

private:
    // Ready once it answers a question (any answer: it holds no record for
    // the name asked), asked again every 100 ms for up to ten seconds.
    bool answers()
    {
        // A query for "ready.test", type A: id, flags (recursion), one question.
        const QByteArray query = QByteArray::fromHex("beef01000001000000000000") + "\x05ready\x04test"
                               + QByteArray::fromHex("0000010001");
        QUdpSocket socket;
        for (int attempt = 0; attempt < 100 && m_process.state() == QProcess::Running; ++attempt) {
            socket.writeDatagram(query, QHostAddress::LocalHost, quint16(port));
            if (socket.waitForReadyRead(100))
                return true;
        }
        return false;
    }

    QProcess m_process;
};

} // namespace envelopia::test
