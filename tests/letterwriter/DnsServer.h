/*
 * Runs dnsmasq as a child process that lives as long as its DnsServer object. start() finds the
 * program, picks a free port and launches it with the caller's records added to a fixed set of
 * options; when it returns false, `why` holds the reason. address() and port are of use only after
 * start() has returned true.
 */
#pragma once
// A DNS server of the tests' own (dnsmasq from Debian) on a loopback port,
// answering only the records a test gives it.
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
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
        // Binding to port 0 makes the system choose a free port. The probe must be closed before
        // dnsmasq can bind that port itself.
        QUdpSocket probe;
        probe.bind(QHostAddress::LocalHost, 0);
        port = probe.localPort();
        probe.close();
        // In the foreground dnsmasq stays the child that m_process watches and ends. The empty
        // configuration, --no-resolv and --no-hosts keep the machine's own DNS settings out of the
        // answers.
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
        QThread::msleep(300);
        if (m_process.state() != QProcess::Running) {
            *why = QStringLiteral("dnsmasq stopped: ") + QString::fromUtf8(m_process.readAllStandardError());
            return false;
        }
        return true;
    }
    // Asks dnsmasq to end and kills it after three seconds. When nothing was started, each of
    // these calls returns at once.
    ~DnsServer()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
    }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(port); }

    int port = 0;

private:
    QProcess m_process;
};

} // namespace envelopia::test
