#pragma once
// Seeding of the data folder from the program folder: a data folder (or logo
// folder) that is missing or empty gets every shipped file; one that holds
// anything gets nothing, so what the user changed or deleted stays so. A
// first start cut short (a full disk) leaves a marker in the data folder,
// and the next start copies what it lacks; a file that is there is never
// copied over.
#include "core/AppFolders.h"
#include "core/FileHelpers.h"

#include <QStringList>

namespace envelopia {

struct SeedPlan {
    QStringList dataFiles; // names of shipped files the data folder lacks
    QStringList logoFiles; // names of shipped logos the logo folder lacks
    bool copiesAnything() const { return !dataFiles.isEmpty() || !logoFiles.isEmpty(); }
};

// Decided before any folder is created.
SeedPlan planSeeding(const AppFolders &folders);

// Creates the logo folder (and so the data folder) and copies what the plan
// asks for, each file whole or not at all. Throws FileError when a folder
// cannot be made or a copy fails.
void seedDataFolder(const AppFolders &folders, const SeedPlan &plan, const PumpEvents &pump = {});

// Held by the data folder while a seeding is under way.
inline constexpr char kSeedingMarker[] = ".seeding-unfinished";

// The masks copied into the data folder, in their order.
inline constexpr const char *kSeedMasks[] = {"*.add", "*.txt", "*.dat", "*.rtn", "*.lyt"};

} // namespace envelopia
