#pragma once
// The options every program of the toolkit takes (-style, -platform,
// -display, -reverse, -qwindowgeometry ...): the window program accepts them
// as the toolkit does and leaves them to it; what remains is the program's.
#include <QStringList>

namespace envelopia {

struct ProgramArguments {
    QStringList own;     // the program's arguments, in order
    QStringList toolkit; // the toolkit's options with their values
    QString missingValue; // a toolkit option that needs a value and has none
};

// `arguments`: the command line without the program's name.
ProgramArguments separateToolkitOptions(const QStringList &arguments);

} // namespace envelopia
