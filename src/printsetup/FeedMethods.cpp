#include "printsetup/FeedMethods.h"

namespace envelopia {
namespace {

// A US Letter sheet: length, width and half width in inches.
constexpr float kSheetLength = 11.0f;
constexpr float kSheetWidth = 8.5f;
constexpr float kSheetHalfWidth = 4.25f;

} // namespace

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

void ApplyFeedPlacement(TEnvelopeSettings &r, int feed)
{
    const float L = r.EnvLength;
    const float H = r.EnvHeight;
    auto place = [&r](quint8 landscape, float x, float y) {
        r.Landscape = landscape;
        r.PageX = x;
        r.PageY = y;
    };
    switch (feed) {
    case 1: case 2: place(1, kSheetLength - L, 0); break;
    case 3: place(1, kSheetLength - L, kSheetHalfWidth - H * 0.5f); break;
    case 4: case 5: place(1, kSheetLength - L, kSheetWidth - H); break;
    case 6: case 7: case 8: place(1, 0, kSheetWidth - H); break;
    case 9: case 10: place(0, 0, 0); break;
    case 11: place(1, 0, 0); break;
    default: break;
    }
}

} // namespace envelopia
