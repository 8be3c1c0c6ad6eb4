/*
 * Pins the 837-byte layout of TEnvelopeSettings and the functions that fill such a record with
 * defaults. Records pass through toBytes() and read(), so packed offsets, length-prefixed texts
 * and cuts at a field's end are checked in both directions. The tests of defaults then run
 * DefaultPositions, DefaultFonts and DefaultContent on their own, and defaultSlotRecord for the
 * built-in sizes. EnvLength and EnvHeight have to be set before the positions and fonts, because
 * both are worked out from the size.
 */
#include "common/LittleEndian.h"
#include "envelope/EnvelopeSettings.h"
#include "envelope/EnvelopeTypes.h"

#include <gtest/gtest.h>

#include "support/QtValuePrinting.h"

using namespace envelopia;

namespace {

// Every field set to a value of its own, so a wrong offset shows.
TEnvelopeSettings distinctRecord()
{
    TEnvelopeSettings r;
    // The floats run from 1.25 to 16.25 in steps of one. Quarters are exact in binary, so the byte
    // tests can compare with EXPECT_EQ. The single-byte fields get 1 to 4 and the fonts differ in
    // each member, so two swapped fields can't pass.
    float next = 1.25f;
    for (float *f : {&r.PageX, &r.PageY, &r.EnvLength, &r.EnvHeight, &r.LogoLeft, &r.LogoTop, &r.LogoWidth,
                     &r.LogoHeight, &r.ReturnLeft, &r.ReturnTop, &r.AddressLeft, &r.AddressTop, &r.BarcodeLeft,
                     &r.BarcodeTop, &r.NoteLeft, &r.NoteTop}) {
        *f = next;
        next += 1.0f;
    }
    r.Landscape = 1;
    r.ReturnFont = {QStringLiteral("Return Face"), 11, TFontSpec::Bold, 0x000001};
    r.AddressFont = {QStringLiteral("Address Face"), 14, TFontSpec::Italic, 0x000002};
    r.SpareFont = {QStringLiteral("Spare"), 9, TFontSpec::Underline, 0x000003};
    r.NoteFont = {QStringLiteral("Note Face"), 10, TFontSpec::StrikeOut, 0x000004};
    r.LogoFile = QStringLiteral("/home/u/Documents/Envelopia/Logos/DOVE.BMP");
    r.UseLogo = 2;
    r.ReturnName = QStringLiteral("Home");
    r.UseReturn = 3;
    r.UseBarcode = 4;
    r.NoteText = QStringLiteral("AIR MAIL");
    return r;
}

} // namespace

TEST(EnvelopeSettings, fieldsSitAtTheirByteOffsets)
{
    const TEnvelopeSettings r = distinctRecord();
    const QByteArray b = r.toBytes();
    ASSERT_EQ(b.size(), 837);

    struct FloatAt { qsizetype offset; float value; };
    // The record is packed: Landscape takes the single byte 16, so LogoLeft starts at 17 with no
    // padding. The 39-byte gaps, such as 41 to 80, each hold a font.
    const FloatAt floats[] = {{0, 1.25f}, {4, 2.25f}, {8, 3.25f}, {12, 4.25f}, {17, 5.25f}, {21, 6.25f},
                              {25, 7.25f}, {29, 8.25f}, {33, 9.25f}, {37, 10.25f}, {80, 11.25f},
                              {84, 12.25f}, {127, 13.25f}, {131, 14.25f}, {174, 15.25f}, {178, 16.25f}};
    for (const FloatAt &f : floats)
        EXPECT_EQ(readFloat32(b, f.offset), f.value) << "offset " << f.offset;

    struct FontAt { qsizetype offset; TFontSpec font; };
    for (const FontAt &f : {FontAt{41, r.ReturnFont}, FontAt{88, r.AddressFont}, FontAt{135, r.SpareFont},
                            FontAt{182, r.NoteFont}})
        EXPECT_EQ(TFontSpec::read(b, f.offset), f.font) << "offset " << f.offset;

    EXPECT_EQ(b[16], char(1));
    EXPECT_EQ(b[477], char(2));
    EXPECT_EQ(b[734], char(3));
    EXPECT_EQ(b[735], char(4));
    // A text field is one length byte and then its characters: 221 holds 42 for this path, and the
    // 255 bytes from 222 to 476 are its room, which puts UseLogo at 477.
    EXPECT_EQ(b[221], char(r.LogoFile.size()));
    EXPECT_EQ(b.mid(222, r.LogoFile.size()), r.LogoFile.toLatin1());
    EXPECT_EQ(b.mid(478, 5), QByteArray("\x04Home"));
    // The literal is split because A is a hex digit, and \x08A would be read as one escape.
    EXPECT_EQ(b.mid(736, 9), QByteArray("\x08" "AIR MAIL"));

    EXPECT_EQ(TEnvelopeSettings::read(b), r);
}

