/*
 * Keeps a slot's caption in memory and in the configuration file, and builds captions from size
 * texts.
 */
#include "envelope/SlotCaptions.h"

#include "core/AppContext.h"
#include "platform/ReportErrors.h"

namespace envelopia {

void storeSlotCaption(AppContext &context, int slot, const QString &caption)
{
    const bool metric = context.settings.flag(ConfigFlag::MetricMode);
    // Slots count from 1, so slot must be 1 to 4. Memory changes before the file is written.
    context.settings.captions[std::size_t(slot - 1)][metric ? 1 : 0] = caption;
    reportFileErrors(context.dialogs, [&] { context.config.writeCaption(slot, metric, caption); });
}

QString dimensionsCaption(const QString &width, const QString &height)
{
    return u' ' + width + QStringLiteral(" x ") + height + u' ';
}

} // namespace envelopia
