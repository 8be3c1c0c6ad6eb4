#pragma once
// The ways an envelope goes through a printer: their codes, status texts
// and buttons. Where each puts the envelope on the page is the envelope's
// feed placement (envelope/FeedPlacement.h).
#include <QString>

namespace envelopia {

constexpr int kNoFeedMethod = 0;
constexpr int kPrinterSettingsFeed = 11;
constexpr int kFeedButtonCount = 10;

// The status text shown after "Currently selected:   ".
QString feedStatusText(int feed);
// The name of the button of feed 1 to 10 ("MyWay1CMD" ...).
QString feedButtonName(int feed);
// A stored feed above 11 is shown (and from then on used) as 10 by the
// feed window; until then it places nothing.
int normalizedFeed(int feed);

} // namespace envelopia
