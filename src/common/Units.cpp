/*
 * Converts lengths between inches, device units and the text shown. Length text is written by
 * fixed and read by parseNumber, both under the user's default locale, and a value that is not
 * finite ends as zero instead of spreading.
 */
#include "common/Units.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace envelopia {
namespace {

QString fixed(double value, int decimals)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // The user's decimal separator, no thousands grouping: what the entry
    // fields read back.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', decimals);
}

// The user's decimal separator first, then the point.
double parseNumber(const QString &text, bool *ok)
{
    const QString trimmed = text.trimmed();
    double value = QLocale().toDouble(trimmed, ok);
    // The point form is tried only after the locale's reading fails, so the locale wins where both
    // could read the text.
    if (!*ok)
        value = QLocale::c().toDouble(trimmed, ok);
    if (*ok && !std::isfinite(value))
        *ok = false;
    return *ok ? value : 0.0;
}

} // namespace

int InchesToDevice(double inches, int pixelsPerInch)
{
    // Half an inch at 301 pixels per inch is 150.5 and gives 150; at 303 it is 151.5 and gives
    // 152.
    const double units = std::nearbyint(inches * pixelsPerInch); // FE_TONEAREST: ties to even
    // Tested before the cast, since converting NaN to int is undefined and clamp would let it
    // through.
    if (!std::isfinite(units))
        return 0;
    constexpr double kLimit = 1 << 30; // far outside any page
    return int(std::clamp(units, -kLimit, kLimit));
}

float DeviceToInches(int units, int pixelsPerInch)
{
    return pixelsPerInch == 0 ? 0.0f : float(double(units) / pixelsPerInch);
}

QString FormatUnits(int mode, double inches)
{
    if (mode == 1)
        return fixed(inches * kMillimetresPerInch, 1);
    return fixed(inches, 3);
}

double ParseUnits(const QString &text, int mode)
{
    bool ok = false;
    const double number = parseNumber(text, &ok);
    switch (mode) {
    case 0: return number;
    // 25.4 mm becomes 0.999998 inches, which still shows as 1.000 at three decimals.
    case 1: return number * kInchesPerMillimetre;
    default: return 0.0;
    }
}

QString ConvertUnitsText(const QString &text, bool toMetric)
{
    bool ok = false;
    const double number = parseNumber(text, &ok);
    // Text that is not a number counts as 0 and shows as zero in the other unit.
    return toMetric ? fixed(number * kMillimetresPerInch, 1) : fixed(number * kInchesPerMillimetre, 3);
}

float toStoredInches(double inches)
{
    const float stored = float(inches);
    return std::isfinite(stored) ? stored : 0.0f;
}

QString FormatUnitsFine(bool toMetric, double inches)
{
    return toMetric ? fixed(inches * kMillimetresPerInch, 2) : fixed(inches, 3);
}

QString FormatGrouped2(double value)
{
    return std::isfinite(value) ? QLocale().toString(value, 'f', 2) : QStringLiteral("0");
}

} // namespace envelopia
