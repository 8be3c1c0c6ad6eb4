/*
 * Exercises MailSender end to end against test SMTP and DNS servers run for the occasion, and
 * checks both what the sender reports and what the receiving side recorded. A test builds a
 * message with letter() and settings with relay(), passes them to sendAndWait(), and compares the
 * returned Outcome with the server's parsed copy of the message and its login log. The servers
 * must be started before the settings are built, because port, certificate and DNS address come
 * from them. Where a server cannot start, the test is skipped with the reason instead of failing.
 * Two groups need no mail server: messages rejected before connecting, and hosts that stay silent.
 */
#include "letterwriter/MailSender.h"
#include "letterwriter/MailBody.h"
#include "letterwriter/DnsServer.h"
#include "letterwriter/MailExchangers.h"
#include "letterwriter/SmtpServer.h"
#include "support/LoopbackListener.h"

#include <QCryptographicHash>
#include <QImage>
#include <QJsonArray>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace envelopia::test {
namespace {

// The baseline message that tests alter one field at a time. The subject holds an en dash and an
// accented letter, so even the plainest delivery covers header encoding, and the body uses bare LF
// so that the conversion to CR LF can be seen at the receiver.
MailMessage letter(const QString &recipient = QStringLiteral("bob@example.org"))
{
    MailMessage m;
    m.senderName = QStringLiteral("Ann Sender");
    m.senderAddress = QStringLiteral("ann@example.com");
    m.recipient = recipient;
    m.subject = QStringLiteral("The parcel \u2013 caf\u00e9");
    m.plainBody = QStringLiteral("Dear Bob,\nthe parcel left on Monday.\n");
    m.htmlBody = QStringLiteral("<p>Dear Bob,</p><p>the parcel left on <b>Monday</b>.</p>");
    return m;
}

// Settings for the relay route. The server's own certificate is passed as the CA file, since the
// system's store would not vouch for it; tests of certificate handling clear that field
// afterwards. With password false, user name and password stay empty, which the sender takes as no
// login.
MailServerSettings relay(const SmtpServer &server, bool password)
{
    MailServerSettings s;
    s.hostType = MailHostType::IspHost;
    s.host = QStringLiteral("127.0.0.1:%1").arg(server.port);
    s.caFile = server.certificate();
    if (password) {
        s.username = QStringLiteral("ann");
        s.password = QStringLiteral("s3cret");
    }
    s.connectSeconds = 5;
    s.stallSeconds = 10;
    return s;
}

// Sends and waits for the finished event; the processed events' codes.
struct Outcome {
    // Codes and errors are appended by the same handler, so index i in both belongs to the same
    // processed message. A code of 0 means success and a positive one a failure.
    QList<int> codes;
    QStringList errors;
    QStringList log;
    // Counters rather than flags, so that a signal emitted twice for one message fails the
    // comparison with 1.
    int sent = 0;
    int connected = 0;
    int addressValid = 0;
};

// The handlers stay connected to the sender after the return and write to this call's Outcome, so
// a sender goes through here only once: the tests create a fresh MailSender for each call.
Outcome sendAndWait(MailSender &sender, const MailMessage &m, const MailServerSettings &s)
{
    Outcome o;
    QObject::connect(&sender, &MailSender::messageProcessed, [&](int, int code, const QString &text) {
        o.codes << code;
        o.errors << text;
    });
    QObject::connect(&sender, &MailSender::progress, [&](const QString &line) { o.log << line; });
    QObject::connect(&sender, &MailSender::messageSent, [&](int) { ++o.sent; });
    QObject::connect(&sender, &MailSender::connected, [&] { ++o.connected; });
    QObject::connect(&sender, &MailSender::addressValid, [&] { ++o.addressValid; });
    // QSignalSpy::wait() counts only signals that arrive after it has begun, so this relies on
    // send() returning first and finished coming later from the event loop.
    QSignalSpy finished(&sender, &MailSender::finished);
    QString problem;
    // EXPECT rather than ASSERT, because ASSERT macros need a function returning void. If send()
    // refuses the message, the wait can run its full 60 seconds and the Outcome comes back without
    // codes, which is why callers check the size before indexing.
    EXPECT_TRUE(sender.send(m, s, &problem)) << qPrintable(problem);
    EXPECT_TRUE(finished.wait(60000));
    return o;
}

// GoogleTest builds a new fixture object for each test, so each one gets its own server and its
// first delivered message is number 1.
class MailSending : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString why;
        // A skip inside SetUp() also keeps the test body from running, so the bodies can use the
        // server without checking it again.
        if (!server.start(SmtpServer::WithStartTls, &why))
            GTEST_SKIP() << qPrintable(why);
    }
    SmtpServer server;
};

