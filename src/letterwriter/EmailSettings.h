#pragma once
// The e-mail window's settings in the main program's configuration file
// (section "EMAIL") and its list of recent recipients ("pwrecip.lst" in the
// data folder). The password is never written to a file.
#include "letterwriter/MailMessage.h"

#include <QString>
#include <QStringList>

namespace envelopia {

struct EmailSettings {
    QString senderName;
    QString senderAddress;
    QString hostName;
    MailHostType hostType = MailHostType::DynamicDns;
    QString username;
    // Mail hosts of the local network the user allowed to take mail without
    // verified encryption (no password is ever sent to them).
    QStringList unverifiedHosts;

    static EmailSettings load(const QString &configPath);
    // Throws FileError naming the file.
    void store(const QString &configPath) const;
};

// A password an older program wrote into the file as typed; empty when none.
QString legacyPassword(const QString &configPath);
// Takes that key out of the file (throws FileError).
void forgetLegacyPassword(const QString &configPath);

inline constexpr char kRecipientListFile[] = "pwrecip.lst";
inline constexpr int kRecipientListLength = 20;
// A new list starts with the program's support address.
inline constexpr char kPresetRecipient[] = "support@envelopia.example.org";

QStringList loadRecipients(const QString &path);
// The first twenty entries, written in one go (throws FileError).
void storeRecipients(const QString &path, const QStringList &recipients);

} // namespace envelopia
