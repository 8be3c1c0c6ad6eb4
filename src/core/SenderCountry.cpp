/*
 * Works out the sending country and lets the user change it. senderCountry tries the stored code,
 * then the locale, then the measuring mode; askSenderCountry starts from that result, turns the
 * answer into a code, and updates the settings in memory before the file is written.
 */
#include "core/SenderCountry.h"

#include "common/AddressFormats.h"
#include "core/AppContext.h"
#include "platform/Dialogs.h"
#include "platform/ReportErrors.h"

namespace envelopia {

QString senderCountry(const AppConfig &config, const QLocale &system)
{
    // The stored code counts only when the format lookup returns an entry with the same code;
    // otherwise the locale decides.
    if (!config.senderCountry.isEmpty() && countryFormat(config.senderCountry).code == config.senderCountry)
        return config.senderCountry;
    // The C locale stands for no real place, so it is passed over like a locale without a
    // territory.
    if (system.territory() != QLocale::AnyTerritory && system.language() != QLocale::C)
        return QLocale::territoryToCode(system.territory());
    return config.flag(ConfigFlag::MetricMode) ? QString() : QStringLiteral("US");
}

bool askSenderCountry(AppContext &context)
{
    const QString now = senderCountry(context.settings);
    const std::optional<QString> answer = context.dialogs.askText(
        QStringLiteral("Your Country"),
        QStringLiteral("Addresses in your own country are printed without a country line, addresses abroad with "
                       "their country's name in capitals.\n\nThe country you send from (a code such as DE or a "
                       "name; leave it empty to take it from the system's language settings):"),
        context.settings.senderCountry.isEmpty() ? QString() : now);
    if (!answer)
        return false;
    const QString code = answer->trimmed().isEmpty() ? QString() : countryCode(*answer);
    // Blank input is a valid answer that clears the choice; text that gives no code is not, and
    // leaves the settings unchanged.
    if (!answer->trimmed().isEmpty() && code.isEmpty()) {
        context.dialogs.inform(QStringLiteral("Your Country"),
                               QStringLiteral("\"%1\" is no country Envelopia knows; the country stays %2.")
                                   .arg(answer->trimmed(), now.isEmpty() ? QStringLiteral("unknown") : now));
        return false;
    }
    context.settings.senderCountry = code;
    reportFileErrors(context.dialogs, [&] { context.config.writeSenderCountry(code); });
    return true;
}

} // namespace envelopia
