#pragma once
// The pictures of the envelope slot buttons, drawn by the program: a plain
// envelope of the button's shape with its address lines and stamp.
#include "envelope/EnvelopeTypes.h"

#include <QImage>

namespace envelopia {

// `size` is the square the picture fills, in device pixels.
QImage drawEnvelopePicture(EnvelopePicture picture, int size = 48);

// The program's icon at `size` pixels square: the business envelope, and
// below 32 pixels drawn on the pixel grid (a sharp outline, a stamp and two
// address lines of whole pixels) so it stays legible in a title bar.
QImage drawApplicationIcon(int size);

} // namespace envelopia
