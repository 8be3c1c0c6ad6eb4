#pragma once
// The printers of the system as the program uses them: the installed
// printers, the program's current printer (the system-wide default is never
// changed), and the settings of the current printer as a block.
#include "printsetup/PrinterSettingsBlock.h"

#include <QString>
#include <QList>
#include <QStringList>
#include <stdexcept>

namespace envelopia {

struct PaperSource {
    QString key;  // as the print system knows it ("envelope", "manual")
    QString name; // as the user reads it
};

// Where the printable area of the current printer's page begins, in device
// pixels from the paper's top-left corner, and the pixels per inch.
struct PrintingOffset {
    int x = 0;
    int y = 0;
    int pixelsPerInch = 0;
};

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
    // The current printer's paper sources in the order the printer lists
    // them, and the one chosen for the next jobs (empty: the printer's own).
    virtual QList<PaperSource> paperSources() const = 0;
    virtual QString paperSource() const = 0;
    virtual void setPaperSource(const QString &key) = 0;
    virtual PrintingOffset printingOffset() const = 0;
};

// The paper source list as numbered choices.
class PaperSourceChoice {
public:
    explicit PaperSourceChoice(PrinterService &printers) : m_printers(printers) {}
    QStringList names() const;
    // Throws PaperSourceError "Index out of range setting bin." for an index
    // beyond the sources; does nothing when the printer lists none.
    void setIndex(int index);
    // The first source equal to the chosen one; 0 when none is.
    int index() const;

private:
    PrinterService &m_printers;
};

class PaperSourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace envelopia
