#pragma once
// What the letter writer does with the record it is started with: one
// letter window at a time (a second call only brings it forward), a new
// letter composed, a document opened, or an empty editor.
#include "common/LetterWriterInterface.h"

#include <QString>
#include <functional>

namespace envelopia {

class Dialogs;
class MemoForm;

inline constexpr char kCreateFailed[] = "error trying to create new TMemoForm";

// `create` makes the window (it may throw); `dialogs` tells of a failure.
// Returns the letter window, or null when none could be made.
MemoForm *runLetterWriter(const TInterFaceRec *record, const std::function<MemoForm *()> &create, Dialogs &dialogs);
// The letter window while it is open.
MemoForm *letterWindow();

// The data folder the letter window keeps its settings in: the documents
// folder and "Envelopia". A failing query is reported and its text used.
QString letterSettingsFolder(Dialogs &dialogs);

} // namespace envelopia

// The library's one export.
extern "C" __attribute__((visibility("default"))) void RunPenwright(const TInterFaceRec *record);
