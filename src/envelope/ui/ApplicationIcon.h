#pragma once
// The icon every window of the program shows: the icon theme's "envelopia"
// when the package installed it, otherwise the same picture drawn here in
// the sizes a desktop asks for.
#include <QIcon>

namespace envelopia {

// The picture drawn here: ready at once.
QIcon drawnApplicationIcon();

// The theme's icon, or the drawn one when the theme has none. Looking the
// theme up reads its folders (a few milliseconds), so start-up sets the drawn
// icon first and this one once the main window shows.
QIcon applicationIcon();

} // namespace envelopia
