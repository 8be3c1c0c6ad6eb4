#pragma once
// The ways an envelope goes through a printer: their codes, status texts
// and buttons. Where each puts the envelope on the page is the envelope's
// feed placement (envelope/FeedPlacement.h).
#include <QString>

namespace envelopia {

// The stored feed codes, named after their buttons in the feed window: 0 no
// feed chosen, 1 to 10 the ten buttons, 11 the printer's own envelope
// settings. Any other stored value is no feed method.
enum FeedCode : int {
    kNoFeedMethod = 0,
    kFeedMyWay1 = 1,
    kFeedMyWay2 = 2,
    kFeedMiddleWay = 3,
    kFeedTheirWay1 = 4,
    kFeedTheirWay2 = 5,
    kFeedDJFrontWay1 = 6,
    kFeedDJFrontWay2 = 7, // code 6 with all output turned by 180 degrees
    kFeedDJRearWay = 8,
    kFeedBJEnvWay1 = 9,
    kFeedBJEnvWay2 = 10,
    kPrinterSettingsFeed = 11,
};
constexpr int kFeedButtonCount = 10;

// The status text shown after "Currently selected:   ".
QString feedStatusText(int feed);
// What a feed's picture shows, in a few words ("left side, face up"): where
// the envelope lies in the tray, which side is up and which way its flap
// points. Empty for no feed and for the printer's own settings.
QString feedCaption(int feed);
// The name of the button of feed 1 to 10 ("MyWay1CMD" ...).
QString feedButtonName(int feed);
// A stored feed above 11 is shown (and from then on used) as 10 by the
// feed window; until then it places nothing.
int normalizedFeed(int feed);

} // namespace envelopia
