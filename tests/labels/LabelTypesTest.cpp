/*
 * Checks the label settings record and the values built from it, as plain data with no window
 * open. A record is filled, turned into its bytes and read back, with single fields picked out at
 * fixed offsets. The default records of the inch and metric modes then feed the tests of content
 * defaults and of the type buttons' captions, pictures and hints. The last test draws sheet
 * pictures by the names that the buttons use.
 */
#include "common/LittleEndian.h"
#include "labels/LabelSheetPictures.h"
#include "labels/LabelTypes.h"
#include "support/QtValuePrinting.h"

#include <gtest/gtest.h>

using namespace envelopia;

// Pins the byte layout that saved files depend on: moving a field would make stored records
// unreadable. The fields are packed without padding, so the address margin sits at the odd offset
// 83.
TEST(LabelSettings, fieldsSitAtTheirOffsetsAndComeBack)
{
    TLabelSettings r;
    r.Columns = 3;
    r.Rows = 10;
    r.LabelWidth = 2.625f;
    r.ReturnRight = 0.04f;
    r.AddressLeft = 0.5f;
    r.AddressFont.Name = QStringLiteral("ARIAL");
    r.AddressFont.Size = 10;
    r.BarcodeRight = 0.25f;
    r.LogoHeight = 0.3f;
    r.LogoFile = QStringLiteral("/logos/dove.bmp");
    r.UseLogo = 1;
    r.ReturnName = QStringLiteral("Home");
    r.UseReturn = 1;
    r.UseBarcode = 1;
    const QByteArray bytes = r.toBytes();
    ASSERT_EQ(bytes.size(), 716);
    EXPECT_EQ(readInt32(bytes, 0), 3);
    EXPECT_EQ(readInt32(bytes, 4), 10);
    EXPECT_EQ(readFloat32(bytes, 16), 2.625f);
    EXPECT_EQ(readFloat32(bytes, 40), 0.04f);
    EXPECT_EQ(readFloat32(bytes, 83), 0.5f);
    EXPECT_EQ(readInt16(bytes, 95 + 32), 10) << "the address font's size";
    EXPECT_EQ(readFloat32(bytes, 142), 0.25f);
    EXPECT_EQ(readFloat32(bytes, 197), 0.3f);
    // A text is stored behind its length byte: "/logos/dove.bmp" has 15 characters and "Home" has
    // 4. The logo's slot runs from 201 to 456, one length byte and 255 characters.
    EXPECT_EQ(bytes[201], char(15)) << "the logo file's length byte";
    EXPECT_EQ(bytes[457], char(1));
    EXPECT_EQ(bytes[458], char(4));
    EXPECT_EQ(bytes[714], char(1));
    EXPECT_EQ(bytes[715], char(1));
    EXPECT_EQ(TLabelSettings::read(bytes), r);
}

// Takes samples from both modes; the values checked at the end of the loop without a table column
// are shared by the listed types.
TEST(LabelTypes, defaultsOfBothModes)
{
    struct Case {
        int type;
        bool metric;
        int columns, rows;
        float width, height, gapY, addressTop;
        int returnSize, addressSize;
        float barcodeTop;
        quint8 useReturn, useBarcode;
    };
    const Case cases[] = {
        {0, false, 4, 20, 1.75f, 0.5f, 0, 0.04f, 5, 6, 0.4f, 0, 0},
        {1, false, 3, 10, 2.625f, 1.0f, 0, 0.08f, 7, 10, 0.9f, 0, 0},
        {5, false, 2, 3, 4.0f, 3.333f, 0.02f, 1.666f, 12, 16, 3.133f, 1, 1},
        {6, false, 3, 2, 3.333f, 4.0f, 0.12f, 2.0f, 12, 16, 3.8f, 1, 1},
        {7, false, 2, 6, 4.0f, 1.5f, 0, 0.615f, 8, 10, 1.35f, 1, 1},
        {0, true, 3, 8, 2.52f, 1.33f, 0, 0.512f, 5, 9, 1.23f, 1, 0},
        {4, true, 3, 4, 2.5f, 2.83f, 0, 1.48f, 8, 11, 2.68f, 1, 0},
        {6, true, 3, 2, 3.67f, 3.9f, 0.1f, 2.0f, 12, 16, 3.7f, 1, 0},
    };
    for (const Case &c : cases) {
        const TLabelSettings r = defaultLabelRecords(c.metric)[std::size_t(c.type)];
        const std::string at = "type " + std::to_string(c.type) + (c.metric ? " metric" : " USA");
        EXPECT_EQ(r.Columns, c.columns) << at;
        EXPECT_EQ(r.Rows, c.rows) << at;
        EXPECT_FLOAT_EQ(r.LabelWidth, c.width) << at;
        EXPECT_FLOAT_EQ(r.LabelHeight, c.height) << at;
        EXPECT_FLOAT_EQ(r.GapY, c.gapY) << at;
        EXPECT_FLOAT_EQ(r.AddressTop, c.addressTop) << at;
        EXPECT_EQ(r.ReturnFont.Size, c.returnSize) << at;
        EXPECT_EQ(r.AddressFont.Size, c.addressSize) << at;
        // In these cases the bar code starts 0.1 to 0.2 inch above the label's lower edge, as in
        // 3.333 - 0.2 = 3.133 for type 5.
        EXPECT_NEAR(r.BarcodeTop, c.barcodeTop, 1e-6) << at;
        EXPECT_EQ(r.UseReturn, c.useReturn) << at;
        EXPECT_EQ(r.UseBarcode, c.useBarcode) << at;
        EXPECT_EQ(r.AddressFont.Name, QStringLiteral("ARIAL")) << at;
        EXPECT_EQ(r.BarcodeFont.Size, 10) << at;
        EXPECT_FLOAT_EQ(r.ReturnRight, 0.04f) << at;
        EXPECT_EQ(r.UseLogo, 1) << at;
    }
}

