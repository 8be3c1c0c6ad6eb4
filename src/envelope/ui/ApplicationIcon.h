#pragma once
// The icon every window of the program shows: the icon theme's "envelopia"
// when the package installed it, otherwise the same picture drawn here in
// the sizes a desktop asks for.
#include <QIcon>

namespace envelopia {

QIcon applicationIcon();

} // namespace envelopia