TEST_F(MailSending, ALetterWithAttachmentsGoesThroughTheRelayAfterStartTlsAndLogin)
{
    TempFolder files;
    // 7919 leaves 239 when divided by 256, so the bytes run 0, 239, 222 and so on. As 239 is odd,
    // 256 consecutive positions cover all byte values, including NUL, CR and LF, which a transfer
    // that treated the attachment as text would damage.
    QByteArray binary(70000, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 7919) % 256);
    MailMessage m = letter();
    // The order matters: the checks below expect photo.jpg as attachment 0 and the text file as
    // attachment 1. The second name has a non-ASCII letter and a space, so it must survive
    // encoding in the part's header.
    m.attachments = {files.write(QStringLiteral("photo.jpg"), binary),
                     files.write(QStringLiteral("notes \u00fc.txt"), "plain notes\n")};
    MailSender sender;
    const Outcome o = sendAndWait(sender, m, relay(server, true));
    EXPECT_EQ(o.codes, QList<int>{0});
    EXPECT_EQ(o.sent, 1);
    EXPECT_EQ(o.connected, 1);
    EXPECT_EQ(o.addressValid, 1);
    ASSERT_TRUE(server.hasMessage(1));
    const QJsonObject got = server.message(1);
    EXPECT_EQ(got.value(QStringLiteral("mail_from")).toString(), QStringLiteral("ann@example.com"));
    EXPECT_EQ(got.value(QStringLiteral("rcpt_tos")).toArray().first().toString(), QStringLiteral("bob@example.org"));
    EXPECT_TRUE(got.value(QStringLiteral("tls")).toBool());
    const QJsonObject headers = got.value(QStringLiteral("headers")).toObject();
    EXPECT_EQ(headers.value(QStringLiteral("From")).toString(), QStringLiteral("Ann Sender <ann@example.com>"));
    EXPECT_EQ(headers.value(QStringLiteral("Subject")).toString(), QStringLiteral("The parcel \u2013 caf\u00e9"));
    EXPECT_EQ(headers.value(QStringLiteral("X-Mailer")).toString(), QString::fromLatin1(kMailerIdentification));
    // QString::replace() changes the string in place, so a copy of the body is converted and m
    // keeps its LF line ends.
    EXPECT_EQ(got.value(QStringLiteral("text")).toString(), QString(m.plainBody).replace(u'\n', QStringLiteral("\r\n")))
        << "sent with CR LF line ends";
    EXPECT_TRUE(got.value(QStringLiteral("html")).toString().contains(QStringLiteral("<b>Monday</b>")));
    const QJsonArray attachments = got.value(QStringLiteral("attachments")).toArray();
    ASSERT_EQ(attachments.size(), 2);
    EXPECT_EQ(attachments[0].toObject().value(QStringLiteral("filename")).toString(), QStringLiteral("photo.jpg"));
    EXPECT_EQ(attachments[0].toObject().value(QStringLiteral("type")).toString(), QStringLiteral("image/jpeg"));
    EXPECT_EQ(attachments[0].toObject().value(QStringLiteral("encoding")).toString(), QStringLiteral("base64"));
    // The JSON gives a path here, not the content: the decoded attachment is read from that file
    // and compared with the original bytes.
    QFile first(attachments[0].toObject().value(QStringLiteral("file")).toString());
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), binary) << "byte for byte";
    EXPECT_EQ(attachments[1].toObject().value(QStringLiteral("filename")).toString(), QStringLiteral("notes \u00fc.txt"));
    // LOGIN, after STARTTLS; the log shows no login details.
    EXPECT_EQ(server.authLog(), QStringLiteral("LOGIN tls=True ok=True\n"));
    const QString log = o.log.join(u'\n');
    EXPECT_TRUE(log.contains(QStringLiteral("> STARTTLS")));
    // The LOGIN exchange carries user name and password in base64, so looking for the plain
    // password alone would miss them in the log. The two encoded forms stand for "ann" and
    // "s3cret" and must change along with relay().
    EXPECT_FALSE(log.contains(QStringLiteral("YW5u"))) << "the user name, encoded";
    EXPECT_FALSE(log.contains(QStringLiteral("czNjcmV0"))) << "the password, encoded";
    EXPECT_FALSE(log.contains(QStringLiteral("s3cret")));
}

