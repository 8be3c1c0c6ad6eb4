#pragma once
// A label size typed into a search: "2x4", "2 x 4", 1" x 2-5/8", "63.5x38.1",
// "63.5 x 38.1 mm". Without a unit the numbers are taken in inches and in
// millimetres both; a sheet matches in either orientation, within what the
// makers' rounding leaves (a fiftieth of an inch, half a millimetre).
#include <QString>
#include <optional>

namespace envelopia {

struct SheetEntry;

struct LabelSizeQuery {
    enum class Unit { Inches, Millimetres, Either };
    double first = 0;
    double second = 0;
    Unit unit = Unit::Either;
};

// Nothing when `text` is no size.
std::optional<LabelSizeQuery> parseLabelSize(const QString &text);
// True when the sheet's labels are of that size, either way round.
bool labelSizeMatches(const SheetEntry &sheet, const LabelSizeQuery &size);

} // namespace envelopia
