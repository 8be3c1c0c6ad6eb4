/*
 * Stands in for the print system in tests: a test sets the public fields, hands the object to the
 * code under test and reads the fields afterwards. Settings follow the current printer, while the
 * paper sources, the chosen source and the offset are shared by all names.
 */
#pragma once
// Printers held in memory, the settings of each kept per name.
#include "printsetup/PrinterService.h"

#include <QMap>

namespace envelopia::test {

class FakePrinters : public PrinterService {
public:
    QStringList installed{QStringLiteral("Office Laser"), QStringLiteral("Envelope Inkjet")};
    QString current = QStringLiteral("Office Laser");
    QMap<QString, PrinterSettingsBlock> settings;
    QStringList madeCurrent; // every printer made current, in order

    QStringList installedPrinters() const override { return installed; }
    QString currentPrinter() const override { return current; }
    // An unknown name changes nothing, neither the current printer nor the record of switches.
    // Choosing the current printer again is recorded once more.
    bool makeCurrent(const QString &name) override
    {
        if (!installed.contains(name))
            return false;
        current = name;
        madeCurrent << name;
        return true;
    }
    PrinterIdentity identity() const override { return {current, QStringLiteral("CUPS"), QStringLiteral("ipp://x")}; }
    // A printer without stored settings gives a default-made block.
    PrinterSettingsBlock captureSettings() const override { return settings.value(current); }
    void applySettings(const PrinterSettingsBlock &block) override { settings[current] = block; }
    QList<PaperSource> sources{{"tray-1", "Main Tray"}, {"manual", "Manual Feed"}, {"envelope", "Envelope Feeder"}};
    QString chosenSource;
    // Left, top and resolution: 75 / 300 is 0.25 inch, 50 / 300 about 0.167 inch.
    PrintingOffset offset{75, 50, 300};
    QList<PaperSource> paperSources() const override { return sources; }
    QString paperSource() const override { return chosenSource; }
    void setPaperSource(const QString &key) override { chosenSource = key; }
    PrintingOffset printingOffset() const override { return offset; }
};

} // namespace envelopia::test
