/*
 * Bounds a page's measures in twips. The order inside sane() matters, since each limit is worked
 * out from values already clamped.
 */
#include "letterwriter/LetterPage.h"

#include <algorithm>

namespace envelopia {

namespace {

constexpr int kMaxPaper = 22 * kTwipsPerInch;
constexpr int kMinText = kTwipsPerInch;

} // namespace

int LetterPage::textWidth() const
{
    return std::max(kMinText, width - left - right);
}

int LetterPage::textHeight() const
{
    return std::max(kMinText, height - top - bottom);
}

LetterPage LetterPage::sane() const
{
    LetterPage p = *this;
    p.width = std::clamp(p.width, 2 * kMinText, kMaxPaper);
    p.height = std::clamp(p.height, 2 * kMinText, kMaxPaper);
    const auto margin = [](int value, int room) { return std::clamp(value, 0, std::max(0, room)); };
    p.left = margin(p.left, p.width - kMinText);
    // Left is served first and right gets the rest: on paper 2880 wide with both margins at 1880,
    // left becomes 1440 and right 0.
    p.right = margin(p.right, p.width - kMinText - p.left);
    p.top = margin(p.top, p.height - kMinText);
    p.bottom = margin(p.bottom, p.height - kMinText - p.top);
    p.header = margin(p.header, p.top);
    p.footer = margin(p.footer, p.bottom);
    return p;
}

} // namespace envelopia
