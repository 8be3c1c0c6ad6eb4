#pragma once
// The pictures of the envelope slot buttons, drawn by the program: a plain
// envelope of the button's shape with its address lines and stamp.
#include "envelope/EnvelopeTypes.h"

#include <QImage>

namespace envelopia {

// `size` is the square the picture fills, in device pixels.
QImage drawEnvelopePicture(EnvelopePicture picture, int size = 48);

} // namespace envelopia
