#pragma once
// What the windows of the program share, handed to each one that needs it
// instead of living in globals.
#include "core/AppConfig.h"
#include "core/AppFolders.h"
#include "core/ConfigFile.h"
#include "core/SharedFiles.h"
#include "core/ShutdownHooks.h"
#include "platform/SecretStore.h"

#include <memory>

namespace envelopia {

class Dialogs;
class HelpService;

struct AppContext {
    AppFolders folders;
    ConfigFile config;
    AppConfig settings;
    Dialogs &dialogs;
    HelpService &help;
    ShutdownHooks hooks;
    // The one owner of each file the windows share; see SharedFiles.
    SharedFiles shared;
    // The first command-line argument: a book or a letter to open.
    QString commandLineArgument;
    // The folder the logo window shows; another folder chosen there stays
    // for the rest of the run only. Empty: the data folder's Logos folder.
    QString logoFolder;
    // Whether saving an envelope or label layout first explains what a
    // layout keeps; true at every start, turned off for the run by the
    // explanation's check box.
    bool explainLayouts = true;
    // Where the contacts servers' passwords are kept: the program's memory
    // unless the start gives the desktop's secret store.
    std::shared_ptr<SecretStore> secrets = std::make_shared<SessionSecretStore>();

    AppContext(AppFolders f, Dialogs &d, HelpService &h)
        : folders(std::move(f)), config(folders.configPath),
          settings(AppConfig::defaults(folders.dataFolder)), dialogs(d), help(h) {}
};

} // namespace envelopia
