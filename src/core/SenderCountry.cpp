#include "core/SenderCountry.h"

#include "common/AddressFormats.h"

namespace envelopia {

QString senderCountry(const AppConfig &config, const QLocale &system)
{
    if (!config.senderCountry.isEmpty() && countryFormat(config.senderCountry).code == config.senderCountry)
        return config.senderCountry;
    if (system.territory() != QLocale::AnyTerritory && system.language() != QLocale::C)
        return QLocale::territoryToCode(system.territory());
    return config.flag(ConfigFlag::MetricMode) ? QString() : QStringLiteral("US");
}

} // namespace envelopia