TEST_F(MailSending, WithoutAPasswordNoLoginIsTried)
{
    MailSender sender;
    const Outcome o = sendAndWait(sender, letter(), relay(server, false));
    EXPECT_EQ(o.codes, QList<int>{0});
    EXPECT_TRUE(server.hasMessage(1));
    // The absence of the login log is the proof that no login was attempted; a successful delivery
    // alone would not show it.
    EXPECT_FALSE(QFile::exists(server.folder.path(QStringLiteral("auth.log"))));
}

TEST_F(MailSending, WrongCredentialsAreReportedAndNothingIsSent)
{
    MailServerSettings s = relay(server, true);
    s.password = QStringLiteral("wrong");
    MailSender sender;
    const Outcome o = sendAndWait(sender, letter(), s);
    ASSERT_EQ(o.codes.size(), 1);
    EXPECT_GT(o.codes[0], 0);
    EXPECT_EQ(o.sent, 0);
    EXPECT_FALSE(server.hasMessage(1));
    // A failed transfer must also release the sender: once finished has been emitted, it no longer
    // counts as sending.
    EXPECT_FALSE(sender.sending());
}

TEST_F(MailSending, AnUnknownCertificateIsRefused)
{
    MailServerSettings s = relay(server, true);
    s.caFile.clear(); // only the system's store: the test server's own certificate is not in it
    MailSender sender;
    const Outcome o = sendAndWait(sender, letter(), s);
    ASSERT_EQ(o.codes.size(), 1);
    EXPECT_GT(o.codes[0], 0);
    EXPECT_FALSE(server.hasMessage(1));
    // The settings do contain a password, so the absent log shows that the transfer stopped at the
    // certificate, before any login.
    EXPECT_FALSE(QFile::exists(server.folder.path(QStringLiteral("auth.log"))));
}

// Uses its own server because the fixture's server offers STARTTLS. Settings with a password and a
// server without encryption must end in an error, with neither a login nor a message at the
// server.
TEST(MailSendingWithoutTls, ThePasswordIsNeverSentOverAPlainConnection)
{
    SmtpServer plain;
    QString why;
    if (!plain.start(SmtpServer::WithoutTls, &why))
        GTEST_SKIP() << qPrintable(why);
    MailSender sender;
    const Outcome o = sendAndWait(sender, letter(), relay(plain, true));
    ASSERT_EQ(o.codes.size(), 1);
    EXPECT_GT(o.codes[0], 0);
    EXPECT_TRUE(o.errors[0].contains(QStringLiteral("offers no encryption"))) << qPrintable(o.errors[0]);
    EXPECT_FALSE(plain.hasMessage(1));
    EXPECT_FALSE(QFile::exists(plain.folder.path(QStringLiteral("auth.log"))));
}

