#pragma once
// Every stored length is in inches; these convert to printer device units
// and to and from the units shown (inches, or millimetres in metric mode).
#include <QString>

namespace envelopia {

// Millimetres per inch and inches per millimetre as the program has always
// used them; they are not exact inverses of each other.
inline constexpr double kMillimetresPerInch = 25.400050800101600204;
inline constexpr double kInchesPerMillimetre = 0.03937;

// Rounded to the nearest device unit, ties to even.
int InchesToDevice(double inches, int pixelsPerInch);
float DeviceToInches(int units, int pixelsPerInch);

// mode 0: inches "0.000"; mode 1: millimetres "0.0"; a value that cannot
// be shown gives "0".
QString FormatUnits(int mode, double inches);
// mode 0: the number as typed; mode 1: millimetres to inches; text that is
// not a number, or any other mode, gives 0.
double ParseUnits(const QString &text, int mode);
// The number in the text shown in the other unit ("0.0" mm or "0.000" in).
QString ConvertUnitsText(const QString &text, bool toMetric);
// Millimetres "0.00" or inches "0.000".
QString FormatUnitsFine(bool toMetric, double inches);

// A length for a record's 32-bit field: a value the field cannot hold as a
// finite number (beyond its range) is stored as 0.
float toStoredInches(double inches);

// A number with grouped thousands and two decimals ("#,##0.00").
QString FormatGrouped2(double value);

} // namespace envelopia
