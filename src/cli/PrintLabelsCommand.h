#pragma once
// "envelopia --print-labels": every address of a book on sheets of labels,
// on a printer or into a PDF file, without a window.
#include "cli/BarcodeOptions.h"
#include "core/AppFolders.h"

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <variant>

namespace envelopia {

// What "--print-labels" was asked to do.
struct LabelsCommandLine {
    int type = 1;     // label type 0 to 7
    QString book;     // empty: the current book of the configuration
    int start = 1;    // label position of the first sheet to start at
    QString pdfFile;
    QString printer;
    BarcodeOptions barcode;
};

// The arguments after "--print-labels"; an error text for bad ones.
std::variant<LabelsCommandLine, QString> parsePrintLabelsArguments(const QStringList &arguments);
QString printLabelsUsage();

// Returns the process exit code; messages and progress go to `err`
// (progress only when `showProgress`, for a terminal).
int runPrintLabels(const LabelsCommandLine &request, const AppFolders &folders, QTextStream &err,
                   bool showProgress);

} // namespace envelopia
