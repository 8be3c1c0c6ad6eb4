/*
 * Fills label records with the starting settings of each type from constant tables, one geometry
 * table for USA sheets and one for metric, and builds the texts a type's button shows. The type
 * number indexes every table, so their rows must stay in the same order. Geometry goes into a
 * record first, because the content step reads the label's width and height back from it. Lengths
 * are inches in both modes.
 */
#include "labels/LabelTypes.h"

#include "common/Units.h"

#include <QStringList>

namespace envelopia {
namespace {

// The gaps are the blank between neighbouring labels, not the step from one to the next: USA type
// 1 steps 2.625 + 0.14625 = 2.77125 across.
struct Geometry {
    int columns, rows;
    float width, height, left, top, gapX, gapY;
};

const Geometry kUsaGeometry[kLabelTypeCount] = {
    {4, 20, 1.75f, 0.5f, 0.3f, 0.5f, 0.3f, 0},
    {3, 10, 2.625f, 1.0f, 0.16875f, 0.5f, 0.14625f, 0},
    {2, 10, 4.0f, 1.0f, 0.16875f, 0.5f, 0.1875f, 0},
    {2, 7, 4.0f, 1.333f, 0.16875f, 0.81f, 0.1875f, 0},
    {2, 5, 4.0f, 2.0f, 0.16875f, 0.5f, 0.1875f, 0},
    {2, 3, 4.0f, 3.333f, 0.18f, 0.49f, 0.12f, 0.02f},
    {3, 2, 3.333f, 4.0f, 0.5f, 0.18f, 0.02f, 0.12f},
    {2, 6, 4.0f, 1.5f, 0.16875f, 1.0f, 0.1875f, 0},
};

// Still inches: a width of 2.5 is 63.5 mm. Rows 5 and 6 are one layout turned a quarter, with
// counts, sizes, margins and gaps exchanged.
const Geometry kMetricGeometry[kLabelTypeCount] = {
    {3, 8, 2.52f, 1.33f, 0.25f, 0.54f, 0.11f, 0},
    {3, 7, 2.5f, 1.5f, 0.28f, 0.63f, 0.1f, 0},
    {3, 6, 2.5f, 1.83f, 0.28f, 0.37f, 0.1f, 0},
    {2, 8, 3.9f, 1.333f, 0.19f, 0.54f, 0.1f, 0},
    {3, 4, 2.5f, 2.83f, 0.28f, 0.21f, 0.1f, 0},
    {2, 3, 3.9f, 3.67f, 0.08f, 0.38f, 0.1f, 0},
    {3, 2, 3.67f, 3.9f, 0.38f, 0.08f, 0, 0.1f},
    {2, 7, 3.9f, 1.5f, 0.19f, 0.63f, 0.1f, 0},
};

struct TextBlock {
    float left, top;
    int size;
};

struct UsaContent {
    TextBlock ret, address;
    bool narrowAddressNine; // 9 points when the label is narrower than 3 inches
    float barcodeAboveBottom;
    float logoLeft, logoTop, logoWidth, logoHeight;
    quint8 useReturn, useBarcode;
};

const UsaContent kUsaContent[kLabelTypeCount] = {
    {{0.1f, 0.04f, 5}, {0.3f, 0.04f, 6}, false, 0.1f, 0.05f, 0.05f, 0.2f, 0.2f, 0, 0},
    {{0.7f, 0.08f, 7}, {0.5f, 0.08f, 10}, false, 0.1f, 0.1f, 0.08f, 0.3f, 0.3f, 0, 0},
    {{0.7f, 0.08f, 9}, {0.7f, 0.08f, 10}, true, 0.1f, 0.1f, 0.08f, 0.3f, 0.3f, 0, 0},
    {{0.502f, 0.017f, 6}, {1.013f, 0.492f, 10}, false, 0.1f, 0.1f, 0.08f, 0.3f, 0.3f, 1, 1},
    {{0.7f, 0.04f, 8}, {0.304f, 0.827f, 11}, false, 0.15f, 0.1f, 0.08f, 0.4f, 0.4f, 1, 1},
    {{0.7f, 0.08f, 12}, {0.2f, 1.666f, 16}, false, 0.2f, 0.1f, 0.08f, 0.5f, 0.5f, 1, 1},
    {{0.7f, 0.08f, 12}, {0.216f, 2.0f, 16}, false, 0.2f, 0.1f, 0.08f, 0.5f, 0.5f, 1, 1},
    {{0.6f, 0.05f, 8}, {0.242f, 0.615f, 10}, true, 0.15f, 0.1f, 0.08f, 0.4f, 0.4f, 1, 1},
};

// Metric mode replaces the two text blocks.
const std::array<TextBlock, 2> kMetricText[kLabelTypeCount] = {
    {{{0.406f, 0.059f, 5}, {0.52f, 0.512f, 9}}},
    {{{0.512f, 0.071f, 7}, {0.512f, 0.634f, 10}}},
    {{{0.531f, 0.059f, 9}, {0.252f, 0.768f, 12}}},
    {{{0.504f, 0.016f, 6}, {1.012f, 0.492f, 10}}},
    {{{0.598f, 0.051f, 8}, {0.138f, 1.48f, 11}}},
    {{{0.701f, 0.079f, 12}, {0.201f, 1.665f, 16}}},
    {{{0.701f, 0.079f, 12}, {0.217f, 2.0f, 16}}},
    {{{0.598f, 0.051f, 8}, {0.24f, 0.614f, 10}}},
};

struct ButtonText {
    const char *name;
    const char *usaSheet;
    const char *metricSheet;
};

const ButtonText kButtons[kLabelTypeCount] = {
    {"Label5267CMD", "5267", "7159"},  {"Label5160CMD", "5160", "7160"}, {"Label5161CMD", "5161", "7161"},
    {"Label5162CMD", "5162", "7162"},  {"Label5163CMD", "5163", "7164"}, {"Label5164PCMD", "5164", "7166"},
    {"Label5164LCMD", "5164", "7166"}, {"Label5197CMD", "5197", "7163"},
};

// Types 5 and 7 change places and the others keep theirs, so the table is its own inverse: looking
// up a position gives the type back.
constexpr int kFilePositions[kLabelTypeCount] = {0, 1, 2, 3, 4, 7, 6, 5};

TFontSpec arial(int size)
{
    TFontSpec font;
    font.Name = QStringLiteral("ARIAL");
    font.Size = qint16(size);
    return font;
}

} // namespace

int labelFilePosition(int type)
{
    // The type indexes the table directly, so the caller must keep it within 0 to 7.
    return kFilePositions[type];
}

void DefaultLabelGeometry(TLabelSettings &r, int type, bool metric)
{
    const Geometry &g = (metric ? kMetricGeometry : kUsaGeometry)[type];
    r.Columns = g.columns;
    r.Rows = g.rows;
    r.LabelWidth = g.width;
    r.LabelHeight = g.height;
    r.SheetLeft = g.left;
    r.SheetTop = g.top;
    r.GapX = g.gapX;
    r.GapY = g.gapY;
}

void DefaultLabelContent(TLabelSettings &r, int type, bool metric)
{
    const UsaContent &c = kUsaContent[type];
    r.ReturnLeft = c.ret.left;
    r.ReturnTop = c.ret.top;
    r.ReturnFont = arial(c.ret.size);
    r.AddressLeft = c.address.left;
    r.AddressTop = c.address.top;
    // Both types that set the flag are 4 inches wide in the USA table and so keep 10 points; 9 is
    // for a record that was narrowed below 3 inches beforehand. Metric mode overwrites the size
    // further down.
    r.AddressFont = arial(c.narrowAddressNine && r.LabelWidth < 3.0f ? 9 : c.address.size);
    r.ReturnRight = r.AddressRight = r.BarcodeRight = 0.04f;
    r.BarcodeLeft = 0.1f;
    // The table measures up from the label's lower edge, so the position follows the record's
    // height: 2.0 - 0.15 = 1.85 for USA type 4.
    r.BarcodeTop = float(double(r.LabelHeight) - c.barcodeAboveBottom);
    r.BarcodeFont = arial(10);
    r.LogoLeft = c.logoLeft;
    r.LogoTop = c.logoTop;
    r.LogoWidth = c.logoWidth;
    r.LogoHeight = c.logoHeight;
    r.LogoFile.clear();
    r.ReturnName.clear();
    r.UseLogo = 1;
    r.UseReturn = c.useReturn;
    r.UseBarcode = c.useBarcode;
    // Metric mode builds on the values set above: font names, barcode place and logo box stay,
    // while the text positions, sizes and two switches change.
    if (!metric)
        return;
    const std::array<TextBlock, 2> &m = kMetricText[type];
    r.ReturnLeft = m[0].left;
    r.ReturnTop = m[0].top;
    r.ReturnFont.Size = qint16(m[0].size);
    r.AddressLeft = m[1].left;
    r.AddressTop = m[1].top;
    r.AddressFont.Size = qint16(m[1].size);
    r.UseReturn = 1;
    r.UseBarcode = 0;
}

LabelRecords defaultLabelRecords(bool metric)
{
    LabelRecords records;
    for (int type = 0; type < kLabelTypeCount; ++type)
        DefaultLabelGeometry(records[type], type, metric);
    for (int type = 0; type < kLabelTypeCount; ++type)
        DefaultLabelContent(records[type], type, metric);
    return records;
}

QString labelSheetPictureName(int columns, int rows)
{
    // The program draws sheets up to 4 x 10 (and the 4 x 20 sheet); any
    // other shape gets the neutral picture.
    static const QStringList kDrawn = {"2X3_BMP", "2X4_BMP", "2X5_BMP", "2X6_BMP", "2X7_BMP", "2X8_BMP",
                                       "2X10_BMP", "3X2_BMP", "3X3_BMP", "3X4_BMP", "3X5_BMP", "3X6_BMP",
                                       "3X7_BMP", "3X8_BMP", "3X10_BMP", "4X20_BMP"};
    const bool tooMany = columns > 4 || rows > 10 || rows == 9;
    const QString name = QStringLiteral("%1X%2_BMP").arg(columns).arg(rows);
    if (tooMany && !(columns == 4 && rows == 20))
        return QStringLiteral("NG_BMP");
    // A shape within the limits still needs its own drawing: 3 x 10 gives 3X10_BMP, but 4 x 5 is
    // not in the list and gets NG_BMP.
    return kDrawn.contains(name) ? name : QStringLiteral("NG_BMP");
}

// Caption and picture follow the record as it stands now, while the hint names the type's default
// sheet from the table, even after the record was changed.
LabelButtonFace labelButtonFace(int type, const TLabelSettings &r, bool metric)
{
    const ButtonText &b = kButtons[type];
    const int mode = metric ? 1 : 0;
    return {QString::fromLatin1(b.name),
            FormatUnits(mode, r.LabelHeight) + QStringLiteral(" x ") + FormatUnits(mode, r.LabelWidth),
            labelSheetPictureName(r.Columns, r.Rows),
            QStringLiteral("Default for this button is Avery ") + QString::fromLatin1(metric ? b.metricSheet : b.usaSheet)};
}

} // namespace envelopia
