#pragma once
// The printers of the system as the program uses them: the installed
// printers, the program's current printer (the system-wide default is never
// changed), and the settings of the current printer as a block.
#include "printsetup/PrinterSettingsBlock.h"

#include <QString>
#include <QStringList>

namespace envelopia {

struct PrinterIdentity {
    QString device;
    QString driver;
    QString port;
};

class PrinterService {
public:
    virtual ~PrinterService() = default;
    // In the system's order.
    virtual QStringList installedPrinters() const = 0;
    virtual QString currentPrinter() const = 0;
    // False when no such printer is installed; the current printer stays.
    virtual bool makeCurrent(const QString &name) = 0;
    virtual PrinterIdentity identity() const = 0;
    // The settings in force on the current printer.
    virtual PrinterSettingsBlock captureSettings() const = 0;
    virtual void applySettings(const PrinterSettingsBlock &settings) = 0;
};

} // namespace envelopia
