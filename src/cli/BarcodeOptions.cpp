/*
 * Checks and stores the bar code options of one command line, then lays them over the loaded
 * configuration. A parser asks takes() whether an option belongs here, hands its value to take(),
 * and after the configuration is read calls applyTo(). Options not given stay empty and leave the
 * configured values alone. A stored serial also tells keepNextSerial() to leave the configuration
 * file untouched.
 */
#include "cli/BarcodeOptions.h"

#include "core/ConfigFile.h"

#include <QRegularExpression>

namespace envelopia {

bool BarcodeOptions::takes(const QString &option)
{
    static const QStringList options = {QStringLiteral("--barcode"), QStringLiteral("--imb-barcode-id"),
                                        QStringLiteral("--imb-service-type"), QStringLiteral("--imb-mailer-id"),
                                        QStringLiteral("--imb-serial")};
    return options.contains(option);
}

QString BarcodeOptions::take(const QString &option, const QString &value)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    const bool numeric = digits.match(value).hasMatch();
    if (option == u"--barcode") {
        const QString word = value.toLower();
        if (word != u"postnet" && word != u"imb")
            return QStringLiteral("--barcode takes postnet or imb, not \"%1\"").arg(value);
        kind = parseBarcodeKind(word);
    } else if (option == u"--imb-barcode-id") {
        // The size is tested before the second digit is read, so a shorter value cannot be indexed
        // past its end. "94" passes; "05" is refused for its second digit.
        if (!numeric || value.size() != 2 || value[1] > u'4')
            return QStringLiteral("--imb-barcode-id takes two digits, the second 0 to 4, not \"%1\"").arg(value);
        barcodeId = value;
    } else if (option == u"--imb-service-type") {
        if (!numeric || value.size() != 3)
            return QStringLiteral("--imb-service-type takes three digits, not \"%1\"").arg(value);
        serviceType = value;
    } else if (option == u"--imb-mailer-id") {
        // The first digit fixes the length: "912345678" needs all nine digits, "123456" just six,
        // and "912345" is refused.
        if (!numeric || value.size() != (value.startsWith(u'9') ? 9 : 6))
            return QStringLiteral("--imb-mailer-id takes six digits, or nine beginning with 9, not \"%1\"").arg(value);
        mailerId = value;
    } else if (option == u"--imb-serial") {
        bool ok = false;
        const quint64 number = value.toULongLong(&ok);
        if (!numeric || !ok || value.size() > 9)
            return QStringLiteral("--imb-serial takes a number of up to nine digits, not \"%1\"").arg(value);
        serial = number;
    }
    // An option outside the list in takes() also ends here, with no error and nothing stored, so
    // takes() has to be asked first.
    return {};
}

void BarcodeOptions::applyTo(AppConfig &config) const
{
    if (kind)
        config.barcode = *kind;
    if (barcodeId)
        config.imb.barcodeId = *barcodeId;
    if (serviceType)
        config.imb.serviceType = *serviceType;
    if (mailerId)
        config.imb.mailerId = *mailerId;
    if (serial)
        config.imb.nextSerial = *serial;
}

void keepNextSerial(const BarcodeOptions &options, const ConfigFile &config, quint64 nextSerial)
{
    if (options.keepsSerial())
        config.writeNextSerial(nextSerial);
}

} // namespace envelopia
