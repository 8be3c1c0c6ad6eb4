/*
 * Turns a drag on the view into a changed record: pixels become inches, which are added to the
 * stored positions or sizes.
 */
#include "envelope/EnvelopeItems.h"

#include <cmath>

namespace envelopia {

double viewPixelsToInches(int pixels, int pixelsPerInch)
{
    // The cast keeps fractions: 48 pixels at 96 per inch give 0.5, where whole-number division
    // would give 0.
    return pixelsPerInch == 0 ? 0.0 : double(pixels) / pixelsPerInch;
}

void addToItemPosition(TEnvelopeSettings &r, EnvelopeItem item, double right, double down)
{
    if (!std::isfinite(right) || !std::isfinite(down))
        return;
    // Adds in double and narrows once, writing through references into the record.
    auto add = [&](float &left, float &top) {
        left = float(left + right);
        top = float(top + down);
    };
    switch (item) {
    case EnvelopeItem::ReturnAddress:
        add(r.ReturnLeft, r.ReturnTop);
        break;
    case EnvelopeItem::Address:
        add(r.AddressLeft, r.AddressTop);
        break;
    case EnvelopeItem::Logo:
        add(r.LogoLeft, r.LogoTop);
        break;
    case EnvelopeItem::Note:
        add(r.NoteLeft, r.NoteTop);
        break;
    case EnvelopeItem::Barcode:
        add(r.BarcodeLeft, r.BarcodeTop);
        break;
    case EnvelopeItem::None:
        break;
    }
}

void addToLogoSize(TEnvelopeSettings &r, double wider, double higher)
{
    // One bad value rejects both, so width and height change together or not at all.
    if (!std::isfinite(wider) || !std::isfinite(higher))
        return;
    r.LogoWidth = float(r.LogoWidth + wider);
    r.LogoHeight = float(r.LogoHeight + higher);
}

} // namespace envelopia
