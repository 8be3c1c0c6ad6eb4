#include "printsetup/FeedMethods.h"

namespace envelopia {
QString feedStatusText(int feed)
{
    switch (normalizedFeed(feed)) {
    case 1: case 2: case 3: case 4: case 5: return QStringLiteral("Envelope feed #%1").arg(feed);
    case 6: case 7: return QStringLiteral("Ink Jet Compatible Front Feed");
    case 8: return QStringLiteral("Ink Jet Compatible Rear Feed");
    case 9: return QStringLiteral("Envelope Mode Rear Feed");
    case 10: return QStringLiteral("Envelope Mode Front Feed");
    case 11: return QStringLiteral("Using Printer Settings");
    default: return QStringLiteral("No feed selected");
    }
}

QString feedButtonName(int feed)
{
    static const char *const kNames[kFeedButtonCount] = {
        "MyWay1CMD", "MyWay2CMD", "MiddleWayCMD", "TheirWay1CMD", "TheirWay2CMD",
        "DJFrontWay1CMD", "DJFrontWay2CMD", "DJRearWayCMD", "BJEnvWay1CMD", "BJEnvWay2CMD"};
    return feed >= 1 && feed <= kFeedButtonCount ? QString::fromLatin1(kNames[feed - 1]) : QString();
}

int normalizedFeed(int feed)
{
    return feed > kPrinterSettingsFeed ? kFeedButtonCount : feed;
}

} // namespace envelopia
