#pragma once
// The bar code options both printing commands take for one run:
// --barcode postnet|imb and the Intelligent Mail tracking fields. A serial
// number given here is used for this run only: the stored one stays.
#include "core/AppConfig.h"

#include <QString>
#include <optional>

namespace envelopia {

class ConfigFile;

struct BarcodeOptions {
    std::optional<BarcodeKind> kind;
    std::optional<QString> barcodeId;
    std::optional<QString> serviceType;
    std::optional<QString> mailerId;
    std::optional<quint64> serial;

    // True for the options this takes a value for.
    static bool takes(const QString &option);
    // Takes one option's value; an error text for a bad one.
    QString take(const QString &option, const QString &value);
    // The configuration for this run.
    void applyTo(AppConfig &config) const;
    // Whether the serial numbers printed go back into the configuration.
    bool keepsSerial() const { return !serial.has_value(); }
};

inline constexpr char kBarcodeUsage[] =
    "[--barcode postnet|imb] [--imb-barcode-id NN] [--imb-service-type NNN] [--imb-mailer-id N...] [--imb-serial N...]";

// After a run that printed Intelligent Mail barcodes: the next serial number
// into the configuration file, unless the run was given its own.
void keepNextSerial(const BarcodeOptions &options, const ConfigFile &config, quint64 nextSerial);

} // namespace envelopia
