#pragma once
// A letter to send by e-mail and the server that takes it. The message
// keeps the letter as plain text and HTML and names its attachments by path.
#include <optional>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace envelopia {

// A picture of the letter sent inside the message, shown by the HTML part.
struct InlinePicture {
    QByteArray contentId; // without angle brackets
    QByteArray mimeType;
    QByteArray data;
};

struct MailMessage {
    QString senderName;
    QString senderAddress; // also the envelope sender
    QString recipient;
    QString subject;
    QString plainBody;
    QString htmlBody;
    QStringList attachments; // paths
    QList<InlinePicture> pictures;
};

enum class MailHostType { DynamicDns = 0, IspHost = 1 };

struct MailServerSettings {
    MailHostType hostType = MailHostType::DynamicDns;
    QString host;          // "host" or "host:port"; 587 with STARTTLS unless told, 465 is TLS from the start
    QString username;
    QString password;      // used only over an encrypted connection
    QString dnsServer;     // for the mail exchanger lookup: "address" or "address:port"; empty: the system's
    int directPort = 25;   // the mail exchangers' port (tests use another)
    QString caFile;        // certificates to trust besides the system's (tests only)
    // The relay, without a password, may take the mail without verified
    // encryption: the user allowed it for this host of the local network.
    bool allowUnverified = false;
    int connectSeconds = 15;
    int stallSeconds = 30; // a transfer that moves nothing this long is given up
};

// A recipient as typed: "bob@example.org", "<bob@example.org>",
// "Jürgen Müller <juergen@example.test>" or "\"Müller, Jürgen\"
// <juergen@example.test>".
struct Recipient {
    QString name;    // the display name, unquoted; empty when none
    QString address; // one "@", no blanks, angle brackets or line breaks
};
// Nothing when the text is no single such recipient.
std::optional<Recipient> parseRecipient(const QString &text);
// The domain of an address as the name service looks it up: an
// internationalised name in its ASCII form ("xn--mller-kva.example").
QString asciiDomain(const QString &address);

// The relay host of "host" or "host:port".
QString relayHostName(const QString &host);
// Whether a host is on the local network: a loopback or private address, or
// a name that resolves to one.
bool isLocalNetworkHost(const QString &host);
// The send failed for want of verified encryption: no STARTTLS offered, or a
// certificate no authority vouches for.
bool isUnverifiedEncryptionFailure(int curlCode);

// The mailer identification header's text.
inline constexpr char kMailerIdentification[] = "Envelopia Penwright letter writer";

// What makes a message unsendable, as the log and status show it; empty
// when it can go. Recipient and subject may not carry line breaks (they
// would add headers), the recipient is one address, with a display name or
// without; the sender is given; attachments must be readable files whose
// names hold no line break.
QString mailProblem(const MailMessage &message);

} // namespace envelopia
