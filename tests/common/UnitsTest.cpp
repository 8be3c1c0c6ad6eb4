/*
 * Checks the conversions between inches, device units and the text shown for inches or
 * millimetres. The unit argument is 0 for inches and 1 for millimetres. The two directions use
 * factors that are not exact inverses, so a value taken there and back may shift slightly.
 */
#include "common/Units.h"

#include <cmath>
#include <gtest/gtest.h>

#include "support/QtValuePrinting.h"

using namespace envelopia;

TEST(Units, inchesToDeviceRoundsTiesToEven)
{
    struct Case { double inches; int dpi; int units; };
    // Dividing by 64, a power of two, is exact, so the products are true halves: 1.5 and 2.5 both
    // go to 2, and 3.5 goes to 4.
    const Case cases[] = {
        {1.0, 600, 600}, {4.37, 600, 2622}, {9.5, 72, 684},
        // exact halves (binary fractions): ties go to the even neighbour
        {0.5 / 64, 64, 0}, {1.5 / 64, 64, 2}, {2.5 / 64, 64, 2}, {3.5 / 64, 64, 4},
        {-0.5 / 64, 64, 0}, {-1.5 / 64, 64, -2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(InchesToDevice(c.inches, c.dpi), c.units) << c.inches << " at " << c.dpi;
    EXPECT_EQ(InchesToDevice(std::nan(""), 600), 0);
    EXPECT_EQ(InchesToDevice(1e30, 600), 1 << 30) << "absurd positions stay inside int";
}

TEST(Units, deviceToInches)
{
    EXPECT_FLOAT_EQ(DeviceToInches(2622, 600), 4.37f);
    EXPECT_FLOAT_EQ(DeviceToInches(-150, 300), -0.5f);
    EXPECT_EQ(DeviceToInches(10, 0), 0.0f);
}

TEST(Units, formatAndParseWithTheNonInverseFactors)
{
    EXPECT_EQ(FormatUnits(0, 4.12), QStringLiteral("4.120"));
    EXPECT_EQ(FormatUnits(1, 4.12), QStringLiteral("104.6"));
    EXPECT_EQ(FormatUnits(1, 1.0), QStringLiteral("25.4"));
    EXPECT_EQ(FormatUnits(0, std::nan("")), QStringLiteral("0"));
    // The large value exposes the factor: a plain 25.4 would give 254000.0.
    EXPECT_EQ(FormatUnits(1, 10000.0), QStringLiteral("254000.5"));

    EXPECT_DOUBLE_EQ(ParseUnits(QStringLiteral("4.12"), 0), 4.12);
    EXPECT_DOUBLE_EQ(ParseUnits(QStringLiteral("100"), 1), 3.937);
    // This is 0.999998, not 1; with three decimals it shows as 1.000, as the conversion below
    // expects.
    EXPECT_DOUBLE_EQ(ParseUnits(QStringLiteral(" 25.4 "), 1), 25.4 * 0.03937);
    EXPECT_EQ(ParseUnits(QStringLiteral("abc"), 0), 0.0);
    // An unknown unit gives 0 even for a valid number.
    EXPECT_EQ(ParseUnits(QStringLiteral("4.12"), 2), 0.0);

    EXPECT_EQ(ConvertUnitsText(QStringLiteral("1"), true), QStringLiteral("25.4"));
    EXPECT_EQ(ConvertUnitsText(QStringLiteral("25.4"), false), QStringLiteral("1.000"));
    EXPECT_EQ(ConvertUnitsText(QStringLiteral("x"), false), QStringLiteral("0.000"));
    EXPECT_EQ(FormatUnitsFine(true, 1.0), QStringLiteral("25.40"));
    EXPECT_EQ(FormatUnitsFine(false, 1.23456), QStringLiteral("1.235"));
    EXPECT_EQ(FormatGrouped2(1234.567), QStringLiteral("1,234.57"));
    EXPECT_EQ(FormatGrouped2(4.37), QStringLiteral("4.37"));
}
