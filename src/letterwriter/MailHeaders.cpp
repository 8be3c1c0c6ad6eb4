/*
 * Builds header values and text in the form mail needs, working on its arguments alone except for
 * greetingName, which asks the machine for its name and addresses. The text functions first test
 * for plain ASCII and encode only what fails. Folding is a separate last step: encodedWords and
 * mailbox return one long line, which the caller passes through foldedHeader, while
 * attachmentDisposition folds its own.
 */
#include "letterwriter/MailHeaders.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QLocale>
#include <QNetworkInterface>

namespace envelopia {
namespace {

// Control characters fail the test too, so a tab or line break in a subject ends up inside an
// encoded word. Empty text passes.
bool isPlainAscii(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
}

// Characters a display name may hold without quotes: RFC 5322 atext and
// the blanks between words.
bool isAtextOrBlank(QChar c)
{
    static const QString specials = QStringLiteral("()<>[]:;@\\,.\"");
    return c.unicode() >= 0x20 && c.unicode() < 0x7F && !specials.contains(c);
}

} // namespace

QByteArray encodedWords(const QString &text)
{
    if (isPlainAscii(text))
        return text.toLatin1();
    // "=?UTF-8?B?" + 56 base64 characters + "?=" is 68: 42 bytes a word,
    // never cutting a character in two, so "Subject: " and a word fit a
    // line of 78.
    constexpr qsizetype kBytesPerWord = 42;
    QList<QByteArray> words;
    QByteArray chunk;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is taken as one character of two units, since half a pair has no UTF-8
        // form. The line after skips the second unit.
        qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray character = text.mid(i, length).toUtf8();
        i += length - 1;
        if (chunk.size() + character.size() > kBytesPerWord) {
            words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
            chunk.clear();
        }
        chunk += character;
    }
    if (!chunk.isEmpty())
        words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
    return words.join(' ');
}

QByteArray mailbox(const QString &name, const QString &address)
{
    const QByteArray angle = "<" + address.toUtf8() + ">";
    const QString display = name.simplified();
    if (display.isEmpty())
        return angle;
    if (!isPlainAscii(display))
        return encodedWords(display) + ' ' + angle;
    // "John Smith" passes as it is; "Smith, John" and "J. Smith" are quoted for the comma and the
    // dot.
    if (std::all_of(display.begin(), display.end(), isAtextOrBlank))
        return display.toLatin1() + ' ' + angle;
    QString quoted = display;
    // Backslashes are doubled first; the other way round, those just put before the quotes would
    // be doubled as well.
    quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return '"' + quoted.toLatin1() + "\" " + angle;
}

QByteArray mailDate(const QDateTime &when)
{
    // Sign and size are handled apart so the division works on a positive number: -210 minutes
    // gives "-", 210 / 60 = 3 and 210 % 60 = 30, so "-0330".
    const int offset = when.offsetFromUtc() / 60;
    const int minutes = std::abs(offset);
    return QLocale::c().toString(when, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")).toLatin1()
        + (offset < 0 ? '-' : '+') + QByteArray::number(minutes / 60).rightJustified(2, '0')
        + QByteArray::number(minutes % 60).rightJustified(2, '0');
}

QByteArray messageId(const QString &senderAddress, const QString &unique)
{
    QString domain = senderAddress.section(u'@', 1).trimmed();
    if (domain.isEmpty())
        domain = greetingName();
    return "<" + unique.toLatin1() + "@" + domain.toUtf8() + ">";
}

QByteArray withCrLf(const QString &text)
{
    QString out = text;
    // All line ends become a single LF before CR LF is written, otherwise an existing CR LF would
    // turn into CR CR LF.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    out.replace(QChar::LineSeparator, u'\n').replace(QChar::ParagraphSeparator, u'\n');
    out.replace(u'\n', QStringLiteral("\r\n"));
    return out.toUtf8();
}

QByteArray attachmentDisposition(const QString &fileName)
{
    if (isPlainAscii(fileName) && !fileName.contains(u'"') && !fileName.contains(u'\\'))
        return foldedHeader("Content-Disposition: attachment; filename=\"" + fileName.toLatin1() + "\"");
    const QByteArray encoded = "UTF-8''" + fileName.toUtf8().toPercentEncoding();
    constexpr qsizetype kPiece = 60; // " filename*12*=" and the ";" keep a line under 78
    if (encoded.size() <= kPiece)
        return "Content-Disposition: attachment; filename*=" + encoded;
    // Numbered pieces, never cutting a %XX in two (RFC 2231 3 and 4).
    QByteArray out = "Content-Disposition: attachment";
    qsizetype at = 0;
    for (int n = 0; at < encoded.size(); ++n) {
        // 25 two-byte letters encode to 7 + 150 = 157 characters. The first cut at 60 falls just
        // after a % and one digit, so it moves back to 58; the next, at 118, falls between
        // characters; the last piece holds 39.
        qsizetype end = std::min(at + kPiece, encoded.size());
        if (end < encoded.size()) {
            if (encoded[end - 1] == '%')
                end -= 1;
            else if (end >= 2 && encoded[end - 2] == '%')
                end -= 2;
        }
        out += ";\r\n filename*" + QByteArray::number(n) + "*=" + encoded.mid(at, end - at);
        at = end;
    }
    return out;
}

QByteArray foldedHeader(const QByteArray &line)
{
    constexpr qsizetype kLine = 78;
    if (line.size() <= kLine)
        return line;
    QByteArray out;
    QByteArray current;
    bool nameOnly = true; // the field's name stays with the first word of its value
    // With "Subject:" and two encoded words of 68, the first makes a line of 9 + 68 = 77. The
    // second no longer fits, so it starts a new line of 69 with its blank.
    for (const QByteArray &word : line.split(' ')) {
        if (current.isEmpty()) {
            current = word;
        } else if (!std::exchange(nameOnly, false) && current.size() + 1 + word.size() > kLine
                   && 1 + word.size() <= kLine) {
            out += current + "\r\n";
            current = ' ' + word;
        } else {
            current += ' ' + word;
        }
    }
    return out + current;
}

QString greetingName()
{
    QString name = QHostInfo::localHostName();
    // Host "pc" in the domain "home.example" becomes "pc.home.example"; a name that already has a
    // dot is kept.
    if (!name.contains(u'.') && !QHostInfo::localDomainName().isEmpty())
        name += u'.' + QHostInfo::localDomainName();
    if (name.contains(u'.'))
        return name;
    // No domain of its own: the machine's address, as a literal.
    for (const QHostAddress &address : QNetworkInterface::allAddresses()) {
        if (!address.isLoopback() && address.protocol() == QAbstractSocket::IPv4Protocol)
            return u'[' + address.toString() + u']';
    }
    return QStringLiteral("[127.0.0.1]");
}

} // namespace envelopia
