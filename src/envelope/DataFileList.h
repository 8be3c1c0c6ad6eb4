#pragma once
// Which of the program's data and configuration files exist, in the order
// the locations window lists them.
#include "core/AppFolders.h"

#include <QStringList>

namespace envelopia {

// The configuration file, RETURN.RTN, PrnDrv4.dat to PrnDrv1.dat, the note
// list, the prefix list, the label data file and the envelope data file of
// the mode: those that exist.
QStringList existingDataFiles(const AppFolders &folders, bool metric);

} // namespace envelopia
