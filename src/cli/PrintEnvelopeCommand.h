#pragma once
// "envelopia --print-envelope": prints one envelope with the data folder's
// current settings, for scripts and batch use, without a window.
#include "cli/BarcodeOptions.h"
#include "core/AppFolders.h"

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <variant>

namespace envelopia {

// What "--print-envelope" was asked to do.
struct EnvelopeCommandLine {
    int slot = 0;   // 0: the slot chosen last in the program
    int copies = 1; // 1 to 1000
    QString pdfFile;
    QString printer;
    QStringList addressLines;
    BarcodeOptions barcode;
};

// The arguments after "--print-envelope"; an error text for bad ones.
std::variant<EnvelopeCommandLine, QString> parsePrintEnvelopeArguments(const QStringList &arguments);
QString printEnvelopeUsage();

// Returns the process exit code; messages go to `err`.
int runPrintEnvelope(const EnvelopeCommandLine &request, const AppFolders &folders, QTextStream &err);

} // namespace envelopia
