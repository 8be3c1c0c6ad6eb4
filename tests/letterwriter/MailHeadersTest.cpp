// Header fields as strict receivers read them.
#include "letterwriter/MailHeaders.h"
#include "support/TempFolder.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace envelopia::test {
namespace {

TEST(MailHeaders, NamesAreQuotedOrEncodedAndWordsStayShort)
{
    struct Case { QString name; QByteArray mailbox; };
    const Case cases[] = {
        {QStringLiteral("Ann Sender"), "Ann Sender <ann@example.com>"},
        {QStringLiteral("Smith, John"), "\"Smith, John\" <ann@example.com>"},
        {QStringLiteral("J. \"Jo\" Doe\\"), "\"J. \\\"Jo\\\" Doe\\\\\" <ann@example.com>"},
        {QString(), "<ann@example.com>"},
        {QStringLiteral("Z\u00f6e"), "=?UTF-8?B?WsO2ZQ==?= <ann@example.com>"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(mailbox(c.name, QStringLiteral("ann@example.com")), c.mailbox) << qPrintable(c.name);

    // A long subject of two-, three- and four-byte characters: every word at
    // most 75 characters, and together the whole text again.
    const QString subject = QStringLiteral("Gr\u00fc\u00dfe \u2013 \U0001F600 ").repeated(12);
    const QList<QByteArray> words = encodedWords(subject).split(' ');
    EXPECT_GT(words.size(), 3);
    QByteArray joined;
    for (const QByteArray &word : words) {
        EXPECT_LE(word.size(), 75);
        ASSERT_TRUE(word.startsWith("=?UTF-8?B?") && word.endsWith("?="));
        const QByteArray decoded = QByteArray::fromBase64(word.mid(10, word.size() - 12));
        EXPECT_FALSE(QString::fromUtf8(decoded).contains(QChar::ReplacementCharacter)) << "no character cut in two";
        joined += decoded;
    }
    EXPECT_EQ(QString::fromUtf8(joined), subject);
    EXPECT_EQ(encodedWords(QStringLiteral("Plain")), QByteArray("Plain"));
}

TEST(MailHeaders, DatesZonesIdentifiersLineEndsAndFileNames)
{
    const QDateTime india(QDate(2026, 12, 14), QTime(8, 5, 9), QTimeZone(5 * 3600 + 1800));
    EXPECT_EQ(mailDate(india), QByteArray("Mon, 14 Dec 2026 08:05:09 +0530"));
    const QDateTime newYork(QDate(2026, 7, 4), QTime(23, 0, 0), QTimeZone(-4 * 3600));
    EXPECT_EQ(mailDate(newYork), QByteArray("Sat, 04 Jul 2026 23:00:00 -0400"));
    EXPECT_EQ(mailDate(QDateTime(QDate(2026, 1, 1), QTime(0, 0), QTimeZone(0))), QByteArray("Thu, 01 Jan 2026 00:00:00 +0000"));
    EXPECT_EQ(messageId(QStringLiteral("ann@example.com"), QStringLiteral("1234")), QByteArray("<1234@example.com>"));
    EXPECT_EQ(withCrLf(QStringLiteral("a\nb\r\nc\rd\u2028e")), QByteArray("a\r\nb\r\nc\r\nd\r\ne"));
    EXPECT_EQ(attachmentDisposition(QStringLiteral("notes.pdf")),
              QByteArray("Content-Disposition: attachment; filename=\"notes.pdf\""));
    EXPECT_EQ(attachmentDisposition(QStringLiteral("f\u00fcr M\u00e4rz.pdf")),
              QByteArray("Content-Disposition: attachment; filename*=UTF-8''f%C3%BCr%20M%C3%A4rz.pdf"));
    const QString name = greetingName();
    EXPECT_TRUE(name.contains(u'.') || (name.startsWith(u'[') && name.endsWith(u']'))) << qPrintable(name);
}

} // namespace
} // namespace envelopia::test
