/*
 * Changes the feed method and its adjustments in the settings in memory, then writes them to the
 * configuration file. Selecting a feed also clears both adjustments through the same setters.
 */
#include "printsetup/FeedSettings.h"

#include "core/ConfigFile.h"
#include "platform/Dialogs.h"
#include "printsetup/FeedMethods.h"

namespace envelopia {

void FeedSettings::selectFeedMethod(int feed)
{
    m_settings.envelopeFeed = quint8(feed);
    // Has to be asked before the reset below, which clears both values.
    if (rotate180() || shiftEnvelope() != 0) {
        m_dialogs.inform(QStringLiteral("New Envelope Feed"),
                         QStringLiteral("A new Envelope Feed has been selected\r\nFeed adjustments have been reset "
                                        "to defaults."));
    }
    resetAdjustments();
    m_config.writeEnvelopeFeed(feed);
}

void FeedSettings::setRotate180(bool on)
{
    m_settings.setFlag(ConfigFlag::Rotate180Degrees, on);
    m_config.writeFlag(ConfigFlag::Rotate180Degrees, on);
}

void FeedSettings::setShiftEnvelope(int shift)
{
    m_settings.shiftEnvelope = quint8(shift > 252 ? 0 : shift);
    m_config.writeShiftEnvelope(shift);
}

void FeedSettings::takeCodeAbove11As10()
{
    // Codes up to 11 are left alone and cause no write.
    if (feed() <= kPrinterSettingsFeed)
        return;
    m_settings.envelopeFeed = quint8(normalizedFeed(feed()));
    // feed() now reads the replaced value, so a stored 12 is written as 10. The adjustments are
    // kept.
    m_config.writeEnvelopeFeed(feed());
}

void FeedSettings::resetAdjustments()
{
    setRotate180(false);
    setShiftEnvelope(0);
}

} // namespace envelopia
