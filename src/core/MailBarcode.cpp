/*
 * Translates bar code names both ways and builds the Intelligent Mail fields for one piece. The
 * mailer ID's first digit sets the serial's length, which imbFieldsFor uses for wrapping and
 * zero-filling; imbSetupProblem tests the settings by building such fields with the next serial.
 */
#include "core/MailBarcode.h"

namespace envelopia {

QString barcodeKindName(BarcodeKind kind)
{
    return kind == BarcodeKind::IntelligentMail ? QStringLiteral("Intelligent Mail") : QStringLiteral("POSTNET");
}

std::optional<BarcodeKind> parseBarcodeKind(const QString &text)
{
    const QString t = text.trimmed().toLower();
    if (t == u"postnet")
        return BarcodeKind::Postnet;
    if (t == u"intelligent mail" || t == u"imb")
        return BarcodeKind::IntelligentMail;
    return std::nullopt;
}

int imbSerialDigits(const QString &mailerId)
{
    return mailerId.startsWith(u'9') ? 6 : 9;
}

ImbFields imbFieldsFor(const ImbSettings &settings, quint64 serial, const QString &postnetText)
{
    const int digits = imbSerialDigits(settings.mailerId);
    quint64 limit = 1;
    for (int i = 0; i < digits; ++i)
        limit *= 10;
    QString routing = postnetText;
    routing.remove(u'-');
    // limit is 10 to the power of digits: with six digits, serial 1000001 becomes 1 and is written
    // "000001".
    return {settings.barcodeId, settings.serviceType, settings.mailerId,
            QString::number(serial % limit).rightJustified(digits, u'0'), routing};
}

QString imbSetupProblem(const ImbSettings &settings)
{
    // An empty ID gets its own message before the fields are checked.
    if (settings.mailerId.isEmpty())
        return QStringLiteral("The Intelligent Mail barcode needs the mailer ID the Postal Service gave you. "
                              "Give it in the bar code settings, or choose the POSTNET bar code.");
    return imbFieldsFor(settings, settings.nextSerial, QString()).problem();
}

} // namespace envelopia
