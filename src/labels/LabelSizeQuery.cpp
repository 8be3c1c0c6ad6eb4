/*
 * Turns a typed label size into two numbers and a unit, and compares that with a catalogue sheet's
 * label. Parsing splits the text around the x and leaves each side to the number reader, which
 * takes decimals and fractions. Matching tries the units the query allows, each with its own
 * tolerance, and accepts width and height in either order.
 */
#include "labels/LabelSizeQuery.h"

#include "labels/SheetCatalogue.h"

#include <QRegularExpression>
#include <cmath>

namespace envelopia {
namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr double kInchTolerance = 0.02;
constexpr double kMillimetreTolerance = 0.5;

// "2", "2.5", "2,5", "2-5/8", "2 5/8", "5/8".
std::optional<double> number(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(?:(\d+(?:[.,]\d+)?)(?:[- ](\d+)/(\d+))?|(\d+)/(\d+))$)"));
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    // Group 4 is set just for a bare fraction such as 5/8; the other form fills group 1 and
    // perhaps 2 and 3.
    if (!m.captured(4).isEmpty()) {
        const double denominator = m.captured(5).toDouble();
        return denominator > 0 ? std::optional(m.captured(4).toDouble() / denominator) : std::nullopt;
    }
    double value = QString(m.captured(1)).replace(u',', u'.').toDouble();
    if (!m.captured(2).isEmpty()) {
        const double denominator = m.captured(3).toDouble();
        if (denominator <= 0)
            return std::nullopt;
        // For 2-5/8 this adds 0.625 to 2, giving 2.625.
        value += m.captured(2).toDouble() / denominator;
    }
    return value;
}

bool near(double a, double b, double tolerance)
{
    return std::abs(a - b) <= tolerance;
}

} // namespace

std::optional<LabelSizeQuery> parseLabelSize(const QString &text)
{
    // Two numbers around an x, each with an optional unit (" in mm).
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*([\d.,/ -]+?)\s*(\"|”|''|in|inch|inches|mm)?\s*[x×X*]\s*([\d.,/ -]+?)\s*(\"|”|''|in|inch|inches|mm)?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // The pattern accepts loose runs of digits and signs, so text like 1..2 gets this far and is
    // turned down by the number reader.
    const auto first = number(m.captured(1));
    const auto second = number(m.captured(3));
    if (!first || !second || *first <= 0 || *second <= 0)
        return std::nullopt;
    LabelSizeQuery size{*first, *second, LabelSizeQuery::Unit::Either};
    // A unit after either number holds for both, so 67 x 25 mm is millimetres throughout.
    const QString units = (m.captured(2) + u' ' + m.captured(4)).toLower();
    if (units.contains(QLatin1String("mm")))
        size.unit = LabelSizeQuery::Unit::Millimetres;
    else if (!units.trimmed().isEmpty())
        size.unit = LabelSizeQuery::Unit::Inches;
    return size;
}

bool labelSizeMatches(const SheetEntry &sheet, const LabelSizeQuery &size)
{
    // Catalogue sizes are inches, scaled to the query's unit. A label of 2.625 x 1 is 66.675 x
    // 25.4 mm, so 67 x 25 mm matches within 0.5.
    const auto matchesIn = [&](double scale, double tolerance) {
        const double w = sheet.labelWidth * scale;
        const double h = sheet.labelHeight * scale;
        return (near(w, size.first, tolerance) && near(h, size.second, tolerance))
            || (near(h, size.first, tolerance) && near(w, size.second, tolerance));
    };
    // A query without a unit is tried both as inches and as millimetres.
    const bool inches = size.unit != LabelSizeQuery::Unit::Millimetres && matchesIn(1, kInchTolerance);
    const bool millimetres =
        size.unit != LabelSizeQuery::Unit::Inches && matchesIn(kMillimetresPerInch, kMillimetreTolerance);
    return inches || millimetres;
}

} // namespace envelopia
