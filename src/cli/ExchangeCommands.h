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
    std::optional<QChar> separator; // none: detected from the file
    ImportMapping mapping;          // default: fields 1 to 5 on Lines 1 to 5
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

std::variant<ImportCommandLine, QString> parseImportArguments(const QStringList &arguments);
std::variant<ExportCommandLine, QString> parseExportArguments(const QStringList &arguments);
QString importUsage();
QString exportUsage();

// The process exit codes; results to `out`, errors to `err`.
int runImport(const ImportCommandLine &request, const AppFolders &folders, QTextStream &out, QTextStream &err);
int runExport(const ExportCommandLine &request, const AppFolders &folders, QTextStream &out, QTextStream &err);

} // namespace envelopia
