/*
 * Turns a feed method into an orientation and an offset on a fixed sheet, using the record's own
 * length and height, so those must be set before the call.
 */
#include "envelope/FeedPlacement.h"

#include "printsetup/FeedMethods.h"

namespace envelopia {
namespace {

// A US Letter sheet: length, width and half width in inches.
constexpr float kSheetLength = 11.0f;
constexpr float kSheetWidth = 8.5f;
constexpr float kSheetHalfWidth = 4.25f;

} // namespace

void ApplyFeedPlacement(TEnvelopeSettings &r, int feed)
{
    const float L = r.EnvLength;
    const float H = r.EnvHeight;
    auto place = [&r](quint8 landscape, float x, float y) {
        r.Landscape = landscape;
        r.PageX = x;
        r.PageY = y;
    };
    // For a 9.5 x 4.125 envelope PageX is 1.5 wherever the length is subtracted. PageY is then 0,
    // 2.1875 when centred, or 4.375 when the full height is taken off.
    switch (feed) {
    case kFeedMyWay1: case kFeedMyWay2: place(1, kSheetLength - L, 0); break;
    case kFeedMiddleWay: place(1, kSheetLength - L, kSheetHalfWidth - H * 0.5f); break;
    case kFeedTheirWay1: case kFeedTheirWay2: place(1, kSheetLength - L, kSheetWidth - H); break;
    case kFeedDJFrontWay1: case kFeedDJFrontWay2: case kFeedDJRearWay: place(1, 0, kSheetWidth - H); break;
    case kFeedBJEnvWay1: case kFeedBJEnvWay2: place(0, 0, 0); break;
    case kPrinterSettingsFeed: place(1, 0, 0); break;
    default: break;
    }
}

} // namespace envelopia
