/*
 * Gathers what a label print needs besides its record: the options, copied from the configuration,
 * and the lines of the return address, read from the data folder on each call.
 */
#include "labels/LabelPrintSetup.h"

#include "addressbook/ReturnAddressList.h"
#include "addressbook/ReturnAddresses.h"
#include "core/AppConfig.h"
#include "envelope/EnvelopeTypes.h"

namespace envelopia {

LabelPrintOptions labelPrintOptions(int type, const AppConfig &config)
{
    LabelPrintOptions options;
    options.labelType = type;
    options.paperSize = modeFiles(config.flag(ConfigFlag::MetricMode)).labelPaperSize;
    options.warnForTextOverflow = config.flag(ConfigFlag::WarnForTextOverflow);
    options.humanReadableBarcode = config.flag(ConfigFlag::HumanReadableBarcode);
    options.smallBarcodes = config.flag(ConfigFlag::UseSmallBarcodesOnLabels);
    options.useDeliveryPoint = config.flag(ConfigFlag::UseDeliveryPointInBarcode);
    options.barcode = config.barcode;
    options.imb = config.imb;
    // The options carry their own copy of the next serial. LabelJob counts that copy up as it
    // prints, and the configuration is not changed here.
    options.serial = config.imb.nextSerial;
    return options;
}

QStringList labelReturnLines(const QString &dataFolder, const QString &returnName, Dialogs &dialogs, QString *problem)
{
    ReturnAddressList returns(dataFolder + QString::fromLatin1(kReturnAddressFile));
    returns.load(dialogs);
    // Whatever the caller's string held is overwritten on each call, so an old problem does not
    // linger.
    if (problem)
        *problem = returns.problem();
    return returns.addressLinesFor(returnName);
}

} // namespace envelopia
