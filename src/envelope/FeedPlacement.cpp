#include "envelope/FeedPlacement.h"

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
