#pragma once
// The five items of an envelope design and the stored change of one of them
// after it was moved or resized on the view.
#include "envelope/EnvelopeSettings.h"

namespace envelopia {

enum class EnvelopeItem { ReturnAddress = 0, Address = 1, Logo = 2, Note = 3, Barcode = 4, None = 5 };

// A distance on the view in inches; nothing at a scale of 0.
double viewPixelsToInches(int pixels, int pixelsPerInch);

// Adds a move, in inches, to the item's stored position. A change that is
// not a finite number changes nothing, so no NaN ever reaches the file.
void addToItemPosition(TEnvelopeSettings &record, EnvelopeItem item, double right, double down);
void addToLogoSize(TEnvelopeSettings &record, double wider, double higher);

} // namespace envelopia
