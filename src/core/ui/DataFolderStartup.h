#pragma once
#include "core/AppFolders.h"

#include <QString>
#include <optional>

namespace envelopia {

// Shows the notice window with the hourglass, seeds the data folder when the
// folders ask for it and closes the notice again, also when a copy fails.
// Returns the error text of a failed copy.
std::optional<QString> prepareDataFolder(const AppFolders &folders);

} // namespace envelopia
