#pragma once
#include "common/FileError.h"
#include "platform/Dialogs.h"

#include <exception>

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

// Runs a window's command so that a failure underneath it (a printer that
// refuses the job, a picture that cannot be read, a file that cannot be
// written) is shown through the dialog seam and the window goes on. True
// when the command ran to its end.
template <typename Command>
bool reportCommandErrors(Dialogs &dialogs, Command &&command)
{
    try {
        command();
        return true;
    } catch (const FileError &error) {
        dialogs.show({QStringLiteral("File error"), error.message(), DialogIcon::Warning, DialogButtons::Ok});
    } catch (const MessageError &error) {
        dialogs.show({QStringLiteral("Cannot go on"), error.message(), DialogIcon::Warning, DialogButtons::Ok});
    } catch (const std::exception &error) {
        dialogs.show({QStringLiteral("Cannot go on"), QString::fromLocal8Bit(error.what()), DialogIcon::Warning,
                      DialogButtons::Ok});
    }
    return false;
}

} // namespace envelopia
