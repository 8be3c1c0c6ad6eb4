#pragma once
// Which bar code goes under the address: POSTNET (the default, so stored
// files and habits keep working) or the Intelligent Mail barcode, with the
// tracking fields the latter needs. The serial number advances with every
// piece printed.
#include "platform/IntelligentMailBarcode.h"

#include <QString>
#include <optional>

namespace envelopia {

enum class BarcodeKind { Postnet, IntelligentMail };

struct ImbSettings {
    QString barcodeId = QStringLiteral("00");
    QString serviceType = QStringLiteral("700");
    QString mailerId; // empty until the user gives the one the postal service assigned
    quint64 nextSerial = 1;

    bool operator==(const ImbSettings &) const = default;
};

// As the configuration file stores them: "POSTNET", "Intelligent Mail".
QString barcodeKindName(BarcodeKind kind);
// A stored name or a command-line word ("postnet", "imb"), in any case.
std::optional<BarcodeKind> parseBarcodeKind(const QString &text);

// Digits of the serial number with this mailer ID: 9 after a six-digit ID,
// 6 after a nine-digit one.
int imbSerialDigits(const QString &mailerId);
// The fields of one piece: the serial zero-filled to its length (wrapping
// round past its largest value), the routing code from an address's POSTNET
// text without its hyphens.
ImbFields imbFieldsFor(const ImbSettings &settings, quint64 serial, const QString &postnetText);
// Empty when the settings make bar codes; else what the user must give.
QString imbSetupProblem(const ImbSettings &settings);

} // namespace envelopia
