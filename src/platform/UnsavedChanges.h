#pragma once
// The question a window asks before it goes with changes typed but not
// saved: Yes saves, No drops them, Cancel (or closing the question) stays.
#include <QString>

namespace envelopia {

class Dialogs;

enum class UnsavedChoice { Save, Discard, Stay };

// `what`: the thing changed, as the question names it ("The note list").
UnsavedChoice askAboutUnsavedChanges(Dialogs &dialogs, const QString &what);

} // namespace envelopia
