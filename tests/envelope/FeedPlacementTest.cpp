/*
 * Checks where ApplyFeedPlacement puts the envelope on the page for the feed codes 1 to 11, and
 * that codes outside them change nothing.
 */
#include "envelope/FeedPlacement.h"

#include <gtest/gtest.h>

using namespace envelopia;

TEST(FeedPlacement, placementByFeedCode)
{
    struct Case { int feed; float length, height; quint8 landscape; float pageX, pageY; };
    // For 9.5 x 4.125 the largest PageX is 11 - 9.5 = 1.5 and the largest PageY 8.5 - 4.125 =
    // 4.375; feed 3 takes half of that, 2.1875. An envelope 11 long leaves PageX at 0.
    const Case cases[] = {
        {1, 9.5f, 4.125f, 1, 1.5f, 0.0f},   {2, 9.5f, 4.125f, 1, 1.5f, 0.0f},
        {3, 9.5f, 4.125f, 1, 1.5f, 2.1875f}, {4, 9.5f, 4.125f, 1, 1.5f, 4.375f},
        {5, 9.5f, 4.125f, 1, 1.5f, 4.375f}, {6, 9.5f, 4.125f, 1, 0.0f, 4.375f},
        {7, 9.5f, 4.125f, 1, 0.0f, 4.375f}, {8, 9.5f, 4.125f, 1, 0.0f, 4.375f},
        {9, 9.5f, 4.125f, 0, 0.0f, 0.0f},   {10, 9.5f, 4.125f, 0, 0.0f, 0.0f},
        {11, 9.5f, 4.125f, 1, 0.0f, 0.0f},  {1, 11.0f, 4.0f, 1, 0.0f, 0.0f},
    };
    for (const Case &c : cases) {
        TEnvelopeSettings r;
        r.EnvLength = c.length;
        r.EnvHeight = c.height;
        // 7 is neither orientation, so a feed code that fails to set Landscape shows.
        r.Landscape = 7;
        ApplyFeedPlacement(r, c.feed);
        EXPECT_EQ(r.Landscape, c.landscape) << "feed " << c.feed;
        EXPECT_FLOAT_EQ(r.PageX, c.pageX) << "feed " << c.feed;
        EXPECT_FLOAT_EQ(r.PageY, c.pageY) << "feed " << c.feed;
    }
}

TEST(FeedPlacement, noFeedLeavesTheCopiedRecord)
{
    for (int feed : {0, 12, -1}) {
        TEnvelopeSettings r;
        r.PageX = 1.25f;
        r.PageY = 2.5f;
        r.Landscape = 0;
        ApplyFeedPlacement(r, feed);
        EXPECT_EQ(r.PageX, 1.25f);
        EXPECT_EQ(r.PageY, 2.5f);
        EXPECT_EQ(r.Landscape, 0);
    }
}