TEST(MailSendingRefused, TheServersOwnWordsSayWhyAMessageWasNotSent)
{
    // One row per refusal: the extra server options, whether the sender logs in, and how the error
    // text must begin.
    struct Case {
        QStringList options;
        bool logIn;
        QString said;
    };
    // The first row expects the quoted reply complete with its closing quotation mark. The second
    // stops right after the code 530, so the rest of the server's wording may vary without
    // breaking the test.
    const Case cases[] = {
        {{QStringLiteral("--refuse"), QStringLiteral("452 mailbox full, try later")}, true,
         QStringLiteral("the server answered \u201C452 mailbox full, try later\u201D")},
        {{QStringLiteral("--require-login")}, false, QStringLiteral("the server asks for a login (\u201C530")},
    };
    for (const Case &c : cases) {
        SmtpServer refusing;
        QString why;
        // The options take effect at start, so each row needs a new server. The false before them
        // is the switch that the dropped connection test sets to true.
        if (!refusing.start(SmtpServer::WithStartTls, &why, false, c.options))
            GTEST_SKIP() << qPrintable(why);
        MailSender sender;
        const Outcome o = sendAndWait(sender, letter(), relay(refusing, c.logIn));
        ASSERT_EQ(o.codes.size(), 1);
        EXPECT_GT(o.codes[0], 0);
        EXPECT_TRUE(o.errors[0].startsWith(c.said)) << qPrintable(o.errors[0]);
        EXPECT_FALSE(refusing.hasMessage(1));
    }
}

TEST(MailSendingDropped, AServerThatDropsTheConnectionMidMessageIsAnError)
{
    SmtpServer dropping;
    QString why;
    if (!dropping.start(SmtpServer::WithStartTls, &why, true))
        GTEST_SKIP() << qPrintable(why);
    MailSender sender;
    const Outcome o = sendAndWait(sender, letter(), relay(dropping, false));
    ASSERT_EQ(o.codes.size(), 1);
    EXPECT_GT(o.codes[0], 0);
    // A connection lost in the middle of the message must not count as sent, even though the
    // transfer had already begun.
    EXPECT_EQ(o.sent, 0);
}

TEST_F(MailSending, AStrictReceiverFindsNoFaultInTheMessage)
{
    TempFolder files;
    MailMessage m = letter();
    // The comma would separate two addresses in a From header, so the name must arrive in
    // quotation marks, as checked below.
    m.senderName = QStringLiteral("Smith, John");
    m.subject = QStringLiteral("Ihre Bestellung vom 13. Dezember – Lieferung nach München, Straße "
                               "des 17. Juni, mit Rückfragen zur Rechnung");
    // Mixes three kinds of line break: LF, the Unicode line separator and a lone CR. All must
    // reach the receiver as CR LF, so the text expected below has four lines.
    m.plainBody = QStringLiteral("Dear Bob,\nthe parcel\u2028left.\rBye\n");
    m.attachments = {files.write(QStringLiteral("Bericht für März.txt"), "notes\n")};
    MailSender sender;
    const Outcome o = sendAndWait(sender, m, relay(server, true));
    ASSERT_EQ(o.codes, QList<int>{0});
    const QJsonObject got = server.message(1);
    EXPECT_TRUE(got.value(QStringLiteral("defects")).toArray().isEmpty())
        << qPrintable(QJsonDocument(got.value(QStringLiteral("defects")).toArray()).toJson());
    EXPECT_FALSE(got.value(QStringLiteral("bare_lf")).toBool()) << "CR LF in every part";
    const QJsonObject headers = got.value(QStringLiteral("headers")).toObject();
    EXPECT_EQ(headers.value(QStringLiteral("From")).toString(), QStringLiteral("\"Smith, John\" <ann@example.com>"));
    EXPECT_EQ(headers.value(QStringLiteral("Subject")).toString(), m.subject);
    EXPECT_TRUE(headers.value(QStringLiteral("Message-ID")).toString().endsWith(QStringLiteral("@example.com>")));
    const QString raw = got.value(QStringLiteral("raw_headers")).toString();
    // The pattern demands a two-digit day and a numeric zone offset. It also starts with the CR LF
    // of the preceding line, so Date may not be the very first header.
    EXPECT_TRUE(raw.contains(QRegularExpression(QStringLiteral("\r\nDate: \\w{3}, \\d{2} \\w{3} \\d{4} \\d{2}:\\d{2}:\\d{2} [+-]\\d{4}\r\n"))))
        << qPrintable(raw);
    const QRegularExpression encodedWord(QStringLiteral("=\\?[^?]+\\?[BbQq]\\?[^?]*\\?="));
    int words = 0;
    // The iterator moves on through match.next() in the body; the loop header only counts. 75
    // characters is the limit that RFC 2047 sets for one encoded word, delimiters included.
    for (auto match = encodedWord.globalMatch(raw); match.hasNext(); ++words)
        EXPECT_LE(match.next().capturedLength(), 75);
    EXPECT_GE(words, 3) << "the long subject in several encoded words";
    EXPECT_EQ(got.value(QStringLiteral("text")).toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
              QStringLiteral("Dear Bob,\nthe parcel\nleft.\nBye\n"));
    const QJsonArray attachments = got.value(QStringLiteral("attachments")).toArray();
    ASSERT_EQ(attachments.size(), 1);
    EXPECT_EQ(attachments[0].toObject().value(QStringLiteral("filename")).toString(),
              QStringLiteral("Bericht für März.txt"));
}