TEST(LabelTypes, contentDefaultsFollowTheLabelWidthWhereTheTypeSaysSo)
{
    for (const auto &[type, size] : {std::pair{2, 9}, {7, 9}, {1, 10}}) {
        TLabelSettings r = defaultLabelRecords(false)[std::size_t(type)];
        r.LabelWidth = 2.9f;
        DefaultLabelContent(r, type, false);
        EXPECT_EQ(r.AddressFont.Size, size) << "type " << type;
    }
}

TEST(LabelTypes, buttonFacesShowSizeSheetPictureAndHint)
{
    struct Sheet { int columns, rows; const char *picture; };
    // A sheet without a drawing of its own gets NG_BMP, and so do zero and negative counts.
    const Sheet sheets[] = {{2, 9, "NG_BMP"}, {4, 20, "4X20_BMP"}, {5, 2, "NG_BMP"}, {3, 10, "3X10_BMP"},
                            {2, 3, "2X3_BMP"}, {4, 10, "NG_BMP"}, {1, 1, "NG_BMP"}, {0, 0, "NG_BMP"},
                            {-3, 2, "NG_BMP"}, {3, 11, "NG_BMP"}};
    for (const Sheet &s : sheets)
        EXPECT_EQ(labelSheetPictureName(s.columns, s.rows), QLatin1String(s.picture)) << s.columns << "x" << s.rows;

    const LabelButtonFace usa = labelButtonFace(1, defaultLabelRecords(false)[1], false);
    EXPECT_EQ(usa.objectName, QStringLiteral("Label5160CMD"));
    EXPECT_EQ(usa.caption, QStringLiteral("1.000 x 2.625"));
    EXPECT_EQ(usa.picture, QStringLiteral("3X10_BMP"));
    EXPECT_EQ(usa.hint, QStringLiteral("Default for this button is Avery 5160"));
    const LabelButtonFace metric = labelButtonFace(4, defaultLabelRecords(true)[4], true);
    EXPECT_EQ(metric.objectName, QStringLiteral("Label5163CMD"));
    // Height comes first, in the mode's unit: 2.83 and 2.5 inches are 71.9 and 63.5 mm. The object
    // name does not follow the mode.
    EXPECT_EQ(metric.caption, QStringLiteral("71.9 x 63.5"));
    EXPECT_EQ(metric.hint, QStringLiteral("Default for this button is Avery 7164"));
}

TEST(LabelSheetPictures, drawnSheetsShowTheirLabelsAndScaleWithoutBlur)
{
    const QImage sheet = drawLabelSheetPicture(QStringLiteral("2X3_BMP"), 96);
    const QImage neutral = drawLabelSheetPicture(QStringLiteral("NG_BMP"), 96);
    EXPECT_EQ(sheet.size(), QSize(72, 96)) << "drawn at the asked size, not scaled up";
    EXPECT_NE(sheet, neutral);
    // The middle of the top-left label is filled; the margin around the labels is the page.
    EXPECT_EQ(sheet.pixelColor(18, 20), QColor(235, 240, 255));
    EXPECT_EQ(sheet.pixelColor(5, 5), QColor(Qt::white));
    // A picture name that is not known draws the neutral sheet instead of failing.
    EXPECT_EQ(drawLabelSheetPicture(QStringLiteral("9X99_BMP"), 96), neutral);
}
