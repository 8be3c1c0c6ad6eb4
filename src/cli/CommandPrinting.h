#pragma once
// What the printing commands of the command line share: the data folder and
// configuration they print with, the printer or PDF file they print on, the
// overflow warning nobody can answer, and their number options.
#include "addressbook/SortList.h"
#include "addressbook/AddressBookFile.h"
#include "core/AppConfig.h"
#include "core/AppFolders.h"
#include "envelope/EnvelopePrinter.h"

#include <QTextStream>
#include <variant>
#include <memory>
#include <optional>

namespace envelopia {

class PrintCanvas;

// Scripts cannot answer: the warning is shown and printing goes on.
class ConsoleOverflowWarning : public OverflowWarning {
public:
    explicit ConsoleOverflowWarning(QTextStream &err) : m_err(err) {}
    bool continuePrinting(const QString &item, const QString &word, const QString &line) override;

private:
    QTextStream &m_err;
};

// The data folder seeded on a first start and the configuration read from
// it; nothing (after the reason on `err`) when the folder cannot be made.
std::optional<AppConfig> commandSettings(const AppFolders &folders, QTextStream &err);

// The book at `path` in the order the configuration sorts it, as the
// address book window shows it; an error text when there is no book to read.
std::variant<TSortList, QString> readCommandBook(const QString &path, const AppConfig &config,
                                                 const AppFolders &folders,
                                                 AddressCaptions *captions = nullptr);

// A PDF file when one is named, else the named printer, the program's
// default printer or the system's; nothing, with the reason, when there is
// no such printer.
std::unique_ptr<PrintCanvas> openCommandCanvas(const QString &pdfFile, const QString &printer,
                                               const AppConfig &config, QString &error);

// Closes a PDF file written by the command: false, with the reason on
// `err`, when it could not be written. A printer needs nothing.
bool finishCommandCanvas(PrintCanvas &canvas, const QString &pdfFile, QTextStream &err);

// A whole number from `low` to `high`.
bool parseNumberOption(const QString &text, int low, int high, int &value);

} // namespace envelopia
