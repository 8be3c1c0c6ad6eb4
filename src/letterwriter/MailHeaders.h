#pragma once
// The header fields and text parts of a letter sent by mail, as strict
// receivers want them (RFC 5322, 2045, 2047, 2231): a display name quoted
// or encoded, a date with a numeric zone, a message identifier in the
// sender's domain, encoded words of at most 75 characters, CR LF line ends,
// and non-ASCII file names in the RFC 2231 form.
#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace envelopia {

// Plain ASCII as it is; other text as encoded words ("=?UTF-8?B?...?="),
// each at most 75 characters, a blank between them.
QByteArray encodedWords(const QString &text);
// "John Smith <john@example.org>", "\"Smith, John\" <john@example.org>",
// an encoded name before the address, or "<john@example.org>" alone.
QByteArray mailbox(const QString &name, const QString &address);
// "Mon, 14 Dec 2026 02:30:00 +0530": English names, the zone as a number.
QByteArray mailDate(const QDateTime &when);
// "<unique@domain>" with the domain of the sender's address.
QByteArray messageId(const QString &senderAddress, const QString &unique);
// Every line end CR LF, a lone CR or LF and a Unicode line separator too.
QByteArray withCrLf(const QString &text);
// The attachment's Content-Disposition header line: `filename="..."` for
// an ASCII name, `filename*=UTF-8''...` (percent-encoded) for any other,
// cut into numbered pieces (`filename*0*=`, `filename*1*=` ...) on lines of
// their own when it is long.
QByteArray attachmentDisposition(const QString &fileName);
// A header line folded at the blanks between its words so no line is longer
// than 78 characters; a continuation line starts with a blank (RFC 5322
// 2.2.3). A word longer than a line stays whole.
QByteArray foldedHeader(const QByteArray &line);
// The name the client greets a server with: the machine's fully qualified
// name, or an address literal ("[192.0.2.1]") when it has none.
QString greetingName();

} // namespace envelopia
