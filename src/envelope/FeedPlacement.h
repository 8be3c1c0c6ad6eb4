#pragma once
// Where each feed method puts the envelope on the page: on a US Letter
// sheet, in both modes.
#include "envelope/EnvelopeSettings.h"

namespace envelopia {

// Sets PageX, PageY and Landscape of `record` (a copy of the slot's
// record) for the feed method; feed 0 and unknown values change nothing.
void ApplyFeedPlacement(TEnvelopeSettings &record, int feed);

} // namespace envelopia
