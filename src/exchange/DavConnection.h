#pragma once
// Requests to a contacts server over libcurl: HTTPS checked against the
// system's certificate authorities, Basic or Digest login, redirects not
// followed (a moved book is said, never followed to another host), the
// password sent only over TLS or to this machine. A server whose certificate
// no authority vouches for is reached only with the key the user accepted
// for it (see ServerKey).
#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <atomic>
#include <memory>

namespace envelopia {

struct DavReply {
    long status = 0;     // the HTTP status; 0 when no answer came
    QByteArray body;
    QString failure;     // why no answer came (the connection's own words)
    QString location;    // where a redirect points
};

// The server of an address: its scheme, host and port, without path or
// login ("https://dav.example.org:8443"). Passwords and accepted keys are
// kept per server.
QString serverOf(const QUrl &url);

// Why a password may not go to `url` (plain HTTP to another machine);
// empty when it may.
QString passwordProblem(const QUrl &url);

class DavConnection {
public:
    // `trustedKey`: the pin of the key accepted for a server whose
    // certificate no authority vouches for; empty: the authorities decide.
    DavConnection(QString user, QString password, QString trustedKey = {});
    ~DavConnection();
    // One connection is one server's session (its open connection, its
    // login's scheme), used from one thread at a time.
    DavConnection(const DavConnection &) = delete;
    DavConnection &operator=(const DavConnection &) = delete;

    const QString &user() const { return m_user; }
    // What the requests so far met: the login refused (401); a certificate
    // no authority vouches for (its key's pin, for the user to accept); a
    // key other than the accepted one.
    bool loginRefused() const { return m_loginRefused; }
    const QString &untrustedKey() const { return m_untrustedKey; }
    bool keyChanged() const { return m_keyChanged; }
    // How many requests were sent (a sync with nothing to do sends one),
    // how many were refused for want of a login the server's scheme asks
    // for (the first request of a Digest login), and how many connections
    // were opened for them.
    int requestsSent() const { return m_requests; }
    int loginChallenges() const { return m_challenges; }
    // How long a server may send nothing before it is given up (30 seconds
    // unless told).
    void setStallSeconds(int seconds) { m_stallSeconds = seconds; }
    // Set from another thread, ends the request under way (and every later
    // one) with "cancelled".
    void setCancel(const std::atomic<bool> *cancel) { m_cancel = cancel; }
    bool cancelled() const { return m_cancel && m_cancel->load(); }
    int connectionsOpened() const { return m_connections; }

    // `headers` as "Name: value"; a body is sent as XML when given.
    DavReply send(const QByteArray &method, const QUrl &url, const QByteArray &body = {},
                  const QList<QByteArray> &headers = {}) const;
    // The same, following a few redirects that stay on the same scheme,
    // host and port (a server's /.well-known address, a moved collection);
    // `reached` takes the address that answered.
    DavReply sendWithinServer(const QByteArray &method, const QUrl &url, const QByteArray &body = {},
                              const QList<QByteArray> &headers = {}, QUrl *reached = nullptr) const;

private:
    QString m_user;
    QString m_password;
    QString m_trustedKey;
    mutable bool m_loginRefused = false;
    mutable QString m_untrustedKey;
    mutable bool m_keyChanged = false;
    mutable int m_requests = 0;
    mutable int m_challenges = 0;
    int m_stallSeconds = 30;
    const std::atomic<bool> *m_cancel = nullptr;
    mutable int m_connections = 0;
    // The session: one libcurl handle for every request, so the connection
    // stays open and the login goes with the first request once the
    // server's scheme is known.
    struct Session;
    std::unique_ptr<Session> m_session;
};

// The server's refusal in words, for a status other than the one wanted.
QString davStatusText(long status);

} // namespace envelopia
