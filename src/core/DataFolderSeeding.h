#pragma once
// Seeding of the data folder from the program folder: every shipped file the
// data folder (or its logo folder) does not hold is copied in, so a first
// start that was cut short (a full disk) is completed by the next. A file
// that is there is never copied over, so the user's changes are kept.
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

// The masks copied into the data folder, in their order.
inline constexpr const char *kSeedMasks[] = {"*.add", "*.txt", "*.dat", "*.rtn", "*.lyt"};

} // namespace envelopia
