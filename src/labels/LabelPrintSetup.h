#pragma once
// What every label print takes from the configuration and the data folder:
// the print options of a type, and the return address a record names.
#include "labels/LabelPrinter.h"

namespace envelopia {

struct AppConfig;
class Dialogs;

// The type's options from the configuration: paper of the mode, overflow
// warning, bar-code preferences.
LabelPrintOptions labelPrintOptions(int type, const AppConfig &config);
// The lines of the return address named `returnName` in the data folder's
// return-address list.
// `problem`, when given, takes why the list read is not the user's.
QStringList labelReturnLines(const QString &dataFolder, const QString &returnName, Dialogs &dialogs,
                             QString *problem = nullptr);

} // namespace envelopia
