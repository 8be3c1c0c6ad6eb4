// A move or resize on the view, stored in the slot record.
#include "envelope/EnvelopeItems.h"
#include "envelope/EnvelopeTypes.h"

#include <gtest/gtest.h>
#include <limits>

using namespace envelopia;

TEST(EnvelopeItems, pixelsBecomeInchesAtTheViewScale)
{
    // The view draws 52 pixels to the inch here, so a move of 28 pixels is about 0.54 inch.
    // Negative moves keep their sign, and a scale of 0 gives 0 in place of a division.
    EXPECT_DOUBLE_EQ(viewPixelsToInches(28, 52), 28.0 / 52);
    EXPECT_DOUBLE_EQ(viewPixelsToInches(-17, 52), -17.0 / 52);
    EXPECT_DOUBLE_EQ(viewPixelsToInches(30, 0), 0.0) << "no scale, no change";
}

TEST(EnvelopeItems, eachItemHasItsOwnStoredPositionAndNothingNotANumberIsStored)
{
    // Pointers to members let one loop check all five items, each against its own pair of fields.
    struct Case { EnvelopeItem item; float TEnvelopeSettings::*left; float TEnvelopeSettings::*top; };
    const Case cases[] = {{EnvelopeItem::ReturnAddress, &TEnvelopeSettings::ReturnLeft, &TEnvelopeSettings::ReturnTop},
                          {EnvelopeItem::Address, &TEnvelopeSettings::AddressLeft, &TEnvelopeSettings::AddressTop},
                          {EnvelopeItem::Logo, &TEnvelopeSettings::LogoLeft, &TEnvelopeSettings::LogoTop},
                          {EnvelopeItem::Note, &TEnvelopeSettings::NoteLeft, &TEnvelopeSettings::NoteTop},
                          {EnvelopeItem::Barcode, &TEnvelopeSettings::BarcodeLeft, &TEnvelopeSettings::BarcodeTop}};
    const TEnvelopeSettings start = defaultSlotRecord(1, false);
    for (const Case &c : cases) {
        TEnvelopeSettings r = start;
        addToItemPosition(r, c.item, 0.5, -0.25);
        EXPECT_FLOAT_EQ(r.*c.left, start.*c.left + 0.5f);
        EXPECT_FLOAT_EQ(r.*c.top, start.*c.top - 0.25f);
        const double nan = std::numeric_limits<double>::quiet_NaN();
        addToItemPosition(r, c.item, nan, 0.1);
        // One bad direction cancels the whole move. The sideways 0.1 is valid here, but if it were
        // applied the left position would be 0.6 from the start instead of 0.5.
        addToItemPosition(r, c.item, 0.1, std::numeric_limits<double>::infinity());
        EXPECT_FLOAT_EQ(r.*c.left, start.*c.left + 0.5f) << "a NaN move changes nothing";
    }
    TEnvelopeSettings r = start;
    addToItemPosition(r, EnvelopeItem::None, 1, 1);
    // The height of 1 is a valid change, yet the NaN width stops it too; the comparison of whole
    // records shows that neither was stored.
    addToLogoSize(r, std::numeric_limits<double>::quiet_NaN(), 1);
    EXPECT_EQ(r, start);
    addToLogoSize(r, 17.0 / 52, 0);
    EXPECT_FLOAT_EQ(r.LogoWidth, start.LogoWidth + float(17.0 / 52));
}
