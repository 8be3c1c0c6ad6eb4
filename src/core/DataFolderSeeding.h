#pragma once
// First-run seeding of the data folder from the program folder. Only the
// state of the folders decides: once the data folder holds any file nothing
// is copied again, so the user's changes are never overwritten.
#include "core/AppFolders.h"
#include "core/FileHelpers.h"

namespace envelopia {

struct SeedPlan {
    bool seedDataFolder = false;
    bool seedLogoFolder = false;
};

// Decided before any folder is created.
SeedPlan planSeeding(const AppFolders &folders);

// Creates the logo folder (and so the data folder) and copies what the plan
// asks for. Throws FileError when a folder cannot be made or a copy fails.
void seedDataFolder(const AppFolders &folders, const SeedPlan &plan, const PumpEvents &pump = {});

// The masks copied into a new data folder, in their order.
inline constexpr const char *kSeedMasks[] = {"*.add", "*.txt", "*.dat", "*.rtn", "*.lyt"};

} // namespace envelopia
