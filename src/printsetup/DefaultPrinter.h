#pragma once
// The program's own default printer: made current while the program runs,
// and the printer that was current before is made current again at the end.
#include <QString>

namespace envelopia {

class PrinterService;

class DefaultPrinter {
public:
    explicit DefaultPrinter(PrinterService &printers) : m_printers(printers) {}

    // Remembers the current printer, then makes `name` current when it is
    // installed; a name that is not installed changes nothing.
    void apply(const QString &name);
    // Makes the remembered printer current again when it differs from the
    // current one and is still installed.
    void returnToRemembered();
    const QString &remembered() const { return m_remembered; }

private:
    PrinterService &m_printers;
    QString m_remembered;
};

} // namespace envelopia
