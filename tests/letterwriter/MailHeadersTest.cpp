// Header fields as strict receivers read them.
#include "letterwriter/MailHeaders.h"
#include "letterwriter/MailMessage.h"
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
    // Plain ASCII names pass unchanged, a comma or quote forces quoting with backslashes before
    // inner quotes and backslashes, an empty name leaves just the address in angle brackets, and
    // other letters turn the name into a base64 encoded word.
    for (const Case &c : cases)
        EXPECT_EQ(mailbox(c.name, QStringLiteral("ann@example.com")), c.mailbox) << qPrintable(c.name);

    // A long subject of two-, three- and four-byte characters: every word at
    // most 75 characters, and together the whole text again.
    const QString subject = QStringLiteral("Gr\u00fc\u00dfe \u2013 \U0001F600 ").repeated(12);
    // Splitting at spaces is enough because the subject's own spaces are inside the base64. The
    // text is 204 bytes of UTF-8, and a 75-character word has room for 60 base64 characters, or 45
    // bytes, so at least five words are needed.
    const QList<QByteArray> words = encodedWords(subject).split(' ');
    EXPECT_GT(words.size(), 3);
    QByteArray joined;
    for (const QByteArray &word : words) {
        EXPECT_LE(word.size(), 75);
        ASSERT_TRUE(word.startsWith("=?UTF-8?B?") && word.endsWith("?="));
        // Drops the ten characters of "=?UTF-8?B?" in front and the two of "?=" behind.
        const QByteArray decoded = QByteArray::fromBase64(word.mid(10, word.size() - 12));
        // Each word is decoded by itself, since a character split over two words would come out
        // whole again in the joined bytes.
        EXPECT_FALSE(QString::fromUtf8(decoded).contains(QChar::ReplacementCharacter)) << "no character cut in two";
        joined += decoded;
    }
    EXPECT_EQ(QString::fromUtf8(joined), subject);
    EXPECT_EQ(encodedWords(QStringLiteral("Plain")), QByteArray("Plain"));
}

TEST(MailHeaders, DatesZonesIdentifiersLineEndsAndFileNames)
{
    // The offset is given in seconds: 19800 is five and a half hours, written +0530.
    const QDateTime india(QDate(2026, 12, 14), QTime(8, 5, 9), QTimeZone(5 * 3600 + 1800));
    EXPECT_EQ(mailDate(india), QByteArray("Mon, 14 Dec 2026 08:05:09 +0530"));
    const QDateTime newYork(QDate(2026, 7, 4), QTime(23, 0, 0), QTimeZone(-4 * 3600));
    EXPECT_EQ(mailDate(newYork), QByteArray("Sat, 04 Jul 2026 23:00:00 -0400"));
    EXPECT_EQ(mailDate(QDateTime(QDate(2026, 1, 1), QTime(0, 0), QTimeZone(0))), QByteArray("Thu, 01 Jan 2026 00:00:00 +0000"));
    // The part after the @ of the sender's address becomes the right side of the identifier.
    EXPECT_EQ(messageId(QStringLiteral("ann@example.com"), QStringLiteral("1234")), QByteArray("<1234@example.com>"));
    // LF, CR LF, a lone CR and the Unicode line separator each become one CR LF; an existing pair
    // is not doubled.
    EXPECT_EQ(withCrLf(QStringLiteral("a\nb\r\nc\rd\u2028e")), QByteArray("a\r\nb\r\nc\r\nd\r\ne"));
    EXPECT_EQ(attachmentDisposition(QStringLiteral("notes.pdf")),
              QByteArray("Content-Disposition: attachment; filename=\"notes.pdf\""));
    // Outside ASCII the parameter becomes filename*, with the UTF-8 bytes percent-encoded: the
    // umlaut u is C3 BC, a space is 20.
    EXPECT_EQ(attachmentDisposition(QStringLiteral("f\u00fcr M\u00e4rz.pdf")),
              QByteArray("Content-Disposition: attachment; filename*=UTF-8''f%C3%BCr%20M%C3%A4rz.pdf"));
    // The name depends on the machine, so only its form is checked: a dotted host name or an
    // address in square brackets.
    const QString name = greetingName();
    EXPECT_TRUE(name.contains(u'.') || (name.startsWith(u'[') && name.endsWith(u']'))) << qPrintable(name);
}