TEST_F(MailSending, ARecipientWithADisplayNameIsWrittenInToAndTheAddressAloneIsTheEnvelope)
{
    MailMessage m = letter();
    // The comma is inside the quotes, so this is one recipient, not two. The envelope must carry
    // only the address between the angle brackets, while the To header keeps the name, umlauts
    // included.
    m.recipient = QString::fromUtf8("\"Müller, Jürgen\" <juergen@example.test>");
    MailSender sender;
    const Outcome o = sendAndWait(sender, m, relay(server, true));
    ASSERT_EQ(o.codes, QList<int>{0});
    const QJsonObject got = server.message(1);
    EXPECT_EQ(got.value(QStringLiteral("rcpt_tos")).toArray().first().toString(), QStringLiteral("juergen@example.test"));
    EXPECT_EQ(got.value(QStringLiteral("headers")).toObject().value(QStringLiteral("To")).toString(),
              QString::fromUtf8("\"Müller, Jürgen\" <juergen@example.test>"));
    EXPECT_TRUE(got.value(QStringLiteral("defects")).toArray().isEmpty());
}

TEST_F(MailSending, ALongCyrillicSubjectAndFileNameTravelOnLinesOfAtMostSeventyEight)
{
    TempFolder files;
    MailMessage m = letter();
    // The phrase has 37 characters, so nine copies make 333 and the cut leaves eight whole copies
    // plus nine characters. The subject therefore ends inside a word, not in a space that header
    // folding might lose.
    m.subject = QString::fromUtf8("Очень длинная тема письма о поставке ").repeated(9).left(305);
    ASSERT_EQ(m.subject.size(), 305);
    const QString name = QString::fromUtf8("Отчёт о поставках за декабрь две тысячи двадцать шестого года.txt");
    m.attachments = {files.write(name, "notes\n")};
    MailSender sender;
    const Outcome o = sendAndWait(sender, m, relay(server, true));
    ASSERT_EQ(o.codes, QList<int>{0});
    const QJsonObject got = server.message(1);
    EXPECT_TRUE(got.value(QStringLiteral("defects")).toArray().isEmpty())
        << qPrintable(QJsonDocument(got.value(QStringLiteral("defects")).toArray()).toJson());
    EXPECT_EQ(got.value(QStringLiteral("headers")).toObject().value(QStringLiteral("Subject")).toString(), m.subject);
    // Every header line the program writes; the multipart type with its
    // boundary is the transfer library's own.
    for (const QString &line : got.value(QStringLiteral("raw_headers")).toString().split(QStringLiteral("\r\n"))) {
        // The one exempted header is recognised by its beginning, so a long Content-Type of any
        // other kind would still fail the limit.
        if (!line.startsWith(QLatin1String("Content-Type: multipart/"))) {
            EXPECT_LE(line.size(), 78) << qPrintable(line);
        }
    }
    const QJsonArray named = got.value(QStringLiteral("filename_lines")).toArray();
    EXPECT_GE(named.size(), 3) << "the name in numbered pieces";
    // These lines are checked separately because the attachment's name stands in the header of its
    // own part, not among the message headers examined above.
    for (const QJsonValue &line : named)
        EXPECT_LE(line.toString().size(), 78) << qPrintable(line.toString());
    const QJsonArray attachments = got.value(QStringLiteral("attachments")).toArray();
    ASSERT_EQ(attachments.size(), 1);
    EXPECT_EQ(attachments[0].toObject().value(QStringLiteral("filename")).toString(), name);
}

