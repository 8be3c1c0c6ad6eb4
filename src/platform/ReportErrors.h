#pragma once
#include "common/FileError.h"
#include "platform/Dialogs.h"

namespace envelopia {

// Runs a command; a file that could not be written stops it and is shown.
template <typename Command>
bool reportFileErrors(Dialogs &dialogs, Command &&command)
{
    try {
        command();
        return true;
    } catch (const FileError &error) {
        dialogs.show({QStringLiteral("File error"), error.message(), DialogIcon::Warning, DialogButtons::Ok});
        return false;
    }
}

} // namespace envelopia