TEST(MailHeaders, RecipientsWithADisplayNameAreOneAddress)
{
    const struct {
        const char *typed;
        bool valid;
        const char *name, *address;
    } cases[] = {
        {"bob@example.org", true, "", "bob@example.org"},
        {"<bob@example.org>", true, "", "bob@example.org"},
        {"Jürgen Müller <juergen@example.test>", true, "Jürgen Müller", "juergen@example.test"},
        {"\"Müller, Jürgen\" <juergen@example.test>", true, "Müller, Jürgen", "juergen@example.test"},
        {"\"Say \\\"hi\\\"\" <a@b.example>", true, "Say \"hi\"", "a@b.example"},
        {"bob@example.org\nBcc: eve@example.org", false, "", ""},
        {"Bob <bob@example.org", false, "", ""},
        {"bob smith@example.org", false, "", ""},
        {"Bob <a@b@c>", false, "", ""},
        {"Bob \"x <a@b.example>", false, "", ""},
    };
    for (const auto &c : cases) {
        const std::optional<Recipient> r = parseRecipient(QString::fromUtf8(c.typed));
        // Stops the test on a mismatch; the refused cases then skip the comparison, as there is no
        // recipient to read.
        ASSERT_EQ(r.has_value(), c.valid) << c.typed;
        if (!r)
            continue;
        EXPECT_EQ(r->name, QString::fromUtf8(c.name)) << c.typed;
        EXPECT_EQ(r->address, QString::fromUtf8(c.address)) << c.typed;
    }
    // A domain with other letters is given in its Punycode form, an ASCII one as it stands.
    EXPECT_EQ(asciiDomain(QStringLiteral("hans@müller.example")), QStringLiteral("xn--mller-kva.example"));
    EXPECT_EQ(asciiDomain(QStringLiteral("ann@example.org")), QStringLiteral("example.org"));
    // The comma needs no quotes here, because it is hidden inside the encoded word.
    EXPECT_EQ(mailbox(QStringLiteral("Müller, Jürgen"), QStringLiteral("juergen@example.test")),
              QByteArray("=?UTF-8?B?TcO8bGxlciwgSsO8cmdlbg==?= <juergen@example.test>"));
}

TEST(MailHeaders, LongHeadersAreFoldedAtSeventyEightCharacters)
{
    // Splits at LF only, so every line but the last still ends in CR, which the length checks have
    // to allow for.
    const auto lines = [](const QByteArray &folded) { return folded.split('\n'); };
    // A long Cyrillic subject: encoded words, one a line.
    const QString subject = QString::fromUtf8("Очень длинная тема письма о поставке ").repeated(8).left(305);
    const QByteArray line = foldedHeader("Subject: " + encodedWords(subject));
    for (const QByteArray &l : lines(line))
        EXPECT_LE(l.chopped(l.endsWith('\r') ? 1 : 0).size(), 78) << l.constData();
    // The field name and its space take 9 of the 78 characters, so the first word may have at most
    // 69.
    EXPECT_TRUE(line.startsWith("Subject: =?UTF-8?B?")) << "the first word beside the field's name";
    // The subject is 544 bytes; at no more than 45 bytes a word that makes at least 13 words, so
    // eight folds is a low bar.
    EXPECT_GE(line.count("\r\n "), 8);
    EXPECT_EQ(foldedHeader("Subject: short"), QByteArray("Subject: short"));
    // There is no fold after the field's name either, which would leave that name alone on its
    // line.
    EXPECT_EQ(foldedHeader("X-Long: " + QByteArray(90, 'a')), "X-Long: " + QByteArray(90, 'a'))
        << "a word longer than a line is kept whole";

    // A long file name in other letters: numbered pieces, no %XX cut.
    const QString file = QString::fromUtf8("Отчёт о поставках за декабрь две тысячи двадцать шестого года.pdf");
    const QByteArray disposition = attachmentDisposition(file);
    const QList<QByteArray> parts = lines(disposition);
    ASSERT_GE(parts.size(), 3);
    EXPECT_EQ(parts[0], QByteArray("Content-Disposition: attachment;\r"));
    QByteArray joined;
    // Piece numbers start at 0 while the pieces start at the second line, hence i - 1 below.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        QByteArray part = parts[i].trimmed();
        // 79 is the 78 allowed plus the CR left by the split.
        EXPECT_LE(parts[i].size(), 79) << parts[i].constData();
        const QByteArray head = " filename*" + QByteArray::number(i - 1) + "*=";
        ASSERT_TRUE(parts[i].startsWith(head)) << parts[i].constData();
        part = parts[i].mid(head.size());
        // The CR has to go first, because the semicolon between pieces stands before it.
        if (part.endsWith('\r'))
            part.chop(1);
        if (part.endsWith(';'))
            part.chop(1);
        joined += part;
    }
    // Skips the seven characters of UTF-8'', which stand once, at the start of the joined value.
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromPercentEncoding(joined.mid(7))), file);
    EXPECT_TRUE(joined.startsWith("UTF-8''"));
}

} // namespace
} // namespace envelopia::test
