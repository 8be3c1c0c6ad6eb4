#include "exchange/DavConnection.h"

#include "exchange/ServerKey.h"

#include <QStringList>
#include <curl/curl.h>
#include <algorithm>
#include <memory>

namespace envelopia {
namespace {

// Lets a unique_ptr own the curl handle, so each early return below cleans it up.
struct EasyClose {
    void operator()(CURL *curl) const { curl_easy_cleanup(curl); }
};
struct ListFree {
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};

// An answer larger than this is none a book needs (a card is far smaller
// than a megabyte).
constexpr qsizetype kLargestAnswer = 64LL * 1024 * 1024;

size_t keepBody(char *data, size_t size, size_t count, void *target)
{
    auto *body = static_cast<QByteArray *>(target);
    // An answer of no announced size that grows past the bound stops here,
    // the body filled to the bound so the reason can be told.
    if (body->size() + qsizetype(size * count) > kLargestAnswer) {
        body->append(data, kLargestAnswer - body->size());
        return 0;
    }
    body->append(data, qsizetype(size * count));
    return size * count;
}

// localhost, 127.0.0.0/8 or ::1: a connection that never leaves this computer.
bool isThisMachine(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || host == QLatin1String("::1"))
        return true;
    const QStringList parts = host.split(u'.');
    if (parts.size() != 4 || parts[0] != QLatin1String("127"))
        return false;
    return std::all_of(parts.cbegin(), parts.cend(), [](const QString &part) {
        bool number = false;
        const int value = part.toInt(&number);
        return number && value >= 0 && value <= 255;
    });
}

// The pin of the key the server at `address` shows, asked without checking
// its certificate and without a login (only the handshake is made).
QString keyShownBy(const QByteArray &address)
{
    const std::unique_ptr<CURL, EasyClose> curl(curl_easy_init());
    if (!curl)
        return {};
    CURL *c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, address.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 0L);
    // Without this option curl keeps no certificate details, and the chain read below would be
    // empty.
    curl_easy_setopt(c, CURLOPT_CERTINFO, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECT_ONLY, 1L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 15L);
    if (curl_easy_perform(c) != CURLE_OK)
        return {};
    // The chain belongs to the curl handle and must not be freed here; the pin is computed before
    // the handle goes.
    curl_certinfo *chain = nullptr;
    if (curl_easy_getinfo(c, CURLINFO_CERTINFO, &chain) != CURLE_OK || !chain || chain->num_of_certs < 1)
        return {};
    // Entry 0 is the server's own certificate, the ones after it its issuers. Its details are
    // "Name:value" lines, and the text after the five characters of "Cert:" is the certificate
    // itself.
    for (const curl_slist *field = chain->certinfo[0]; field; field = field->next) {
        const QByteArray text(field->data);
        if (text.startsWith("Cert:"))
            return publicKeyPinOf(text.mid(5));
    }
    return {};
}

} // namespace

struct DavConnection::Session {
    std::unique_ptr<CURL, EasyClose> curl{curl_easy_init()};
    long scheme = long(CURLAUTH_BASIC | CURLAUTH_DIGEST);
};

DavConnection::DavConnection(QString user, QString password, QString trustedKey)
    : m_user(std::move(user)), m_password(std::move(password)), m_trustedKey(std::move(trustedKey)),
      m_session(std::make_unique<Session>())
{
}

DavConnection::~DavConnection() = default;

QString serverOf(const QUrl &url)
{
    return url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
}

QString passwordProblem(const QUrl &url)
{
    if (url.scheme() == QLatin1String("https") || (url.scheme() == QLatin1String("http") && isThisMachine(url.host())))
        return {};
    // The login is taken out of the address shown, so a password typed into it does not appear in
    // the message.
    return QStringLiteral("%1 is not an encrypted (https) address: the password is sent only over an encrypted "
                          "connection or to this computer")
        .arg(url.toDisplayString(QUrl::RemoveUserInfo));
}

namespace {

// libcurl asks between the pieces of a transfer: a cancel ends it.
int checkCancel(void *cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto *flag = static_cast<const std::atomic<bool> *>(cancel);
    return flag && flag->load() ? 1 : 0;
}

} // namespace