TEST(EnvelopeSettings, readsAHandMadeRecordAndClampsLengthBytes)
{
    QByteArray b(837, '\0');
    writeFloat32(b, 8, 9.5f);
    writeFloat32(b, 12, 4.12f);
    b[16] = 1;
    // Length 255 fills the logo field exactly. The length byte alone decides where the text ends,
    // so the 252 zero bytes after abc count as characters and the size is 255, not 3.
    b[221] = char(255);
    b.replace(222, 3, "abc");
    b[736] = char(250); // above the note's 100 bytes: read as 100
    for (int i = 737; i < 837; ++i)
        b[i] = 'n';
    const TEnvelopeSettings r = TEnvelopeSettings::read(b);
    EXPECT_EQ(r.EnvLength, 9.5f);
    EXPECT_EQ(r.EnvHeight, 4.12f);
    EXPECT_EQ(r.Landscape, 1);
    EXPECT_EQ(r.LogoFile.size(), 255);
    EXPECT_TRUE(r.LogoFile.startsWith(QStringLiteral("abc")));
    EXPECT_EQ(r.NoteText, QString(100, u'n'));
}

TEST(EnvelopeSettings, longTextsAreCutToTheirFields)
{
    TEnvelopeSettings r;
    r.NoteText = QString(100, u'a');
    EXPECT_EQ(TEnvelopeSettings::read(r.toBytes()).NoteText, r.NoteText) << "exactly 100 is kept whole";
    r.NoteText = QString(101, u'a');
    // Texts that are too long have to be cut, not wrapped: a bare length byte would turn 300 into
    // 44 and 256 into 0.
    r.ReturnName = QString(300, u'r');
    r.LogoFile = QString(256, u'l');
    const TEnvelopeSettings back = TEnvelopeSettings::read(r.toBytes());
    EXPECT_EQ(back.NoteText, QString(100, u'a'));
    EXPECT_EQ(back.ReturnName, QString(255, u'r'));
    EXPECT_EQ(back.LogoFile, QString(255, u'l'));
}

TEST(EnvelopeSettings, aShortBufferReadsZeroesInsteadOfRunningOff)
{
    // 84 bytes end right after AddressLeft, which sits at 80 to 83. AddressTop would start at 84
    // and reads as 0, while the fields before the cut keep their values.
    const TEnvelopeSettings r = TEnvelopeSettings::read(distinctRecord().toBytes().left(84));
    EXPECT_EQ(r.PageX, 1.25f);
    EXPECT_EQ(r.AddressLeft, 11.25f);
    EXPECT_EQ(r.AddressTop, 0.0f);
    EXPECT_EQ(r.NoteText, QString());
}

TEST(EnvelopeSettings, defaultPositionsOfABusinessEnvelope)
{
    TEnvelopeSettings r;
    r.EnvLength = 9.5f;
    r.EnvHeight = 4.12f;
    DefaultPositions(r);
    EXPECT_EQ(r.Landscape, 1);
    // The address starts at 0.46 of each side: 0.46 x 9.5 = 4.37 and 0.46 x 4.12 = 1.8952. These
    // are results of arithmetic, so EXPECT_FLOAT_EQ allows for rounding.
    EXPECT_FLOAT_EQ(r.AddressLeft, 4.37f);
    EXPECT_FLOAT_EQ(r.AddressTop, 1.8952f);
    EXPECT_FLOAT_EQ(r.BarcodeLeft, 5.25f);
    EXPECT_FLOAT_EQ(r.BarcodeTop, 3.64f);
    EXPECT_FLOAT_EQ(r.NoteTop, 3.296f);
    for (float v : {r.LogoLeft, r.LogoTop, r.ReturnLeft, r.ReturnTop, r.NoteLeft})
        EXPECT_FLOAT_EQ(v, 0.3f);
    EXPECT_FLOAT_EQ(r.LogoWidth, 0.75f);
    EXPECT_FLOAT_EQ(r.LogoHeight, 0.75f);
}

