#pragma once
// TStorePrn: snapshots of a printer and its settings in printer settings
// files, and putting such a snapshot back in force.
#include <QString>

namespace envelopia {

class PrinterService;

class TStorePrn {
public:
    explicit TStorePrn(PrinterService &printers) : m_printers(printers) {}

    // Writes the current printer and its settings to `path` (through a
    // temporary file). Throws FileError when the file cannot be written.
    void store(const QString &path) const;

    enum class Restored { Done, NoFile, PrinterGone, Damaged };
    // Makes the file's printer current with its settings. A missing file
    // does nothing; a printer that is gone or a damaged file leaves the
    // current printer as it is.
    Restored restore(const QString &path, QString *problem = nullptr) const;

private:
    PrinterService &m_printers;
};

} // namespace envelopia
