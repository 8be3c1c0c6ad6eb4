/*
 * Turns a server certificate into a pin of its public key and keeps one accepted pin per server in
 * a text file. PEM is undone to DER, the DER is walked element by element to the public-key
 * information, and the SHA-256 of that part becomes the pin. The reading and the writing of the
 * file build the same line start, the server and a blank, so a change of the line format must be
 * made in both.
 */
#include "exchange/ServerKey.h"

#include "exchange/DavConnection.h"

#include "common/AtomicFile.h"
#include "common/RegularFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <optional>

namespace envelopia {
namespace {

// One DER element: where its content starts and how long it is.
struct Element {
    unsigned char tag = 0;
    qsizetype start = 0;   // of the element's first byte
    qsizetype content = 0; // of its content
    qsizetype length = 0;  // of its content
    qsizetype end() const { return content + length; }
};

// Reads the header at `at` and gives nothing when header or content would pass `limit`. Callers
// pass the end of the enclosing element, so a child cannot reach beyond its parent.
std::optional<Element> elementAt(const QByteArray &der, qsizetype at, qsizetype limit)
{
    if (at + 2 > limit)
        return std::nullopt;
    Element e;
    e.tag = static_cast<unsigned char>(der[at]);
    e.start = at;
    qsizetype p = at + 1;
    const auto first = static_cast<unsigned char>(der[p++]);
    if (first < 0x80) {
        e.length = first;
    } else {
        // Long form: the low seven bits count the length bytes that follow, highest first, so 82
        // 01 0A gives 266. A count of 0 is the indefinite length, which DER does not have; more
        // than four bytes are refused.
        const int bytes = first & 0x7f;
        if (bytes == 0 || bytes > 4 || p + bytes > limit)
            return std::nullopt;
        for (int i = 0; i < bytes; ++i)
            e.length = (e.length << 8) | static_cast<unsigned char>(der[p++]);
    }
    e.content = p;
    if (e.end() > limit)
        return std::nullopt;
    return e;
}

constexpr unsigned char kSequence = 0x30;
constexpr unsigned char kExplicitVersion = 0xa0;

// The certificate's subjectPublicKeyInfo, whole (RFC 5280, 4.1): the
// seventh element of the to-be-signed part, counting the optional version.
QByteArray publicKeyInfoOf(const QByteArray &der)
{
    const std::optional<Element> certificate = elementAt(der, 0, der.size());
    if (!certificate || certificate->tag != kSequence)
        return {};
    const std::optional<Element> signedPart = elementAt(der, certificate->content, certificate->end());
    if (!signedPart || signedPart->tag != kSequence)
        return {};
    // The version is left out of version 1 certificates. Stepping over it only when it is there
    // keeps the five skips below right for both forms.
    std::optional<Element> e = elementAt(der, signedPart->content, signedPart->end());
    if (e && e->tag == kExplicitVersion)
        e = elementAt(der, e->end(), signedPart->end());
    // serial number, signature algorithm, issuer, validity, subject
    for (int skip = 0; skip < 5 && e; ++skip)
        e = elementAt(der, e->end(), signedPart->end());
    if (!e || e->tag != kSequence)
        return {};
    // Cut from `start`, not `content`: the pin is the hash of the element with its tag and length
    // bytes.
    return der.mid(e->start, e->end() - e->start);
}

// Bytes without a PEM beginning are taken for DER as they are. A beginning without its end gives
// nothing, and so no pin.
QByteArray derOf(const QByteArray &certificate)
{
    const QByteArray begin = "-----BEGIN CERTIFICATE-----";
    const qsizetype from = certificate.indexOf(begin);
    if (from < 0)
        return certificate;
    const qsizetype to = certificate.indexOf("-----END CERTIFICATE-----", from);
    if (to < 0)
        return {};
    return QByteArray::fromBase64(certificate.mid(from + begin.size(), to - from - begin.size()).simplified());
}

} // namespace

QString publicKeyPinOf(const QByteArray &certificate)
{
    const QByteArray info = publicKeyInfoOf(derOf(certificate));
    if (info.isEmpty())
        return {};
    return QStringLiteral("sha256//") +
           QString::fromLatin1(QCryptographicHash::hash(info, QCryptographicHash::Sha256).toBase64());
}

QString fingerprintText(const QString &pin)
{
    // The 8 characters left out are "sha256//".
    const QByteArray hash = QByteArray::fromBase64(pin.mid(8).toLatin1());
    return QString::fromLatin1(hash.toHex(':').toUpper());
}

QString trustedServerKey(const QString &file, const QUrl &server)
{
    // The blank ends the server's part, so port 44 does not match a line for port 443.
    const QString wanted = serverOf(server) + u' ';
    for (const QString &line : QString::fromUtf8(readRegularFile(file, 1 << 20).value_or(QByteArray())).split(u'\n')) {
        if (line.startsWith(wanted))
            return line.mid(wanted.size()).trimmed();
    }
    return {};
}

bool keepTrustedServerKey(const QString &file, const QUrl &server, const QString &pin, QString *error)
{
    const QString wanted = serverOf(server) + u' ';
    QStringList lines;
    const QByteArray kept = readRegularFile(file, 1 << 20).value_or(QByteArray());
    for (const QString &line : QString::fromUtf8(kept).split(u'\n', Qt::SkipEmptyParts)) {
        if (!line.startsWith(wanted))
            lines << line;
    }
    // The server's earlier line was left out above, so a new key replaces the old one.
    lines << wanted + pin;
    QDir().mkpath(QFileInfo(file).absolutePath());
    const AtomicWrite written = writeFileAtomically(file, (lines.join(u'\n') + u'\n').toUtf8());
    if (!written && error)
        *error = written.error;
    return bool(written);
}

} // namespace envelopia
