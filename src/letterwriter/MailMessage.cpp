#include "letterwriter/MailMessage.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace envelopia {

QString mailProblem(const MailMessage &message)
{
    const QString recipient = message.recipient.trimmed();
    static const QRegularExpression lineBreak(QStringLiteral("[\\r\\n]"));
    if (recipient.isEmpty())
        return QStringLiteral("No recipient address");
    if (recipient.contains(lineBreak) || recipient.contains(u' ') || recipient.contains(u'<')
        || recipient.contains(u'>') || recipient.count(u'@') != 1 || recipient.startsWith(u'@')
        || recipient.endsWith(u'@'))
        return QStringLiteral("The recipient address \"%1\" is not an e-mail address").arg(recipient.simplified());
    if (message.subject.contains(lineBreak))
        return QStringLiteral("The subject may not hold line breaks");
    if (message.senderAddress.trimmed().isEmpty())
        return QStringLiteral("No sender address: set your e-mail address in the mail settings");
    if (message.senderAddress.contains(lineBreak) || message.senderName.contains(lineBreak)
        || message.senderAddress.contains(u'<') || message.senderAddress.contains(u'>'))
        return QStringLiteral("The sender may not hold line breaks or angle brackets");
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



} // namespace envelopia
