#pragma once
// The printer service over Qt and CUPS: the program's current printer is a
// QPrinter of its own (the user's system-wide default is never changed),
// paper sources come from the queue's "media-source" choices.
#include "printsetup/PrinterService.h"

class QPrinter;

namespace envelopia {

struct PaperSource {
    QString key;  // as the print system knows it ("envelope", "manual")
    QString name; // as the user reads it ("Envelope Feeder")
};

class QtPrinterService : public PrinterService {
public:
    explicit QtPrinterService(QPrinter &printer) : m_printer(printer) {}

    QStringList installedPrinters() const override;
    QString currentPrinter() const override;
    bool makeCurrent(const QString &name) override;
    PrinterIdentity identity() const override;
    PrinterSettingsBlock captureSettings() const override;
    void applySettings(const PrinterSettingsBlock &settings) override;

    // The current printer's paper sources, in the order the queue lists them.
    QList<PaperSource> paperSources() const;
    // The paper source chosen for the next jobs; empty is the printer's own.
    QString paperSource() const { return m_paperSource; }
    void setPaperSource(const QString &key);

private:
    QPrinter &m_printer;
    QString m_paperSource;
};

} // namespace envelopia
