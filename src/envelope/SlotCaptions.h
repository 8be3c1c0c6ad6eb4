#pragma once
// A slot's caption as the user names it: kept per measuring mode in the
// configuration, empty for the built-in caption, and a name made from the
// envelope's dimensions.
#include <QString>

namespace envelopia {

struct AppContext;

// In memory and in the slot's key for the mode in use; a file error is
// reported through the context's dialogs.
void storeSlotCaption(AppContext &context, int slot, const QString &caption);

// " <width> x <height> ", the two texts as given.
QString dimensionsCaption(const QString &width, const QString &height);

} // namespace envelopia
