#pragma once
// The Intelligent Mail barcode of the US Postal Service: 65 bars of four
// states (full, ascender, descender, tracker) that carry a 20-digit tracking
// code and a routing code of 0, 5, 9 or 11 digits, made by the steps the
// postal standard USPS-B-3200 lays down (the fields as one binary number,
// an 11-bit frame check sequence, ten codewords, ten 13-bit characters,
// the bars).
#include "platform/PostnetBarcode.h"

#include <QString>

namespace envelopia {

struct ImbFields {
    QString barcodeId;    // 2 digits, the second 0 to 4
    QString serviceType;  // 3 digits
    QString mailerId;     // 6 digits, or 9 when it begins with 9
    QString serialNumber; // 9 digits after a 6-digit mailer ID, 6 after a 9-digit one
    QString routingCode;  // the ZIP code: none, 5, 9 or 11 digits

    // Empty when the fields make a bar code, else what is wrong with them.
    QString problem() const;
    // "BB SSS MMMMMM NNNNNNNNN ZZZZZZZZZZZ": the digits under the bars.
    QString humanReadable() const;
};

// The bars as the letters F, A, D and T, left to right. Throws BarcodeError
// naming the problem for fields that make no bar code.
QString imbBars(const ImbFields &fields);

// Sizes in inches, inside the postal standard's limits (full bar 0.125 to
// 0.165, ascender and descender 0.091 to 0.126, tracker 0.039 to 0.057,
// bar 0.015 to 0.025 wide, 20 to 24 bars per inch).
inline constexpr double kImbFullHeight = 0.145;
inline constexpr double kImbTrackerHeight = 0.048;
inline constexpr double kImbExtenderHeight = (kImbFullHeight - kImbTrackerHeight) / 2; // above or below the tracker
inline constexpr double kImbBarWidth = 0.020;
inline constexpr double kImbPitch = 1.0 / 22.0;
inline constexpr int kImbBarCount = 65;
inline constexpr double kImbWidth = (kImbBarCount - 1) * kImbPitch + kImbBarWidth;

// Draws the bars at a position in inches from the paper's corner, as
// TSSBarcode does: upright, (x, y) is the top left of the bars; turned by
// 180 degrees about its own box, (x, y) is the bottom left of that box.
// The digits go under the bars (above them, upside down, when turned).
void printImb(PrintCanvas &canvas, const ImbFields &fields, double x, double y, bool turned, bool humanReadable);

} // namespace envelopia
