/*
 * Pins the arithmetic that fits the envelope drawing and its text boxes into the window, with
 * plain numbers and no window open.
 */
#include "envelope/EnvelopeViewGeometry.h"

#include <gtest/gtest.h>

#include "support/QtValuePrinting.h"

using namespace envelopia;

TEST(EnvelopeViewGeometry, scaleShrinksUntilTheEnvelopeFits)
{
    struct Case { double dpi; QSize area; double length, height; int scale; };
    // In the second case 9.5 x 42 = 399 fits into 400 pixels, while 9.5 x 43 = 408.5 doesn't.
    const Case cases[] = {
        {96, {600, 400}, 9.5, 4.12, 52},   // 494 x 214 fits
        {96, {400, 400}, 9.5, 4.12, 42},   // 52 -> 42 (399 wide)
        {96, {600, 200}, 9.5, 6.5, 29},    // height: 6.5 x s <= 194
        {192, {1200, 800}, 9.5, 4.12, 104},
        {96, {600, 400}, 1e9, 4.12, 2},    // no envelope is that long: the loop stops
    };
    for (const Case &c : cases)
        EXPECT_EQ(envelopeViewScale(c.dpi, c.area, c.length, c.height).pixelsPerInch, c.scale) << c.length;
    // The font scale shrinks with the drawing: 0.7 at the full 52, about 0.565 at 42.
    EXPECT_DOUBLE_EQ(envelopeViewScale(96, {600, 400}, 9.5, 4.12).fontScale, 0.7);
    EXPECT_DOUBLE_EQ(envelopeViewScale(96, {400, 400}, 9.5, 4.12).fontScale, 42 / 52.0 * 0.7);
}

TEST(EnvelopeViewGeometry, textBoxesFollowTheirLines)
{
    EXPECT_EQ(textBoxHeight(0, 10), 28) << "two lines when empty";
    EXPECT_EQ(textBoxHeight(1, 10), 28);
    // Size 10 gives rows of 14 pixels: three lines get four rows, 56, and a negative size counts
    // by its magnitude.
    EXPECT_EQ(textBoxHeight(3, -10), 56);
    EXPECT_EQ(textBoxHeight(9, 10), 70) << "at most five lines";
    EXPECT_EQ(returnBoxHeight(15), 84);
    EXPECT_EQ(widestLineSample({"Mary", "1212 Elm St", "Town"}), QStringLiteral("1212 Elm StWWW"));
    EXPECT_EQ(widestLineSample({}), QStringLiteral("WWW"));
}
