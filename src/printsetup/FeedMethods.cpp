/*
 * Turns a stored feed code into the texts and button name that go with it. The functions are plain
 * lookups without state; just the status text passes its code through normalizedFeed() first.
 */
#include "printsetup/FeedMethods.h"

namespace envelopia {
QString feedStatusText(int feed)
{
    // Code 12 is looked up as 10 and gives "Envelope Mode Front Feed"; a negative code passes
    // unchanged and ends in the default. The number shown for codes 1 to 5 can be the raw one,
    // since normalizing leaves those alone.
    switch (normalizedFeed(feed)) {
    case kFeedMyWay1: case kFeedMyWay2: case kFeedMiddleWay: case kFeedTheirWay1: case kFeedTheirWay2:
        return QStringLiteral("Envelope feed #%1").arg(feed);
    case kFeedDJFrontWay1: case kFeedDJFrontWay2: return QStringLiteral("Ink Jet Compatible Front Feed");
    case kFeedDJRearWay: return QStringLiteral("Ink Jet Compatible Rear Feed");
    case kFeedBJEnvWay1: return QStringLiteral("Envelope Mode Rear Feed");
    case kFeedBJEnvWay2: return QStringLiteral("Envelope Mode Front Feed");
    case kPrinterSettingsFeed: return QStringLiteral("Using Printer Settings");
    default: return QStringLiteral("No feed selected");
    }
}

QString feedCaption(int feed)
{
    // Standing envelopes go in short edge first; feeds 9 and 10 lie across
    // the tray and go in long edge first.
    switch (feed) {
    // The code is taken as it is here, so 0, 11 and anything above give an empty caption.
    case 1: return QStringLiteral("left side, face up");
    case 2: return QStringLiteral("right side, face down, flap left");
    case 3: return QStringLiteral("centred, face up");
    case 4: return QStringLiteral("left side, face down, flap left");
    case 5: return QStringLiteral("right side, face up");
    case 6: return QStringLiteral("right side, face down, flap right");
    case 7: return QStringLiteral("right side, face down, flap left, print turned round");
    case 8: return QStringLiteral("rear feed, right side, face up");
    case 9: return QStringLiteral("rear feed, long edge first, face up, turned");
    case 10: return QStringLiteral("long edge first, face down");
    default: return QString();
    }
}

QString feedButtonName(int feed)
{
    // In the order of the codes, starting at 1: feed 3 reads kNames[2], "MiddleWayCMD". A new
    // button needs its name at the matching place.
    static const char *const kNames[kFeedButtonCount] = {
        "MyWay1CMD", "MyWay2CMD", "MiddleWayCMD", "TheirWay1CMD", "TheirWay2CMD",
        "DJFrontWay1CMD", "DJFrontWay2CMD", "DJRearWayCMD", "BJEnvWay1CMD", "BJEnvWay2CMD"};
    return feed >= 1 && feed <= kFeedButtonCount ? QString::fromLatin1(kNames[feed - 1]) : QString();
}

int normalizedFeed(int feed)
{
    // 11 itself stays, as it is a code of its own; 12 becomes 10.
    return feed > kPrinterSettingsFeed ? kFeedButtonCount : feed;
}

} // namespace envelopia
