/*
 * Turns a compact table of label sheet geometries into the list of catalogue entries. Each table
 * row holds one geometry and the codes that share it; shippedSheets splits the codes and makes one
 * entry for each, all with the same sizes. The table keeps inches for Letter and millimetres for
 * A4, while the entries are in inches throughout, so the paper name decides the conversion.
 */
#include "tools/ShippedSheets.h"

namespace envelopia {
namespace {

// One geometry and the codes sold with it. Letter sheets in inches, A4
// sheets in millimetres, as their makers state them.
struct Family {
    const char *brand;
    const char *codes; // separated by blanks
    const char *description;
    const char *paper;
    // These lengths, and the four at the end of the struct, are in the unit that goes with the
    // row's paper.
    double width, height, radius;
    int columns, rows;
    // The pitch runs from the start of one label to the start of the next, so it includes the gap.
    // In the first table row the gap is 2.75 - 2.625 = 0.125 inch across, and nothing between
    // rows, as pitch and height are both 1.
    double left, top, pitchX, pitchY;
};

// The values are assigned by position, so they must follow the order of the members above: width
// before height, columns before rows. Do not take that order from the description, which names the
// height first in some rows and the width first in others. A new row can be checked by adding up:
// the first has 0.1875 + 2 x 2.75 + 2.625 = 8.3125, which leaves 0.1875 inch of the 8.5 inch sheet
// on the right, the same as on the left. Sheets with a single column or row still give a pitch,
// equal to the label's own size.
constexpr Family kFamilies[] = {
    // US Letter, inches.
    {"Avery", "5160 5260 5520 5620 5630 5660 5810 5960 5970 5971 5972 5979 5980 6240 6970 8160 8250 8460 8560 "
              "8660 8810 8860 8920 15660 18160 18260 18660 28660 32660 38260 48160 48260 48360 48460 48860 55160 "
              "58160 58660 85560 88560",
     "Address labels 1\" x 2-5/8\", 30 per sheet", "Letter", 2.625, 1, 0.0625, 3, 10, 0.1875, 0.5, 2.75, 1},
    {"Avery", "5161 5261 5961 8161 8461", "Address labels 1\" x 4\", 20 per sheet", "Letter", 4, 1, 0.0625, 2, 10,
     0.15625, 0.5, 4.1875, 1},
    {"Avery", "5162 5262 5522 5662 5962 8162 8252 8462 8662 15662 18662 45662",
     "Address labels 1-1/3\" x 4\", 14 per sheet", "Letter", 4, 1.3333, 0.0625, 2, 7, 0.15625, 0.8333, 4.1875, 1.3333},
    {"Avery", "5163 5263 5523 5963 8163 8253 8463 8663 15513 15563 18663 38363 48163 48863 58163",
     "Shipping labels 2\" x 4\", 10 per sheet", "Letter", 4, 2, 0.0625, 2, 5, 0.15625, 0.5, 4.1875, 2},
    // Clear labels: two across the sheet's full width, no side margin.
    {"Avery", "5663", "Clear address labels 2\" x 4-1/4\", 10 per sheet", "Letter", 4.25, 2, 0.0625, 2, 5, 0, 0.5,
     4.25, 2},
    {"Avery", "5164 5264 5524 5664 8164 8254 8464", "Shipping labels 3-1/3\" x 4\", 6 per sheet", "Letter", 4, 3.3333,
     0.0625, 2, 3, 0.15625, 0.5, 4.1875, 3.3333},
    {"Avery", "5167 5267 5667 6467 8167 8667 18167 18667 48267 48467 48867 58267",
     "Return address labels 1/2\" x 1-3/4\", 80 per sheet", "Letter", 1.75, 0.5, 0.0625, 4, 20, 0.28125, 0.5, 2.0625,
     0.5},
    {"Avery", "5195 8195 15695 18195", "Return address labels 2/3\" x 1-3/4\", 60 per sheet", "Letter", 1.75, 0.6667,
     0.0625, 4, 15, 0.28125, 0.5, 2.0625, 0.6667},
    {"Avery", "5159", "Address labels 1-1/2\" x 4\", 14 per sheet", "Letter", 4, 1.5, 0.0625, 2, 7, 0.15625, 0.25,
     4.1875, 1.5},
    {"Avery", "5168 8168", "Shipping labels 3-1/2\" x 5\", 4 per sheet", "Letter", 3.5, 5, 0.0625, 2, 2, 0.5, 0.5, 4,
     5},
    {"Avery", "5126 5526 8126 15516 18126", "Shipping labels 5-1/2\" x 8-1/2\", 2 per sheet", "Letter", 8.5, 5.5, 0, 1,
     2, 0, 0, 8.5, 5.5},
    {"Avery", "5165 8165 8255 8465 15665 18665", "Full sheet label 8-1/2\" x 11\"", "Letter", 8.5, 11, 0, 1, 1, 0, 0,
     8.5, 11},
    {"Avery", "5266 5366 8366", "File folder labels 2/3\" x 3-7/16\", 30 per sheet", "Letter", 3.4375, 0.6667, 0.0625,
     2, 15, 0.53125, 0.5, 4, 0.6667},
    // A4, millimetres.
    {"Avery", "L7160 J8160 L7260 L7560", "Address labels 63.5 x 38.1 mm, 21 per sheet", "A4", 63.5, 38.1, 1.5, 3, 7,
     7.25, 15.15, 66.04, 38.1},
    {"Avery", "L7161 J8161", "Address labels 63.5 x 46.6 mm, 18 per sheet", "A4", 63.5, 46.6, 1.5, 3, 6, 7.25, 8.7,
     66.04, 46.6},
    {"Avery", "L7162 J8162 L7262", "Address labels 99.1 x 33.9 mm, 16 per sheet", "A4", 99.1, 33.9, 1.5, 2, 8, 4.65,
     12.9, 101.6, 33.9},
    {"Avery", "L7163 J8163 L7263 L7563", "Address labels 99.1 x 38.1 mm, 14 per sheet", "A4", 99.1, 38.1, 1.5, 2, 7,
     4.65, 15.15, 101.6, 38.1},
    {"Avery", "L7164 J8164", "Labels 63.5 x 72 mm, 12 per sheet", "A4", 63.5, 72, 1.5, 3, 4, 7.25, 4.5, 66.04, 72},
    {"Avery", "L7165 J8165", "Parcel labels 99.1 x 67.7 mm, 8 per sheet", "A4", 99.1, 67.7, 1.5, 2, 4, 4.65, 13.1,
     101.6, 67.7},
    {"Avery", "L7166 J8166", "Parcel labels 99.1 x 93.1 mm, 6 per sheet", "A4", 99.1, 93.1, 1.5, 2, 3, 4.65, 8.85,
     101.6, 93.1},
    {"Avery", "L7167 J8167", "Shipping label 199.6 x 289.1 mm, 1 per sheet", "A4", 199.6, 289.1, 1.5, 1, 1, 5.2, 3.95,
     199.6, 289.1},
    {"Avery", "L7168 J8168", "Shipping labels 199.6 x 143.5 mm, 2 per sheet", "A4", 199.6, 143.5, 1.5, 1, 2, 5.2, 5,
     199.6, 143.5},
    {"Avery", "L7169 J8169", "Shipping labels 99.1 x 139 mm, 4 per sheet", "A4", 99.1, 139, 1.5, 2, 2, 4.65, 9.5,
     101.6, 139},
    {"Avery", "L7173 J8173", "Address labels 99.1 x 57 mm, 10 per sheet", "A4", 99.1, 57, 1.5, 2, 5, 4.65, 6, 101.6,
     57},
    {"Avery", "L7159 J8159", "Address labels 63.5 x 33.9 mm, 24 per sheet", "A4", 63.5, 33.9, 1.5, 3, 8, 7.25, 12.9,
     66.04, 33.9},
    {"Avery", "L7651 J8651", "Mini labels 38.1 x 21.2 mm, 65 per sheet", "A4", 38.1, 21.2, 1, 5, 13, 4.75, 10.7,
     40.64, 21.2},
    {"Avery", "L7654 J8654", "Mini labels 45.7 x 25.4 mm, 40 per sheet", "A4", 45.7, 25.4, 1, 4, 10, 9.7, 21.5, 48.26,
     25.4},
    {"Avery Zweckform", "3422", "Address labels 70 x 35 mm, 24 per sheet", "A4", 70, 35, 0, 3, 8, 0, 8.5, 70, 35},
    {"Avery Zweckform", "3474", "Address labels 70 x 37 mm, 24 per sheet", "A4", 70, 37, 0, 3, 8, 0, 0.5, 70, 37},
    {"Avery Zweckform", "3475 3490", "Address labels 70 x 36 mm, 24 per sheet", "A4", 70, 36, 0, 3, 8, 0, 4.5, 70, 36},
    {"Avery Zweckform", "3481", "Address labels 70 x 41 mm, 21 per sheet", "A4", 70, 41, 0, 3, 7, 0, 5, 70, 41},
    {"Avery Zweckform", "3652", "Labels 70 x 42.3 mm, 21 per sheet", "A4", 70, 42.3, 0, 3, 7, 0, 0.45, 70, 42.3},
    {"Avery Zweckform", "3651", "Labels 52.5 x 29.7 mm, 40 per sheet", "A4", 52.5, 29.7, 0, 4, 10, 0, 0, 52.5, 29.7},
    {"Avery Zweckform", "3653", "Labels 105 x 42.3 mm, 14 per sheet", "A4", 105, 42.3, 0, 2, 7, 0, 0.45, 105, 42.3},
    {"Avery Zweckform", "3424", "Labels 105 x 48 mm, 12 per sheet", "A4", 105, 48, 0, 2, 6, 0, 4.5, 105, 48},
    {"Avery Zweckform", "3425", "Labels 105 x 57 mm, 10 per sheet", "A4", 105, 57, 0, 2, 5, 0, 6, 105, 57},
    {"Avery Zweckform", "3427", "Labels 105 x 74 mm, 8 per sheet", "A4", 105, 74, 0, 2, 4, 0, 0.5, 105, 74},
    {"Avery Zweckform", "3483", "Shipping labels 105 x 148 mm, 4 per sheet", "A4", 105, 148, 0, 2, 2, 0, 0.5, 105,
     148},
    {"Avery Zweckform", "3655", "Shipping labels 210 x 148 mm, 2 per sheet", "A4", 210, 148, 0, 1, 2, 0, 0.5, 210, 148},
    {"Avery Zweckform", "3478", "Full sheet label 210 x 297 mm", "A4", 210, 297, 0, 1, 1, 0, 0, 210, 297},
    {"Avery Zweckform", "3484", "Labels 105 x 37 mm, 16 per sheet", "A4", 105, 37, 0, 2, 8, 0, 0.5, 105, 37},
    {"Avery Zweckform", "3659", "Labels 97 x 42.3 mm, 12 per sheet", "A4", 97, 42.3, 0, 2, 6, 8, 21.2, 97, 42.3},
    {"Avery Zweckform", "3666", "Mini labels 38 x 21.2 mm, 65 per sheet", "A4", 38, 21.2, 0, 5, 13, 10, 10.7, 38, 21.2},
    {"Avery Zweckform", "3668", "Labels 70 x 16.9 mm, 51 per sheet", "A4", 70, 16.9, 0, 3, 17, 0, 4.85, 70, 16.9},
    {"Avery Zweckform", "3669", "Labels 70 x 50.8 mm, 15 per sheet", "A4", 70, 50.8, 0, 3, 5, 0, 21.5, 70, 50.8},
};

} // namespace

// Builds the list anew on each call, in table order and, within a row, in the order of its codes.
// Codes are not compared with each other, so one listed twice would give two entries.
QList<SheetEntry> shippedSheets()
{
    QList<SheetEntry> entries;
    for (const Family &f : kFamilies) {
        // The comparison is by content; comparing the bare pointers would not be. Only the exact
        // text "A4" selects millimetres. Any other spelling would leave the numbers as they are,
        // and a label 63.5 mm wide would become 63.5 inches wide.
        const double toInches = QLatin1String(f.paper) == QLatin1String("A4") ? 1 / 25.4 : 1.0;
        // Codes are parted by blanks alone. Where a long list runs over several string literals,
        // the compiler joins them directly, so each piece needs its blank at the end: without it
        // 8560 and 8660 would become the single code 85608660. A doubled blank does no harm, as
        // empty parts are skipped.
        for (const QString &code : QString::fromLatin1(f.codes).split(u' ', Qt::SkipEmptyParts)) {
            SheetEntry e;
            e.brand = QString::fromLatin1(f.brand);
            e.code = code;
            e.description = QString::fromLatin1(f.description);
            e.paper = QString::fromLatin1(f.paper);
            // Each length is scaled, the corner radius included, but not the counts of columns and
            // rows. For the first A4 row, 63.5 x 38.1 mm becomes 2.5 x 1.5 inches and the pitch
            // across, 66.04 mm, becomes 2.6 inches. Letter values pass unchanged, with their
            // rounding: fifteen rows of 0.6667 starting at 0.5 end at 10.5005 inches, where exact
            // thirds would give 10.5.
            e.labelWidth = f.width * toInches;
            e.labelHeight = f.height * toInches;
            e.cornerRadius = f.radius * toInches;
            e.columns = f.columns;
            e.rows = f.rows;
            e.left = f.left * toInches;
            e.top = f.top * toInches;
            e.pitchX = f.pitchX * toInches;
            e.pitchY = f.pitchY * toInches;
            entries.append(e);
        }
    }
    return entries;
}

} // namespace envelopia
