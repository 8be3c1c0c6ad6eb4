// Tests, benchmarks, fuzzers and scripts talk only to this computer: no IP
// address literal outside loopback appears in src/, tests/, bench/, fuzz/
// or scripts/. Allowed besides loopback: the unspecified address (a bind
// address) and the documentation ranges, which never route (RFC 5737's
// three IPv4 blocks, 2001:db8::/32).
#include <QDirIterator>
#include <QFile>
#include <QHostAddress>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

bool allowed(const QHostAddress &address)
{
    static const QList<QPair<QHostAddress, int>> documentation = {
        QHostAddress::parseSubnet(QStringLiteral("192.0.2.0/24")),
        QHostAddress::parseSubnet(QStringLiteral("198.51.100.0/24")),
        QHostAddress::parseSubnet(QStringLiteral("203.0.113.0/24")),
        QHostAddress::parseSubnet(QStringLiteral("2001:db8::/32")),
    };
    if (address.isLoopback() || address == QHostAddress::AnyIPv4 || address == QHostAddress::AnyIPv6)
        return true;
    for (const auto &range : documentation)
        if (address.isInSubnet(range))
            return true;
    return false;
}

// The address literals in `text` that lead off this computer.
QStringList offLoopbackAddresses(const QString &text)
{
    // Four numbers of at most three digits, not part of a longer dotted run
    // and not a version after a name ("Writer/" and four numbers).
    static const QRegularExpression ipv4(
        QStringLiteral(R"re((?<![\w.])(?<![\w-]/)(\d{1,3}(?:\.\d{1,3}){3})(?![\w]|\.\d))re"));
    // IPv6 where an address is written: a URL's [host], or a whole string.
    static const QRegularExpression ipv6(
        QStringLiteral(R"re(\[([0-9A-Fa-f:.]*:[0-9A-Fa-f:.]*)\]|"([0-9A-Fa-f.]*:[0-9A-Fa-f.]*:[0-9A-Fa-f:.]*)")re"));
    QStringList found;
    for (auto it = ipv4.globalMatch(text); it.hasNext();) {
        const QString literal = it.next().captured(1);
        const QHostAddress address(literal);
        if (!address.isNull() && !allowed(address))
            found << literal;
    }
    for (auto it = ipv6.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString literal = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
        const QHostAddress address(literal);
        if (address.protocol() == QAbstractSocket::IPv6Protocol && !allowed(address))
            found << literal;
    }
    return found;
}

// An address made of its parts, so that this file holds no literal itself.
QString dotted(std::initializer_list<int> parts)
{
    QStringList numbers;
    for (int part : parts)
        numbers << QString::number(part);
    return numbers.join(u'.');
}

} // namespace

TEST(LoopbackOnly, addressLiteralsOffThisComputerAreFound)
{
    const QString far = dotted({10, 255, 255, 1});
    const QString lan = dotted({192, 168, 1, 20});
    const QString v6 = QStringLiteral("2001:4860:4860::%1").arg(8888);
    const QString v6b = QStringLiteral("2a00:1450:4001:%1::200e").arg(81);
    const struct {
        QString text;
        QStringList found;
    } cases[] = {
        {QStringLiteral("s.host = \"%1:587\"; // routed nowhere").arg(far), {far}},
        {QStringLiteral("{\"http://%1/alice/\", false}").arg(lan), {lan}},
        {QStringLiteral("Unverified Hosts=%1").arg(dotted({172, 16, 0, 9})), {dotted({172, 16, 0, 9})}},
        {QStringLiteral("http://[%1]:53/").arg(v6), {v6}},
        {QStringLiteral("dns = \"%1\";").arg(v6b), {v6b}},
        // This computer, a bind address and the documentation ranges.
        {QStringLiteral("http://127.0.0.1:5232/ and 127.4.5.6 and http://[::1]:8080/ and \"::1\""), {}},
        {QStringLiteral("server.listen(\"0.0.0.0\") or \"::\""), {}},
        {QStringLiteral("http://192.0.2.20/ 198.51.100.7 203.0.113.255 [2001:db8::5]"), {}},
        // Not addresses: versions, longer dotted runs, numbers too large, C++ scopes.
        {QStringLiteral("{\\*\\generator Writer/%1$Linux} v%2 %2.5 %3 std::max(a, b)")
             .arg(dotted({7, 4, 7, 2}), dotted({1, 2, 3, 4}), dotted({300, 1, 2, 3})),
         {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(offLoopbackAddresses(c.text), c.found) << qPrintable(c.text);
}

TEST(LoopbackOnly, noSourceTestScriptOrSeedNamesAnAddressOffThisComputer)
{
    const QString root = QStringLiteral(ENVELOPIA_SOURCE_DIR "../");
    QStringList offending;
    int files = 0;
    for (const char *folder : {"src", "tests", "bench", "fuzz", "scripts"}) {
        QDirIterator it(root + QLatin1String(folder), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray bytes = file.readAll();
            if (bytes.left(8192).contains('\0'))
                continue; // a binary seed holds no literal a program would dial
            ++files;
            for (const QString &literal : offLoopbackAddresses(QString::fromUtf8(bytes)))
                offending << file.fileName().mid(root.size()) + QStringLiteral(": ") + literal;
        }
    }
    EXPECT_GT(files, 100) << "the folders were found under " << qPrintable(root);
    EXPECT_EQ(offending, QStringList()) << "use 127.0.0.1 (a listener of the test's own) or a documentation address";
}
