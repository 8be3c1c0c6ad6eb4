#pragma once
// The printer service over Qt and CUPS: the program's current printer is a
// QPrinter of its own (the user's system-wide default is never changed),
// paper sources come from the queue's "media-source" choices.
#include "printsetup/PrinterService.h"

#include <functional>

class QPrinter;

namespace envelopia {

class QtPrinterService : public PrinterService {
public:
    explicit QtPrinterService(QPrinter &printer) : m_printer([&printer]() -> QPrinter & { return printer; }) {}
    // A printer made when it is first asked for (the print canvas's own).
    explicit QtPrinterService(std::function<QPrinter &()> printer) : m_printer(std::move(printer)) {}

    QStringList installedPrinters() const override;
    QString currentPrinter() const override;
    bool makeCurrent(const QString &name) override;
    PrinterIdentity identity() const override;
    PrinterSettingsBlock captureSettings() const override;
    void applySettings(const PrinterSettingsBlock &settings) override;

    QList<PaperSource> paperSources() const override;
    QString paperSource() const override { return m_paperSource; }
    void setPaperSource(const QString &key) override;
    // The queue's imageable area on CUPS.
    PrintingOffset printingOffset() const override;

private:
    QPrinter &printer() const { return m_printer(); }

    std::function<QPrinter &()> m_printer;
    QString m_paperSource;
};

} // namespace envelopia
