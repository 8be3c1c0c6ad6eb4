#pragma once
// "envelopia --import" and "envelopia --export": addresses from another
// program's text file into a book, and a book out as a text file, without a
// window.
#include "core/AppFolders.h"
#include "exchange/AddressExport.h"
#include "exchange/ImportMapping.h"

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <variant>

namespace envelopia {

struct ImportCommandLine {
    QString file;
    QString book;
    bool append = false;
    bool skipHeader = false;
    std::optional<QChar> separator;       // none: detected from the file
    // --columns: a file of fixed-width columns, each column's last position
    // (counted from 1); none: detected from the file.
    std::optional<QList<int>> columnBreaks;
    std::optional<TextEncoding> encoding; // none: detected from the whole file
    // Neither --map nor --misc given: a recognised export's header maps the
    // fields, else fields 1 to 5 go on Lines 1 to 5.
    bool mapped = false;
    ImportMapping mapping;
};

struct ExportCommandLine {
    QString book;
    QString file;
    ExportType type = ExportType::Comma;
    ExportEncoding encoding = ExportEncoding::Windows1252;
    bool vcard = false; // vCard 3.0 instead of text
};

// "1 2;3;4 5 6;;": source field numbers (from 1) of address Lines 1 to 5.
std::variant<ImportMapping, QString> parseImportMap(const QString &text);
// "6;7;8;;": the source field number (from 1) of each optional field, or
// nothing; written into `mapping`. An error, or nothing.
std::optional<QString> parseImportMisc(const QString &text, ImportMapping &mapping);
// How a file is cut into fields when the command line says nothing: ".csv"
// comma or semicolon, never fixed columns; ".tsv"/".tab" tab; others as the
// import window proposes it (a file of one record is delimited then too).
ImportFormat commandLineFormat(QStringView head, const QString &path);

std::variant<ImportCommandLine, QString> parseImportArguments(const QStringList &arguments);
std::variant<ExportCommandLine, QString> parseExportArguments(const QStringList &arguments);
QString importUsage();
QString exportUsage();

// The process exit codes; results to `out`, errors to `err`.
int runImport(const ImportCommandLine &request, const AppFolders &folders, QTextStream &out, QTextStream &err);
int runExport(const ExportCommandLine &request, const AppFolders &folders, QTextStream &out, QTextStream &err);

} // namespace envelopia