TEST(EnvelopeSettings, defaultFontsAndTheSmallEnvelopeRule)
{
    struct Case { float length, height; int sizes[3]; int wantSizes[3]; quint8 wantStyle[3]; };
    // Under 28 square inches the return font becomes 11 and the address font 12, both with style
    // 0, while the note keeps the size asked for. The limit itself isn't small: 7.0 x 4.0 = 28
    // keeps 14, 14, 12, but 6.9 x 4.0 = 27.6 gives 11, 12, 12. The rule sets sizes rather than
    // capping them, as 10 grows to 11 in the first row.
    const Case cases[] = {
        {4.375f, 5.75f, {10, 12, 10}, {11, 12, 10}, {0, 0, TFontSpec::Bold}},        // 25.2 sq in
        {9.5f, 4.12f, {12, 14, 12}, {12, 14, 12}, {1, 1, 1}},                       // 39.1 sq in
        {7.0f, 4.0f, {14, 14, 12}, {14, 14, 12}, {1, 1, 1}},                        // exactly 28
        {6.9f, 4.0f, {14, 14, 12}, {11, 12, 12}, {0, 0, 1}},
    };
    for (const Case &c : cases) {
        TEnvelopeSettings r;
        r.EnvLength = c.length;
        r.EnvHeight = c.height;
        r.ReturnFont.Color = 0x123456;
        DefaultFonts(r, c.sizes[0], c.sizes[1], c.sizes[2]);
        const TFontSpec *fonts[] = {&r.ReturnFont, &r.AddressFont, &r.NoteFont};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(fonts[i]->Name, QStringLiteral("ARIAL"));
            EXPECT_EQ(fonts[i]->Size, c.wantSizes[i]) << c.length << "x" << c.height << " font " << i;
            EXPECT_EQ(fonts[i]->Style, c.wantStyle[i]) << c.length << "x" << c.height << " font " << i;
            EXPECT_EQ(fonts[i]->Color, 0);
        }
    }
}

TEST(EnvelopeSettings, defaultContent)
{
    // Starting from the filled record proves that the texts are emptied and that the flags 2, 3
    // and 4 are put back to 1.
    TEnvelopeSettings r = distinctRecord();
    DefaultContent(r);
    EXPECT_EQ(r.LogoFile, QString());
    EXPECT_EQ(r.ReturnName, QString());
    EXPECT_EQ(r.NoteText, QString());
    EXPECT_EQ(r.UseLogo, 1);
    EXPECT_EQ(r.UseReturn, 1);
    EXPECT_EQ(r.UseBarcode, 1);
}

TEST(EnvelopeTypes, slotDefaultsByMode)
{
    struct Case { int slot; bool metric; const char *caption; float length, height; int fonts[3]; };
    const Case cases[] = {
        {1, false, " Business ", 9.5f, 4.12f, {12, 14, 12}},
        {2, false, " Personal ", 6.5f, 3.62f, {11, 12, 12}},  // 23.5 square inches
        {3, false, " Catalog ", 9.5f, 6.5f, {14, 14, 12}},
        {4, false, " Invitation ", 5.75f, 4.375f, {11, 12, 10}}, // small-envelope rule
        {1, true, " DL ", 8.66f, 4.33f, {12, 14, 12}},
        {2, true, " C6 ", 6.38f, 4.49f, {12, 14, 12}},
        {3, true, " C5 ", 9.0f, 6.38f, {14, 14, 12}},
        {4, true, " C7 ", 4.49f, 3.19f, {11, 12, 10}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(builtinCaption(c.slot, c.metric), QLatin1String(c.caption));
        const TEnvelopeSettings r = defaultSlotRecord(c.slot, c.metric);
        EXPECT_EQ(r.EnvLength, c.length) << c.slot << c.metric;
        EXPECT_EQ(r.EnvHeight, c.height) << c.slot << c.metric;
        EXPECT_EQ(r.ReturnFont.Size, c.fonts[0]) << c.slot << c.metric;
        EXPECT_EQ(r.AddressFont.Size, c.fonts[1]) << c.slot << c.metric;
        EXPECT_EQ(r.NoteFont.Size, c.fonts[2]) << c.slot << c.metric;
        EXPECT_EQ(r.UseBarcode, 1);
        EXPECT_FLOAT_EQ(r.AddressLeft, 0.46f * c.length);
    }
}

TEST(EnvelopeTypes, buttonPictureBySize)
{
    struct Case { float length, height; EnvelopePicture picture; };
    // The pairs stand on both sides of the limits. From length 6.6 on, height 4.75 separates
    // Business from Catalog. At 6.59 the same height gives Tall, and lower envelopes are Personal
    // at 5.77 but Card at 5.76.
    const Case cases[] = {
        {9.5f, 4.12f, EnvelopePicture::Business}, {6.6f, 4.74f, EnvelopePicture::Business},
        {9.5f, 6.5f, EnvelopePicture::Catalog},   {6.6f, 4.75f, EnvelopePicture::Catalog},
        {6.59f, 4.75f, EnvelopePicture::Tall},    {6.5f, 3.62f, EnvelopePicture::Personal},
        {5.77f, 4.0f, EnvelopePicture::Personal}, {5.76f, 4.0f, EnvelopePicture::Card},
        {5.75f, 4.375f, EnvelopePicture::Card},
    };
    for (const Case &c : cases)
        EXPECT_EQ(envelopePictureFor(c.length, c.height), c.picture) << c.length << "x" << c.height;
    EXPECT_STREQ(envelopePictureName(EnvelopePicture::Tall), "TALL_BMP");
}
