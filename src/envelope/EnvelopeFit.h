#pragma once
// Whether the addresses land on the envelope, measured with the printer's
// own fonts before anything is printed: an address that starts off the
// envelope, runs past its right edge or has more lines than fit below its
// top would waste an envelope, and the user hears of it before the print
// dialog rather than from a blank envelope.
#include "envelope/EnvelopePrinter.h"

#include <QStringList>

namespace envelopia {

class PrintCanvas;

// One sentence per problem, delivery address first; none when both fit.
// `unitMode` is the program's unit (0 inches, 1 millimetres) for the
// lengths named. The canvas's font is left as it was.
QStringList envelopeFitProblems(PrintCanvas &canvas, const TEnvelopeSettings &record, const EnvelopeContent &content,
                                bool shiftReturnForLogo, int unitMode);

} // namespace envelopia
