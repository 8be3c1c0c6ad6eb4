/*
 * Puts the question through the given Dialogs and turns the answer into a choice; whatever is
 * neither Yes nor No becomes Stay, so changes are dropped only on a clear No.
 */
#include "platform/UnsavedChanges.h"

#include "platform/Dialogs.h"

namespace envelopia {

UnsavedChoice askAboutUnsavedChanges(Dialogs &dialogs, const QString &what)
{
    const DialogAnswer answer =
        dialogs.show({QStringLiteral("Save changes?"), what + QStringLiteral(" was changed.\n\nSave the changes?"),
                      DialogIcon::Question, DialogButtons::YesNoCancel});
    if (answer == DialogAnswer::Yes)
        return UnsavedChoice::Save;
    return answer == DialogAnswer::No ? UnsavedChoice::Discard : UnsavedChoice::Stay;
}

} // namespace envelopia
