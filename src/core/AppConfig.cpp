/*
 * Builds the first-run preferences, which ConfigFile::read later overlays with the stored ones.
 */
#include "core/AppConfig.h"

namespace envelopia {

AppConfig AppConfig::defaults(const QString &dataFolder)
{
    AppConfig config;
    config.openBookDir = dataFolder;
    config.addressFileName = dataFolder + QString::fromLatin1(kDefaultAddressBook);
    config.logoEditProgName = QString::fromLatin1(kDefaultLogoEditor);
    // Flags not listed stay off through the array's zero initialisation: Rotate180Degrees,
    // MetricMode and CenterJustifyAddress. A new flag that should start on must be added here.
    for (ConfigFlag f : {ConfigFlag::WarnForTextOverflow, ConfigFlag::ShowHints,
                         ConfigFlag::ConfirmEnvelopePrint, ConfigFlag::ShiftReturnAddressForLogo,
                         ConfigFlag::ShowLogoInfo, ConfigFlag::HumanReadableBarcode,
                         ConfigFlag::UseDeliveryPointInBarcode,
                         ConfigFlag::UseSmallBarcodesOnLabels})
        config.setFlag(f, true);
    return config;
}

} // namespace envelopia