TEST_F(MailSending, PicturesOfTheLetterTravelAsRelatedPartsOfTheHtml)
{
    QTextDocument document;
    QImage red(8, 6, QImage::Format_RGB32);
    red.fill(Qt::red);
    // The image is registered under the name that both insertions refer to, which lets
    // setMailBody() find its data and recognise the second use as the same picture.
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("rtf-picture-1")), red);
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("Our logo: "));
    QTextImageFormat image;
    image.setName(QStringLiteral("rtf-picture-1"));
    cursor.insertImage(image);
    cursor.insertText(QStringLiteral(" and again "));
    cursor.insertImage(image);
    MailMessage m = letter();
    setMailBody(m, document, QStringLiteral("example.com"));
    EXPECT_EQ(m.plainBody, QStringLiteral("Our logo: [picture] and again [picture]"));
    ASSERT_EQ(m.pictures.size(), 1) << "one picture, shown twice";
    // The document's internal name means nothing to a mail reader, so the HTML must refer to the
    // picture by content id instead.
    EXPECT_FALSE(m.htmlBody.contains(QStringLiteral("rtf-picture-1")));
    MailSender sender;
    ASSERT_EQ(sendAndWait(sender, m, relay(server, true)).codes, QList<int>{0});
    const QJsonObject got = server.message(1);
    EXPECT_TRUE(got.value(QStringLiteral("defects")).toArray().isEmpty());
    // Both places in the text point at the single part. The cid: link uses the bare content id,
    // whereas the part's header wraps it in angle brackets, hence the different comparison below.
    EXPECT_EQ(got.value(QStringLiteral("html")).toString().count(QStringLiteral("src=\"cid:") + QString::fromUtf8(m.pictures[0].contentId)), 2);
    const QJsonArray related = got.value(QStringLiteral("related")).toArray();
    ASSERT_EQ(related.size(), 1);
    EXPECT_EQ(related[0].toObject().value(QStringLiteral("content_id")).toString(),
              u'<' + QString::fromUtf8(m.pictures[0].contentId) + u'>');
    EXPECT_EQ(related[0].toObject().value(QStringLiteral("type")).toString(), QStringLiteral("image/png"));
}

