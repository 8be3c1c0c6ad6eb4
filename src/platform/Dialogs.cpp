/*
 * Prepares message texts and builds the common messages and questions as requests, which all reach
 * the user through the virtual show().
 */
#include "platform/Dialogs.h"

namespace envelopia {

QString plainBoxText(const QString &heading, const QString &text)
{
    return heading + QStringLiteral("\n\n") + text;
}

QString normalizeLineBreaks(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    // Lone returns come last: replaced earlier, the one in "\r\n" would turn a single break into
    // two.
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

void Dialogs::inform(const QString &heading, const QString &text)
{
    show({heading, text, DialogIcon::Information, DialogButtons::Ok});
}

bool Dialogs::confirm(const QString &heading, const QString &text, DialogButtons buttons)
{
    return isAgreement(show({heading, text, DialogIcon::Question, buttons}));
}

bool Dialogs::confirmOverwrite(const QString &text)
{
    return confirm(QStringLiteral("File exists"), text, DialogButtons::YesCancel);
}

} // namespace envelopia
