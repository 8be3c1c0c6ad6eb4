#pragma once
// The feed method and its two adjustments as the user changes them: held in
// the program's settings and stored at once in the configuration file.
#include "core/AppConfig.h"

namespace envelopia {

class ConfigFile;
class Dialogs;

class FeedSettings {
public:
    FeedSettings(AppConfig &settings, const ConfigFile &config, Dialogs &dialogs)
        : m_settings(settings), m_config(config), m_dialogs(dialogs) {}

    int feed() const { return m_settings.envelopeFeed; }
    bool rotate180() const { return m_settings.flag(ConfigFlag::Rotate180Degrees); }
    int shiftEnvelope() const { return m_settings.shiftEnvelope; }

    // A new feed method resets both adjustments, telling the user when one
    // of them was set. Choosing the method already chosen does the same.
    // Throws FileError when the configuration cannot be written.
    void selectFeedMethod(int feed);
    void setRotate180(bool on);
    // 0 no shift, 1 shift right, 2 shift left.
    void setShiftEnvelope(int shift);
    void resetAdjustments();
    // The feed window takes a stored code above 11 as 10 when it shows the
    // selection, and stores it so.
    void takeCodeAbove11As10();

private:
    AppConfig &m_settings;
    const ConfigFile &m_config;
    Dialogs &m_dialogs;
};

} // namespace envelopia
