#pragma once
// The "more" arrows of a tool or menu bar whose buttons do not all fit,
// drawn at any size rather than read from a picture file.
#include <QIcon>

namespace envelopia {

// Two chevrons in the palette's button-text colour, pointing right (a bar
// that runs across) or down (one that runs down).
QIcon moreArrowsIcon(bool pointingDown);

} // namespace envelopia
