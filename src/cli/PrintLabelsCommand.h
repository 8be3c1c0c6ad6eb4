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
    bool clip = false; // lines too wide for a label are cut at its edge, not refused
    QString pdfFile;
    QString printer;
    QString sheet;    // a catalogue sheet ("Avery 5160", "L7163") for this run
    BarcodeOptions barcode;
};

// The arguments after "--print-labels"; an error text for bad ones.
std::variant<LabelsCommandLine, QString> parsePrintLabelsArguments(const QStringList &arguments);
QString printLabelsUsage();

// Returns the process exit code; messages and progress go to `err`
// (progress only when `showProgress`, for a terminal).
int runPrintLabels(const LabelsCommandLine &request, const AppFolders &folders, QTextStream &err,
                   bool showProgress);

struct SheetEntry;
// One sheet as the command line lists it: brand, code, paper, columns x
// rows, label size, description, separated by tabs.
QString sheetLine(const SheetEntry &entry);
// "envelopia --list-sheets [TEXT]": the catalogue's sheets, those matching
// TEXT, one a line on `out`.
int runListSheets(const QStringList &arguments, const AppFolders &folders, QTextStream &out, QTextStream &err);

} // namespace envelopia
