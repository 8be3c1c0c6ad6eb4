/*
 * Checks a message before it is sent and answers questions about its addresses and relay host.
 * mailProblem is the gate: it relies on parseRecipient for the recipient and returns the first
 * fault it meets. The relay functions judge whether a host is on the local network and whether a
 * failed send was for want of verified encryption. No state is kept, but the file checks and name
 * lookups ask the system at each call.
 */
#include "letterwriter/MailMessage.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>
#include <QRegularExpression>
#include <QUrl>
#include <curl/curl.h>

namespace envelopia {

std::optional<Recipient> parseRecipient(const QString &text)
{
    static const QRegularExpression lineBreak(QStringLiteral("[\\r\\n]"));
    // Line breaks at either end go with the trimming; one left inside refuses the text.
    const QString typed = text.trimmed();
    if (typed.contains(lineBreak))
        return std::nullopt;
    Recipient r;
    if (typed.endsWith(u'>')) {
        const qsizetype open = typed.lastIndexOf(u'<');
        if (open < 0)
            return std::nullopt;
        r.address = typed.mid(open + 1, typed.size() - open - 2).trimmed();
        QString name = typed.left(open).trimmed();
        if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"')) {
            name = name.mid(1, name.size() - 2);
            name.replace(QStringLiteral("\\\""), QStringLiteral("\"")).replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
        } else if (name.contains(u'"')) {
            // A quote that does not enclose the whole name leaves its extent unclear, so the text
            // is refused.
            return std::nullopt;
        }
        r.name = name;
    } else {
        r.address = typed;
    }
    const QString &a = r.address;
    // Exactly one "@" with something on both sides. This also refuses two recipients typed in a
    // row.
    if (a.contains(u' ') || a.contains(u'<') || a.contains(u'>') || a.contains(u'"') || a.count(u'@') != 1
        || a.startsWith(u'@') || a.endsWith(u'@') || r.name.contains(u'<') || r.name.contains(u'>'))
        return std::nullopt;
    return r;
}

QString asciiDomain(const QString &address)
{
    const QString domain = address.section(u'@', 1);
    const QByteArray ace = QUrl::toAce(domain);
    // toAce gives nothing for a name it cannot convert; the domain is then passed on as typed.
    return ace.isEmpty() ? domain : QString::fromLatin1(ace);
}

QString mailProblem(const MailMessage &message)
{
    const QString recipient = message.recipient.trimmed();
    static const QRegularExpression lineBreak(QStringLiteral("[\\r\\n]"));
    if (recipient.isEmpty())
        return QStringLiteral("No recipient address");
    if (!parseRecipient(recipient))
        return QStringLiteral("The recipient address \"%1\" is not an e-mail address").arg(recipient.simplified());
    if (message.subject.contains(lineBreak))
        return QStringLiteral("The subject may not hold line breaks");
    if (message.senderAddress.trimmed().isEmpty())
        return QStringLiteral("No sender address: set your e-mail address in the mail settings");
    if (message.senderAddress.contains(lineBreak) || message.senderName.contains(lineBreak)
        || message.senderAddress.contains(u'<') || message.senderAddress.contains(u'>'))
        return QStringLiteral("The sender may not hold line breaks or angle brackets");
    // The paths are looked up now, but the files are read later, during the transfer.
    for (const QString &path : message.attachments) {
        const QFileInfo file(path);
        if (!file.exists())
            return QStringLiteral("The attachment %1 is gone").arg(path);
        if (!file.isFile() || !file.isReadable())
            return QStringLiteral("The attachment %1 cannot be read").arg(path);
        if (file.fileName().contains(lineBreak))
            return QStringLiteral("The attachment's name holds a line break: rename %1").arg(path.simplified());
    }
    return {};
}



QString relayHostName(const QString &host)
{
    QString name = host.trimmed();
    if (name.startsWith(u'[')) // "[::1]:25"
        return name.mid(1, name.indexOf(u']') - 1);
    // One colon means a port follows: "relay:25" gives "relay". An IPv6 address without brackets
    // has several and is left whole.
    if (const qsizetype colon = name.lastIndexOf(u':'); colon > 0 && name.count(u':') == 1)
        name = name.left(colon);
    return name;
}

namespace {

bool isLocalAddress(const QHostAddress &address)
{
    if (address.isLoopback() || address.isLinkLocal())
        return true;
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        const quint32 a = address.toIPv4Address();
        // The shifts keep the network part: 10.x.x.x by 8 bits, 172.16 to 172.31 by 12, as 172 *
        // 16 + 1 = 2753 covers second bytes 16 to 31, and 192.168.x.x by 16.
        return (a >> 24) == 10 || (a >> 20) == (172u << 4 | 1) || (a >> 16) == (192u << 8 | 168);
    }
    return address.isUniqueLocalUnicast();
}

} // namespace

bool isLocalNetworkHost(const QString &host)
{
    const QString name = relayHostName(host);
    QHostAddress address;
    if (address.setAddress(name))
        return isLocalAddress(address);
    // This lookup blocks the caller. Each address found must be local, and the test for an empty
    // list is needed because all_of is true for one.
    const QList<QHostAddress> found = QHostInfo::fromName(name).addresses();
    return !found.isEmpty() && std::all_of(found.begin(), found.end(), isLocalAddress);
}

bool isUnverifiedEncryptionFailure(int curlCode)
{
    return curlCode == CURLE_USE_SSL_FAILED || curlCode == CURLE_PEER_FAILED_VERIFICATION
        || curlCode == CURLE_SSL_CACERT_BADFILE;
}

} // namespace envelopia
