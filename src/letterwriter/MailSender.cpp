/*
 * Sends one letter at a time over SMTP with libcurl on a worker thread. send() checks the message,
 * copies it and the settings into a Job and starts run(), which lists the servers and tries them
 * in turn until one takes the letter. The worker reports through post(), which queues its events
 * to the sender's own thread in order. The two threads share the atomic cancel flag: cancel() and
 * the destructor set it, the worker and curl's progress callback read it. The last event clears
 * m_sending and emits finished(), after which send() accepts the next letter.
 */
#include "letterwriter/MailSender.h"

#include "letterwriter/MailExchangers.h"
#include "letterwriter/MailHeaders.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHostInfo>
#include <QLocale>
#include <QMetaObject>
#include <QMimeDatabase>
#include <QPointer>
#include <QUuid>
#include <curl/curl.h>

namespace envelopia {

namespace {

// A refusal in the server's own words, and what to do when it asks for a
// login the settings do not give or refuses the one they give.
QString serverRefusal(const QString &reply)
{
    const QString said = QStringLiteral("\u201C") + reply + QStringLiteral("\u201D");
    if (reply.startsWith(QLatin1String("530")))
        return QStringLiteral("the server asks for a login (%1): enter your user name and password under Configure, "
                              "Authentication").arg(said);
    if (reply.startsWith(QLatin1String("535")))
        return QStringLiteral("the server refused the user name or password (%1)").arg(said);
    return QStringLiteral("the server answered %1").arg(said);
}

// curl's global set-up, once for the program.
void initialiseCurl()
{
    // A static local is initialised once even when several senders are made, and the MailSender
    // constructor runs this before a worker can use curl.
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    Q_UNUSED(done)
}

// The SMTP dialogue as the log shows it: what goes after AUTH (the user
// name and password, however encoded) is never shown.
class Transcript {
public:
    // Turns a line the client sent into its log form and remembers the command, so that a later
    // reply can be matched to it.
    QString out(QString line)
    {
        line = line.trimmed();
        if (m_hiding)
            return QStringLiteral("> (login details hidden)");
        // "AUTH LOGIN" is shown with its method, and what follows is hidden. m_lastCommand is left
        // alone here, so no login data gets into it.
        if (line.startsWith(QStringLiteral("AUTH "), Qt::CaseInsensitive)) {
            m_hiding = true;
            return QStringLiteral("> ") + line.section(u' ', 0, 1) + QStringLiteral(" (login details hidden)");
        }
        m_lastCommand = line.section(u':', 0, 0).toUpper();
        return QStringLiteral("> ") + line;
    }
    QString in(QString line)
    {
        line = line.trimmed();
        // A 3xx reply such as 334 asks for the next part of the login, so hiding goes on. A 2xx,
        // 4xx or 5xx reply ends the login and with it the hiding.
        if (m_hiding && (line.startsWith(u'2') || line.startsWith(u'5') || line.startsWith(u'4')))
            m_hiding = false;
        // The goodbye to QUIT is not what the server said of the message.
        if (m_lastCommand != QLatin1String("QUIT"))
            m_lastReply = line;
        return QStringLiteral("< ") + line;
    }
    const QString &lastCommand() const { return m_lastCommand; }
    const QString &lastReply() const { return m_lastReply; }

private:
    // True from the AUTH command until the reply that ends the login.
    bool m_hiding = false;
    QString m_lastCommand;
    QString m_lastReply;
};

// One server to try and how to treat it. connectionsFor sets logIn only together with requireTls
// and verify, so a password is not offered without verified encryption.
struct Connection {
    QString url;
    bool requireTls;
    bool logIn;
    QByteArray resolve = {}; // "host:port:address" when our own DNS server named the address
    bool verify = true;      // the server's certificate must be vouched for
};

} // namespace

// What one send needs, owned jointly by run() and its thread, so the caller's message and settings
// may change meanwhile. transcript starts afresh for each server, while connected and addressValid
// last for the whole send, so each of their signals is emitted at most once.
struct MailSender::Job {
    MailMessage message;
    MailServerSettings settings;
    std::shared_ptr<std::atomic<bool>> cancel;
    Transcript transcript;
    bool connected = false;
    bool addressValid = false;
};

MailSender::MailSender(QObject *parent) : QObject(parent)
{
    initialiseCurl();
}

MailSender::~MailSender()
{
    // The worker uses this object, so it must end before the object goes; destroying a thread that
    // is still joinable would end the program. The flag makes a transfer under way stop early.
    cancel();
    if (m_worker.joinable())
        m_worker.join();
}

void MailSender::cancel()
{
    // Sets the flag and returns without waiting. A DNS lookup under way runs to its end first, as
    // the flag is read between servers and during a transfer.
    if (m_cancel)
        *m_cancel = true;
}

bool MailSender::send(const MailMessage &message, const MailServerSettings &settings, QString *problem)
{
    QString why = m_sending ? QStringLiteral("A message is being sent") : mailProblem(message);
    if (why.isEmpty() && settings.hostType == MailHostType::IspHost && settings.host.trimmed().isEmpty())
        why = QStringLiteral("No host name");
    if (!why.isEmpty()) {
        if (problem)
            *problem = why;
        return false;
    }
    // The previous worker has posted its last event by now, so this wait is short. It is needed
    // because assigning to a joinable thread would end the program.
    if (m_worker.joinable())
        m_worker.join();
    auto job = std::make_shared<Job>();
    job->message = message;
    job->message.recipient = message.recipient.trimmed();
    job->settings = settings;
    // Each send gets a new flag, so a cancel meant for the last letter cannot stop this one.
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    job->cancel = m_cancel;
    m_sending = true;
    m_worker = std::thread([this, job] { run(job); });
    return true;
}

void MailSender::post(std::function<void()> event)
{
    // Queued even when called on the sender's own thread, so events keep their order. They run
    // when that thread's event loop gets to them.
    QMetaObject::invokeMethod(this, std::move(event), Qt::QueuedConnection);
}

namespace {

// What the debug callback needs, passed through curl's single user pointer. It lives on run()'s
// stack for one server and must outlast the curl handle, which can still report while it is
// closed.
struct CurlContext {
    MailSender::Job *job;
    std::function<void(std::function<void()>)> post;
    MailSender *sender;
};

// Lists the servers to try, best first. An IspHost gives exactly one, the relay; otherwise the
// list holds the exchangers of the recipient's domain. It comes back empty only with *error set.
QList<Connection> connectionsFor(const MailMessage &message, const MailServerSettings &s, QString *error)
{
    // The name the client greets with (EHLO): fully qualified, or the
    // machine's address as a literal.
    const QString localName = greetingName();
    QList<Connection> out;
    if (s.hostType == MailHostType::IspHost) {
        QString host = s.host.trimmed();
        int port = 587;
        if (const qsizetype colon = host.lastIndexOf(u':'); colon > 0 && !host.contains(u']')) {
            port = host.mid(colon + 1).toInt();
            host = host.left(colon);
        }
        const bool implicitTls = port == 465;
        // A password only ever goes over verified encryption; without one, a
        // relay the user allowed may take the mail as it can.
        const bool unverified = s.allowUnverified && s.password.isEmpty();
        Connection relay{QStringLiteral("%1://%2:%3/%4").arg(implicitTls ? "smtps" : "smtp", host).arg(port).arg(localName),
                         !unverified, !s.password.isEmpty()};
        relay.verify = !unverified;
        out.append(relay);
        return out;
    }
    const QString domain = asciiDomain(parseRecipient(message.recipient).value_or(Recipient{}).address);
    const ExchangerLookup lookup = mailExchangers(domain, s.dnsServer);
    if (!lookup.error.isEmpty()) {
        *error = lookup.error;
        return out;
    }
    for (const QString &host : lookup.hosts) {
        // Mail servers deliver to each other with STARTTLS when it is
        // offered, whatever certificate the exchanger shows.
        Connection c{QStringLiteral("smtp://%1:%2/%3").arg(host).arg(s.directPort).arg(localName), false, false};
        c.verify = false;
        // The exchanger's address comes from the same DNS server as its name.
        if (!s.dnsServer.isEmpty()) {
            // When no address is found, resolve stays empty and curl looks the host up through the
            // system.
            const QString address = hostAddress(host, s.dnsServer);
            if (!address.isEmpty())
                c.resolve = QStringLiteral("%1:%2:%3").arg(host).arg(s.directPort).arg(address).toLatin1();
        }
        out.append(c);
    }
    return out;
}

} // namespace

void MailSender::run(std::shared_ptr<Job> job)
{
    const MailMessage &m = job->message;
    const MailServerSettings &s = job->settings;
    QString lookupError;
    // May block on DNS, which is why it runs on the worker and not in send().
    const QList<Connection> connections = connectionsFor(m, s, &lookupError);
    if (connections.isEmpty()) {
        const QString text = lookupError.isEmpty() ? QStringLiteral("no mail server") : lookupError;
        post([this, text] {
            emit progress(text);
            // With no server to try, the failure is reported under index 0. The loop below then
            // does nothing, and finished() still follows.
            emit messageProcessed(0, int(CURLE_COULDNT_RESOLVE_HOST), text);
        });
    }
    for (qsizetype index = 0; index < connections.size(); ++index) {
        // Stops a cancelled send from going on to the next server, since a transfer cut off by the
        // flag ends like any other failure.
        if (*job->cancel)
            break;
        const Connection &c = connections[index];
        job->transcript = Transcript();
        CURL *curl = curl_easy_init();
        if (!curl)
            break;
        post([this, url = c.url] { emit progress(QStringLiteral("Connecting to ") + url.section(u'/', 0, 2)); });

        curl_easy_setopt(curl, CURLOPT_URL, c.url.toUtf8().constData());
        // Curl keeps a pointer to this list, as to the recipients and headers below, so they are
        // freed only after the transfer. Plain string options are copied, so temporaries will do
        // for those.
        curl_slist *resolve = c.resolve.isEmpty() ? nullptr : curl_slist_append(nullptr, c.resolve.constData());
        curl_easy_setopt(curl, CURLOPT_RESOLVE, resolve);
        // CURLUSESSL_ALL fails the transfer when TLS cannot be had; CURLUSESSL_TRY goes on without
        // it.
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(c.requireTls ? CURLUSESSL_ALL : CURLUSESSL_TRY));
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(s.connectSeconds));
        // Less than 1 byte a second for stallSeconds counts as stalled and ends the transfer.
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(s.stallSeconds));
        // Curl may otherwise use signals for its timeouts, which does not work well outside the
        // main thread.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        if (!s.caFile.isEmpty())
            curl_easy_setopt(curl, CURLOPT_CAINFO, s.caFile.toLocal8Bit().constData());
        if (!c.verify) {
            curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 0L);
            curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 0L);
            if (s.hostType == MailHostType::IspHost)
                post([this] { emit progress(QStringLiteral("* without verified encryption, as allowed for this host")); });
        }
        const QByteArray user = s.username.toUtf8();
        const QByteArray password = s.password.toUtf8();
        if (c.logIn) {
            curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
            curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
            curl_easy_setopt(curl, CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
        }
        const QByteArray from = "<" + m.senderAddress.toUtf8() + ">";
        curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
        const Recipient recipient = parseRecipient(m.recipient).value_or(Recipient{});
        // The envelope carries the domain in its ASCII form, while the To header shows the address
        // as typed. send() has already parsed this recipient, so the empty fallback is not
        // reached.
        const QByteArray to = "<" + recipient.address.section(u'@', 0, 0).toUtf8() + "@"
                            + asciiDomain(recipient.address).toUtf8() + ">";
        curl_slist *recipients = curl_slist_append(nullptr, to.constData());
        curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);

        QList<QByteArray> headerLines = {
            "Date: " + mailDate(QDateTime::currentDateTime()),
            "From: " + mailbox(m.senderName, m.senderAddress),
            "To: " + mailbox(recipient.name, recipient.address),
            "Subject: " + encodedWords(m.subject),
            "Message-ID: " + messageId(m.senderAddress, QUuid::createUuid().toString(QUuid::WithoutBraces)),
            QByteArray("X-Mailer: ") + kMailerIdentification,
        };
        curl_slist *headers = nullptr;
        for (const QByteArray &line : headerLines)
            headers = curl_slist_append(headers, foldedHeader(line).constData());
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

        // The body: the letter as plain text and as HTML, then the files.
        curl_mime *mime = curl_mime_init(curl);
        // The parts nest: mime holds alternative and the attachments; alternative holds the plain
        // text, then the HTML or, with pictures, a related part of HTML and pictures. Plain text
        // comes first because receivers show the last alternative they can.
        curl_mime *alternative = curl_mime_init(curl);
        const QByteArray plain = withCrLf(m.plainBody);
        const QByteArray html = withCrLf(m.htmlBody);
        curl_mimepart *part = curl_mime_addpart(alternative);
        curl_mime_data(part, plain.constData(), size_t(plain.size()));
        curl_mime_type(part, "text/plain; charset=UTF-8");
        curl_mime_encoder(part, "quoted-printable");
        if (!html.isEmpty()) {
            // With pictures the HTML and its pictures are one related part.
            curl_mime *related = m.pictures.isEmpty() ? nullptr : curl_mime_init(curl);
            part = curl_mime_addpart(related ? related : alternative);
            curl_mime_data(part, html.constData(), size_t(html.size()));
            curl_mime_type(part, "text/html; charset=UTF-8");
            curl_mime_encoder(part, "quoted-printable");
            for (const InlinePicture &picture : m.pictures) {
                curl_mimepart *image = curl_mime_addpart(related);
                curl_mime_data(image, picture.data.constData(), size_t(picture.data.size()));
                curl_mime_type(image, picture.mimeType.constData());
                curl_mime_encoder(image, "base64");
                const QByteArray id = "Content-ID: <" + picture.contentId + ">";
                curl_slist *imageHeaders = curl_slist_append(nullptr, id.constData());
                imageHeaders = curl_slist_append(imageHeaders, "Content-Disposition: inline");
                // The final 1 hands the header list to the part, which frees it; freeing it here
                // too would be a double free.
                curl_mime_headers(image, imageHeaders, 1);
            }
            if (related) {
                part = curl_mime_addpart(alternative);
                // From here the related tree belongs to its parent, as alternative does below, so
                // one curl_mime_free(mime) releases the whole structure.
                curl_mime_subparts(part, related);
                curl_mime_type(part, "multipart/related");
            }
        }
        part = curl_mime_addpart(mime);
        curl_mime_subparts(part, alternative);
        curl_mime_type(part, "multipart/alternative");
        curl_slist *inline_ = curl_slist_append(nullptr, "Content-Disposition: inline");
        curl_mime_headers(part, inline_, 1);
        QMimeDatabase types;
        QList<QByteArray> kept; // the strings curl points to
        for (const QString &path : m.attachments) {
            part = curl_mime_addpart(mime);
            kept << path.toLocal8Bit() << types.mimeTypeForFile(path).name().toLatin1();
            curl_mime_filedata(part, kept[kept.size() - 2].constData());
            curl_mime_type(part, kept.last().constData());
            // The file's own name, in the RFC 2231 form when it is not ASCII
            // (curl would write its bytes raw).
            curl_mime_filename(part, nullptr);
            curl_mime_headers(part, curl_slist_append(nullptr, attachmentDisposition(QFileInfo(path).fileName()).constData()), 1);
            curl_mime_encoder(part, "base64");
        }
        curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);

        // The dialogue, for the log and the events.
        CurlContext context{job.get(), [this](std::function<void()> e) { post(std::move(e)); }, this};
        curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
        // The debug function is called only while CURLOPT_VERBOSE is on.
        curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &context);
        curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION,
                         +[](CURL *, curl_infotype type, char *data, size_t size, void *user) -> int {
                             auto *ctx = static_cast<CurlContext *>(user);
                             MailSender *sender = ctx->sender;
                             Job &j = *ctx->job;
                             // The data is not zero-terminated, so its size is passed. One call
                             // can hold several lines, hence the split.
                             const QString text = QString::fromUtf8(data, qsizetype(size));
                             for (const QString &line : text.split(u'\n', Qt::SkipEmptyParts)) {
                                 QString shown;
                                 if (type == CURLINFO_HEADER_OUT) {
                                     shown = j.transcript.out(line);
                                 } else if (type == CURLINFO_HEADER_IN) {
                                     shown = j.transcript.in(line);
                                     // After STARTTLS a server answers 220 a second time; the flag
                                     // keeps that from counting as a new connection.
                                     if (!j.connected && line.startsWith(QStringLiteral("220"))) {
                                         j.connected = true;
                                         ctx->post([sender] { emit sender->connected(); });
                                     }
                                     // Codes 250 and 251 both accept the recipient. The last
                                     // command must be RCPT TO, as 250 also answers others such as
                                     // MAIL FROM.
                                     if (!j.addressValid && j.transcript.lastCommand().startsWith(QStringLiteral("RCPT TO"))
                                         && line.startsWith(QStringLiteral("25"))) {
                                         j.addressValid = true;
                                         ctx->post([sender] { emit sender->addressValid(); });
                                     }
                                 } else if (type == CURLINFO_TEXT) {
                                     shown = QStringLiteral("* ") + line.trimmed();
                                 } else {
                                     continue; // the message itself is not logged
                                 }
                                 // The text is captured by value, because curl's buffer is gone by
                                 // the time the event runs.
                                 ctx->post([sender, shown] { emit sender->progress(shown); });
                             }
                             return 0;
                         });
        // Curl calls the progress function only when this is 0. A return of 1 from it ends the
        // transfer with CURLE_ABORTED_BY_CALLBACK.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, job->cancel.get());
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION,
                         +[](void *cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t) -> int {
                             return static_cast<std::atomic<bool> *>(cancel)->load() ? 1 : 0;
                         });
        char errorBuffer[CURL_ERROR_SIZE] = {};
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);

        // Blocks until the letter is taken, refused, timed out or cancelled; the callbacks above
        // run inside this call, on this thread.
        const CURLcode result = curl_easy_perform(curl);
        QString errorText;
        if (result != CURLE_OK) {
            errorText = QString::fromUtf8(errorBuffer[0] ? errorBuffer : curl_easy_strerror(result));
            if (result == CURLE_USE_SSL_FAILED)
                errorText = QStringLiteral("the server offers no encryption (STARTTLS); the message was not sent");
            else if (result == CURLE_ABORTED_BY_CALLBACK)
                errorText = QStringLiteral("sending was cancelled; the message was not sent");
            else if (const QString reply = job->transcript.lastReply().trimmed();
                     !reply.isEmpty() && !reply.startsWith(u'2') && !reply.startsWith(u'3'))
                errorText = serverRefusal(reply);
        }
        curl_mime_free(mime);
        curl_slist_free_all(headers);
        curl_slist_free_all(recipients); // the part's own header list went with the parts
        curl_slist_free_all(resolve);
        curl_easy_cleanup(curl);

        const int code = int(result);
        // Values are captured by copy because the loop may be at the next server when this runs.
        // index tells which server the result belongs to.
        post([this, index, code, errorText] {
            if (code == 0)
                emit messageSent(0);
            else
                emit progress(QStringLiteral("Error: ") + errorText);
            emit messageProcessed(int(index), code, errorText);
        });
        if (result == CURLE_OK)
            break;
    }
    post([this] {
        // Queued after the other events, so listeners get finished() last, and m_sending is
        // already false if they call send() from there.
        m_sending = false;
        emit finished();
    });
}

} // namespace envelopia
