#pragma once
// The letter's page: paper size and margins in twips (1/1440 inch), as rich
// text stores them. The text document itself is laid out at 96 units per
// inch, the screen's measure, so one document unit is 15 twips.
#include <QSizeF>

namespace envelopia {

inline constexpr int kTwipsPerInch = 1440;
inline constexpr int kDocumentUnitsPerInch = 96;
inline constexpr int kTwipsPerDocumentUnit = kTwipsPerInch / kDocumentUnitsPerInch;

constexpr double twipsToUnits(double twips) { return twips / kTwipsPerDocumentUnit; }
constexpr int unitsToTwips(double units) { return static_cast<int>(units * kTwipsPerDocumentUnit + (units < 0 ? -0.5 : 0.5)); }

struct LetterPage {
    int width = 12240;   // 8.5 inches
    int height = 15840;  // 11 inches
    int left = 1880;
    int right = 1880;
    int top = 1440;
    int bottom = 1440;
    int header = 720;    // distance of the header from the paper's top edge
    int footer = 720;    // distance of the footer from the paper's bottom edge
    // Left and right pages have headers and footers of their own (as a book
    // is printed); otherwise the right page's serve every page.
    bool facingPages = false;

    bool operator==(const LetterPage &) const = default;

    // The text area's width in twips (never below one inch).
    int textWidth() const;
    int textHeight() const;
    // Keeps every value within what paper can be: no negative margins, a
    // text area of at least an inch, paper of at most 22 inches.
    LetterPage sane() const;
};

} // namespace envelopia