// send() must return false and fill in the problem text itself, without starting a transfer.
// Comparing the text ensures that a row is rejected for its own reason and not for some other one.
TEST(MailSender, UnsendableMessagesAreRefusedBeforeAnyConnection)
{
    MailSender sender;
    MailServerSettings s;
    s.hostType = MailHostType::IspHost;
    s.host = QStringLiteral("127.0.0.1:9");
    const struct {
        QString recipient;
        QString subject;
        QStringList attachments;
        const char *problem;
        // The default lets the other rows leave this out; only the last row removes the sender
        // address.
        bool noSender = false;
    } cases[] = {
        {QStringLiteral("bob example.org"), {}, {}, "is not an e-mail address"},
        {QStringLiteral("Bob <bob@example.org"), {}, {}, "is not an e-mail address"},
        {QStringLiteral("bob@example.org\r\nBcc: eve@example.org"), {}, {}, "is not an e-mail address"},
        {QStringLiteral("bob.example.org"), {}, {}, "is not an e-mail address"},
        {QStringLiteral("bob@example.org"), QStringLiteral("Hi\r\nBcc: eve@example.org"), {}, "line breaks"},
        {QStringLiteral("bob@example.org"), {}, {QStringLiteral("/no/such/file.pdf")}, "is gone"},
        {QStringLiteral("bob@example.org"), {}, {QStringLiteral("/")}, "cannot be read"},
        {QStringLiteral("bob@example.org"), {}, {}, "No sender address", true},
    };
    for (const auto &c : cases) {
        MailMessage m = letter(c.recipient);
        // The row's values replace the baseline's, so most rows run with an empty subject and no
        // attachments, and neither of these is the reason for the refusal.
        m.subject = c.subject;
        m.attachments = c.attachments;
        if (c.noSender)
            m.senderAddress.clear();
        QString problem;
        EXPECT_FALSE(sender.send(m, s, &problem)) << qPrintable(c.recipient);
        EXPECT_TRUE(problem.contains(QLatin1String(c.problem))) << qPrintable(problem);
    }
    // A file name with a line break would add a header to its part.
    TempFolder files;
    MailMessage named = letter();
    named.attachments = {files.write(QStringLiteral("bad\nname.txt"), "x")};
    QString problem;
    EXPECT_FALSE(sender.send(named, s, &problem));
    EXPECT_TRUE(problem.contains(QStringLiteral("line break"))) << qPrintable(problem);
    // One sender served all the refusals, so this also shows that none of them left it busy.
    EXPECT_FALSE(sender.sending());
}

// A listener on this computer that never says a word: its own socket, not
// a host elsewhere. `accepting`: the connection is made and then nothing
// comes (no greeting); otherwise the queue is full and the connection is
// never made.
class SilentListener {
public:
    // Nothing here ever calls accept(). With accepting true that is enough: the kernel completes
    // the connection into the queue and no greeting follows.
    explicit SilentListener(bool accepting)
    {
        m_fd = listenOnLoopback(0, &m_port);
        if (m_fd < 0 || accepting)
            return;
        const sockaddr_in address = loopbackAddress(m_port);
        // A queue of none takes one connection; these fill it, so the
        // sender's connection attempt is never answered.
        for (int i = 0; i < 2; ++i) {
            // Non-blocking, because the second connect() finds the queue full and would otherwise
            // hang the constructor.
            const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            ::connect(filler, reinterpret_cast<const sockaddr *>(&address), sizeof address);
            // The fillers must stay open as long as the listener, since they are what keeps the
            // queue occupied during the test; the destructor closes them.
            m_fillers << filler;
        }
    }
    ~SilentListener()
    {
        for (int fd : std::as_const(m_fillers))
            ::close(fd);
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
    QList<int> m_fillers;
};

TEST(MailSender, AHostThatDoesNotAnswerGivesUpInSeconds)
{
    for (const bool accepting : {true, false}) {
        SCOPED_TRACE(accepting ? "accepts, then says nothing" : "never accepts");
        SilentListener silent(accepting);
        // Confirms that there is a listening socket before timing anything; with no port the test
        // would measure something other than silence.
        ASSERT_GT(silent.port(), 0);
        MailServerSettings s;
        s.hostType = MailHostType::IspHost;
        s.host = QStringLiteral("127.0.0.1:%1").arg(silent.port());
        // Both limits are short because the two cases stall at different stages, before and after
        // the connection is made.
        s.connectSeconds = 2;
        s.stallSeconds = 2;
        MailSender sender;
        QElapsedTimer took;
        took.start();
        const Outcome o = sendAndWait(sender, letter(), s);
        ASSERT_EQ(o.codes.size(), 1);
        EXPECT_EQ(o.codes[0], 28) << "the transfer's timeout: " << qPrintable(o.errors.join(u' '));
        // The bound of 20 seconds leaves ample room above the two limits of 2 seconds on a slow
        // machine, yet stays well below the 60 seconds that sendAndWait() allows.
        EXPECT_LT(took.elapsed(), 20000);
    }
}

} // namespace
} // namespace envelopia::test

