/*
 * Checks the lookups from a feed code to its status text and button name, and how codes above 11
 * are folded back to 10.
 */
#include "printsetup/FeedMethods.h"

#include <gtest/gtest.h>

using namespace envelopia;

TEST(FeedMethods, statusTextsAndButtons)
{
    EXPECT_EQ(feedStatusText(0), QStringLiteral("No feed selected"));
    EXPECT_EQ(feedStatusText(3), QStringLiteral("Envelope feed #3"));
    EXPECT_EQ(feedStatusText(6), feedStatusText(7));
    EXPECT_EQ(feedStatusText(8), QStringLiteral("Ink Jet Compatible Rear Feed"));
    EXPECT_EQ(feedStatusText(11), QStringLiteral("Using Printer Settings"));
    EXPECT_EQ(feedStatusText(200), QStringLiteral("Envelope Mode Front Feed")) << "above 11 is used as 10";
    EXPECT_EQ(normalizedFeed(12), 10);
    EXPECT_EQ(feedButtonName(1), QStringLiteral("MyWay1CMD"));
    EXPECT_EQ(feedButtonName(10), QStringLiteral("BJEnvWay2CMD"));
    // 11 has a status text but no button, so callers must expect an empty name.
    EXPECT_EQ(feedButtonName(11), QString());
}
