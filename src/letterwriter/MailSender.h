#pragma once
// TEmailServer: sends one letter by SMTP through libcurl on a worker thread
// and reports to the window, on its own thread: progress lines (the SMTP
// dialogue, with login details hidden), connected, address valid, message
// sent, message processed (with an error code and text) and finished.
// Relaying through the provider's host uses STARTTLS (or TLS from the start
// on port 465) and logs in only over an encrypted connection; direct
// delivery looks up the recipient domain's mail exchangers and tries them in
// order on port 25, with STARTTLS when offered and no log-in. Certificates
// are checked against the system's store.
#include "letterwriter/MailMessage.h"

#include <QObject>
#include <atomic>
#include <memory>
#include <thread>

namespace envelopia {

class MailSender : public QObject {
    Q_OBJECT
public:
    explicit MailSender(QObject *parent = nullptr);
    ~MailSender() override; // stops a transfer and waits for the worker

    // Starts sending; false, with the reason, when it cannot start (a
    // message that is not sendable, or a send already running).
    bool send(const MailMessage &message, const MailServerSettings &settings, QString *problem = nullptr);
    // Stops the transfer: nothing half-sent is reported as sent.
    void cancel();
    bool sending() const { return m_sending; }

    // One send's state, known only to the implementation.
    struct Job;

signals:
    void progress(const QString &line);
    void connected();
    void addressValid();
    void messageSent(int recipient);
    // After each connection: 0 when the message went, else the error.
    void messageProcessed(int connection, int errorCode, const QString &errorText);
    void finished();

private:
    void run(std::shared_ptr<Job> job);
    void post(std::function<void()> event);

    std::thread m_worker;
    std::atomic<bool> m_sending{false};
    std::shared_ptr<std::atomic<bool>> m_cancel;
};

} // namespace envelopia