namespace envelopia::test {
namespace {

TEST(MailExchangers, AreFoundThroughTheGivenDnsServerBestFirst)
{
    DnsServer dns;
    QString why;
    // The exchanger with preference 20 is listed before the one with 10. As the lower number is
    // preferred, the expected order below differs from the order given here.
    if (!dns.start({QStringLiteral("--mx-host=example.test,backup.example.test,20"),
                    QStringLiteral("--mx-host=example.test,mail.example.test,10"),
                    QStringLiteral("--host-record=mail.example.test,127.0.0.1"),
                    // A null exchanger: preference 0, the root name.
                    QStringLiteral("--dns-rr=nomail.test,15,000000")},
                   &why))
        GTEST_SKIP() << qPrintable(why);
    const ExchangerLookup none = mailExchangers(QStringLiteral("nomail.test"), dns.address());
    EXPECT_EQ(none.error, QStringLiteral("the domain nomail.test accepts no mail"));
    EXPECT_TRUE(none.hosts.isEmpty());
    const ExchangerLookup found = mailExchangers(QStringLiteral("example.test"), dns.address());
    EXPECT_TRUE(found.error.isEmpty()) << qPrintable(found.error);
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // comma in the list would split the macro's arguments.
    EXPECT_EQ(found.hosts, (QStringList{QStringLiteral("mail.example.test"), QStringLiteral("backup.example.test")}));
    EXPECT_EQ(hostAddress(QStringLiteral("mail.example.test"), dns.address()), QStringLiteral("127.0.0.1"));
    // An unknown domain and an unusable DNS server address must both give an error text, so that
    // an empty host list is not the only sign of failure.
    EXPECT_FALSE(mailExchangers(QStringLiteral("nowhere.test"), dns.address()).error.isEmpty());
    EXPECT_FALSE(mailExchangers(QStringLiteral("example.test"), QStringLiteral("not-an-address")).error.isEmpty());
}

TEST_F(MailSending, DirectDeliveryGoesToTheRecipientDomainsExchangerWithoutLogin)
{
    DnsServer dns;
    QString why;
    if (!dns.start({QStringLiteral("--mx-host=example.test,mail.example.test,10"),
                    QStringLiteral("--host-record=mail.example.test,127.0.0.1")},
                   &why))
        GTEST_SKIP() << qPrintable(why);
    MailServerSettings s;
    s.hostType = MailHostType::DynamicDns;
    s.dnsServer = dns.address();
    // MX records carry no port, so the test server's port has to be given separately.
    s.directPort = server.port;
    s.caFile = server.certificate();
    s.username = QStringLiteral("ann");
    s.password = QStringLiteral("s3cret"); // never used for direct delivery
    MailSender sender;
    const Outcome o = sendAndWait(sender, letter(QStringLiteral("bob@example.test")), s);
    EXPECT_EQ(o.codes, QList<int>{0}) << qPrintable(o.log.join(u'\n'));
    ASSERT_TRUE(server.hasMessage(1));
    EXPECT_TRUE(server.message(1).value(QStringLiteral("tls")).toBool()) << "STARTTLS when offered";
    EXPECT_FALSE(QFile::exists(server.folder.path(QStringLiteral("auth.log"))));

    // Mail servers take each other's self-signed certificates: the
    // encryption is opportunistic, as between mail servers.
    s.caFile.clear();
    MailSender again;
    EXPECT_EQ(sendAndWait(again, letter(QStringLiteral("bob@example.test")), s).codes, QList<int>{0});
    ASSERT_TRUE(server.hasMessage(2));
    EXPECT_TRUE(server.message(2).value(QStringLiteral("tls")).toBool());
}

} // namespace
} // namespace envelopia::test