DavReply DavConnection::send(const QByteArray &method, const QUrl &url, const QByteArray &body,
                             const QList<QByteArray> &headers) const
{
    DavReply reply;
    if (cancelled()) {
        reply.failure = QStringLiteral("cancelled");
        return reply;
    }
    if (const QString problem = passwordProblem(url); !problem.isEmpty()) {
        reply.failure = problem;
        return reply;
    }
    if (!m_session->curl) {
        reply.failure = QStringLiteral("the connection could not be set up");
        return reply;
    }
    // The options of the last request go; the open connection and the
    // login's state stay with the handle.
    curl_easy_reset(m_session->curl.get());
    std::unique_ptr<curl_slist, ListFree> list;
    for (const QByteArray &header : headers)
        list.reset(curl_slist_append(list.release(), header.constData()));
    const bool typed = std::any_of(headers.cbegin(), headers.cend(), [](const QByteArray &h) {
        return h.toLower().startsWith("content-type:");
    });
    if (!body.isEmpty() && !typed)
        list.reset(curl_slist_append(list.release(), "Content-Type: application/xml; charset=utf-8"));
    const QByteArray address = url.toEncoded();
    const QByteArray user = m_user.toUtf8();
    const QByteArray password = m_password.toUtf8();
    char error[CURL_ERROR_SIZE] = {};
    CURL *c = m_session->curl.get();
    curl_easy_setopt(c, CURLOPT_URL, address.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method.constData());
    curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    // Both schemes until the server has named its own: then the login goes
    // with the first request (Basic), or with the nonce kept (Digest).
    curl_easy_setopt(c, CURLOPT_HTTPAUTH, m_session->scheme);
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 15L);
    // A server that stops sending is given up after half a minute without
    // a byte; a large answer that keeps coming is never cut short.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(m_stallSeconds));
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, keepBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &reply.body);
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(kLargestAnswer));
    if (m_cancel) {
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, checkCancel);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool> *>(m_cancel));
    }
    if (list)
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, list.get());
    const QByteArray pin = m_trustedKey.toLatin1();
    if (!pin.isEmpty()) {
        // The accepted key stands in for the authorities: the handshake ends
        // before anything is sent when the server shows another.
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 0L);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 0L);
        curl_easy_setopt(c, CURLOPT_PINNEDPUBLICKEY, pin.constData());
    }
    if (!body.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.constData());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, long(body.size()));
    }
    ++m_requests;
    const CURLcode result = curl_easy_perform(c);
    long opened = 0;
    if (curl_easy_getinfo(c, CURLINFO_NUM_CONNECTS, &opened) == CURLE_OK)
        m_connections += int(opened);
    long offered = 0;
    if (curl_easy_getinfo(c, CURLINFO_HTTPAUTH_AVAIL, &offered) == CURLE_OK && offered != 0) {
        ++m_challenges;
        if (m_session->scheme == long(CURLAUTH_BASIC | CURLAUTH_DIGEST))
            m_session->scheme = (offered & CURLAUTH_DIGEST) ? long(CURLAUTH_DIGEST) : long(CURLAUTH_BASIC);
    }
    if (result == CURLE_ABORTED_BY_CALLBACK) {
        reply.failure = QStringLiteral("cancelled");
        return reply;
    }
    if (result == CURLE_OPERATION_TIMEDOUT && reply.body.size() < kLargestAnswer) {
        reply.failure = QStringLiteral("the server stopped answering: nothing came for %1 seconds").arg(m_stallSeconds);
        return reply;
    }
    if (result == CURLE_FILESIZE_EXCEEDED || (result == CURLE_WRITE_ERROR && reply.body.size() >= kLargestAnswer)) {
        reply.failure = QStringLiteral("the server's answer is larger than %1 MB; nothing of it was taken")
                            .arg(kLargestAnswer / (1024 * 1024));
        return reply;
    }
    if (result == CURLE_SSL_PINNEDPUBKEYNOTMATCH) {
        m_keyChanged = true;
        reply.failure = QStringLiteral("the server's certificate has another key than the one accepted for it (%1); "
                                       "nothing was sent. If its administrator gave it a new certificate, remove the "
                                       "server's line from %2 and accept the new key")
                            .arg(fingerprintText(m_trustedKey), QString::fromLatin1(kTrustedServerKeysFile));
        return reply;
    }
    if (result == CURLE_PEER_FAILED_VERIFICATION && pin.isEmpty()) {
        m_untrustedKey = keyShownBy(address);
        reply.failure = QStringLiteral("no certificate authority of this computer vouches for the server's "
                                       "certificate (%1)")
                            .arg(QString::fromUtf8(*error ? error : curl_easy_strerror(result)));
        return reply;
    }
    if (result != CURLE_OK) {
        reply.failure = QString::fromUtf8(*error ? error : curl_easy_strerror(result));
        return reply;
    }
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply.status);
    if (reply.status == 401)
        m_loginRefused = true;
    char *location = nullptr;
    if (curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location) {
        // A login written into the address the server names is never kept
        // or shown; the login goes by its own option.
        reply.location = QUrl(QString::fromUtf8(location)).toString(QUrl::RemoveUserInfo);
    }
    return reply;
}

DavReply DavConnection::sendWithinServer(const QByteArray &method, const QUrl &url, const QByteArray &body,
                                        const QList<QByteArray> &headers, QUrl *reached) const
{
    QUrl at = url;
    DavReply reply = send(method, at, body, headers);
    // At most five redirects are followed, six requests in all; after that the last redirect
    // itself is returned, so a loop between two addresses ends.
    for (int hops = 0; hops < 5 && reply.status >= 300 && reply.status < 400 && !reply.location.isEmpty(); ++hops) {
        QUrl next = at.resolved(QUrl(reply.location));
        next.setUserInfo(QString()); // the login goes by its own option, never in an address kept

        if (next.scheme() != url.scheme() || next.host() != url.host() || next.port() != url.port())
            break; // another server is never asked (nor given the password)
        at = next;
        reply = send(method, at, body, headers);
    }
    // The address of the last request, also when that request failed or its redirect was not
    // followed; relative links in the answer are resolved against it.
    if (reached)
        *reached = at;
    return reply;
}

QString davStatusText(long status)
{
    switch (status) {
    case 401: return QStringLiteral("the server refused the user name or password (401)");
    case 403: return QStringLiteral("the server does not let this user read the book (403)");
    case 404: return QStringLiteral("the server has no address book at this address (404)");
    default: return QStringLiteral("the server answered %1").arg(status);
    }
}

} // namespace envelopia
