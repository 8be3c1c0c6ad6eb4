#include "envelope/EnvelopePrintCommand.h"

#include "core/AppConfig.h"
#include "envelope/EnvelopeData.h"
#include "platform/Dialogs.h"
#include "platform/PrintCanvas.h"
#include "printsetup/FeedMethods.h"

#include <QFile>
#include <algorithm>

namespace envelopia {

QString printerSettingsFile(int slot)
{
    return QStringLiteral("PrnDrv%1.dat").arg(slot);
}

int printEnvelopes(const EnvelopePrintServices &s, const EnvelopePrintRequest &request)
{
    const bool empty = std::all_of(request.deliveryLines.begin(), request.deliveryLines.end(),
                                   [](const QString &line) { return line.isEmpty(); });
    if (empty && !isAgreement(s.dialogs.show({QStringLiteral(" No address"),
                                              QStringLiteral(" No Address to print.\n\rPrint envelope anyway?"),
                                              DialogIcon::Question, DialogButtons::YesCancel})))
        return 0;
    if (s.settings.flag(ConfigFlag::ConfirmEnvelopePrint) && !s.dialogs.confirmPrint(s.canvas))
        return 0;
    if (s.settings.envelopeFeed == kNoFeedMethod && s.openFeedWindow)
        s.openFeedWindow();

    const int slot = s.envelopes.currentSlot();
    if (slot < 1)
        return 0;
    const int feed = normalizedFeed(s.settings.envelopeFeed);
    TEnvelopeSettings record = s.envelopes.slot(slot);
    ApplyFeedPlacement(record, feed);
    if (feed == kPrinterSettingsFeed && !QFile::exists(s.dataFolder + printerSettingsFile(slot))) {
        s.dialogs.show({QString(),
                        QStringLiteral("Envelopia is configured to use the printer's envelope settings.\rNo "
                                       "configuration file exists for this envelope.\r\rTo print this envelope:\r1.  "
                                       "Select an envelope feed method from the Envelope Feed Method Screen.\r\ror:"
                                       "\r\r2.  Use the \"Options\" menu on the Envelope Feed Screen to assign a "
                                       "Printer envelope size to this envelope."),
                        DialogIcon::Warning, DialogButtons::OkHelp, DialogStyle::Plain, 72});
        return 0;
    }

    EnvelopeContent content;
    content.returnLines = request.returnLines;
    content.deliveryLines = request.deliveryLines;
    content.centred = request.centred;
    content.note = request.note;
    EnvelopePrintOptions options;
    options.feedMethod = feed;
    options.rotate180 = s.settings.flag(ConfigFlag::Rotate180Degrees);
    options.shiftEnvelope = s.settings.shiftEnvelope;
    options.shiftReturnForLogo = s.settings.flag(ConfigFlag::ShiftReturnAddressForLogo);
    options.warnForTextOverflow = s.settings.flag(ConfigFlag::WarnForTextOverflow);
    options.humanReadableBarcode = s.settings.flag(ConfigFlag::HumanReadableBarcode);
    options.useDeliveryPoint = s.settings.flag(ConfigFlag::UseDeliveryPointInBarcode);
    options.slot = slot;

    int printed = 0;
    try {
        if (record.UseLogo && s.logo)
            content.logo = s.logo();
        for (int copy = 0; copy < request.copies; ++copy) {
            // Read afresh: the overflow warning may have been switched off.
            options.warnForTextOverflow = s.settings.flag(ConfigFlag::WarnForTextOverflow);
            const EnvelopePrintResult result =
                PrintEnvelope(s.canvas, s.dialogs, s.overflow, record, content, options);
            if (result != EnvelopePrintResult::Printed)
                break;
            ++printed;
        }
    } catch (const MessageError &error) {
        s.dialogs.show({QStringLiteral("Printing stopped"), error.message(), DialogIcon::Warning,
                        DialogButtons::Ok});
    }
    return printed;
}

} // namespace envelopia
