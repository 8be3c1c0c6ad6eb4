/*
 * Reads and writes the mail window's settings as keys of one profile section, and the recent
 * recipients as a plain text file with one entry per line. load and store use the same key names,
 * so a key renamed in one must be renamed in the other. The old password key is handled apart from
 * both: one function reads it, another removes it, and store does not write it.
 */
#include "letterwriter/EmailSettings.h"

#include "common/RegularFile.h"

#include "common/AtomicFile.h"
#include "platform/ProfileFile.h"

#include <QFile>

namespace envelopia {

namespace {
const QString kSection = QStringLiteral("EMAIL");
} // namespace

EmailSettings EmailSettings::load(const QString &configPath)
{
    const ProfileData p = ProfileData::load(configPath);
    EmailSettings s;
    s.senderName = readProfileText(p, kSection, QStringLiteral("Sender Name"), s.senderName);
    s.senderAddress = readProfileText(p, kSection, QStringLiteral("Sender Email"), s.senderAddress);
    s.hostName = readProfileText(p, kSection, QStringLiteral("Host Name"), s.hostName);
    // A missing key counts as 0; a stored value other than 1 also gives DynamicDns.
    s.hostType = readProfileInt(p, kSection, QStringLiteral("Host Type"), 0) == 1 ? MailHostType::IspHost
                                                                                : MailHostType::DynamicDns;
    s.username = readProfileText(p, kSection, QStringLiteral("Username"), s.username);
    // Empty parts are skipped, so an empty value gives an empty list, and "a;;b" gives two hosts.
    s.unverifiedHosts = readProfileText(p, kSection, QStringLiteral("Unverified Hosts"), QString())
                            .split(u';', Qt::SkipEmptyParts);
    return s;
}

void EmailSettings::store(const QString &configPath) const
{
    writeProfile(configPath, {{kSection, QStringLiteral("Sender Name"), senderName},
                              {kSection, QStringLiteral("Sender Email"), senderAddress},
                              {kSection, QStringLiteral("Host Name"), hostName},
                              {kSection, QStringLiteral("Host Type"), QString::number(int(hostType))},
                              {kSection, QStringLiteral("Username"), username},
                              {kSection, QStringLiteral("Unverified Hosts"), unverifiedHosts.join(u';')}});
}

QString legacyPassword(const QString &configPath)
{
    return ProfileData::load(configPath).value(kSection, QStringLiteral("Password")).value_or(QString());
}

void forgetLegacyPassword(const QString &configPath)
{
    removeProfileKey(configPath, kSection, QStringLiteral("Password"));
}

QStringList loadRecipients(const QString &path)
{
    const auto bytes = readRegularFile(path, kLargestDataFile);
    // The preset stands in only when no bytes come back; a file that was read but holds no entries
    // gives an empty list.
    if (!bytes)
        return {QString::fromLatin1(kPresetRecipient)};
    QStringList out;
    for (const QByteArray &line : bytes->split('\n')) {
        // Trimming also takes off the "\r" that storeRecipients puts before each "\n".
        const QString entry = QString::fromUtf8(line).trimmed();
        if (!entry.isEmpty())
            out << entry;
    }
    return out;
}

void storeRecipients(const QString &path, const QStringList &recipients)
{
    QByteArray bytes;
    for (const QString &r : recipients.mid(0, kRecipientListLength))
        bytes += r.toUtf8() + "\r\n";
    writeFileOrThrow(path, bytes);
}

} // namespace envelopia
