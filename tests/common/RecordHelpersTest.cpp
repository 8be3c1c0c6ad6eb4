/*
 * These tests pin down the byte formats a record is built from: Windows-1252 text, little-endian
 * numbers, length-prefixed text slots and the font block that combines them. Expected bytes are
 * mostly spelled out by hand, so a reader and a writer that share the same mistake still fail. The
 * number and text helpers take a buffer and an offset, and the writers lengthen a buffer that is
 * too short. The font tests rest on the other helpers' rules, so a failure there is best traced
 * from the smaller formats up.
 */
#include "common/Cp1252.h"
#include "common/FixedText.h"
#include "common/FontSpec.h"
#include "common/LittleEndian.h"

#include <gtest/gtest.h>

using namespace envelopia;

namespace {
// Takes ints so that values such as 0xFE can stand in a braced list, where narrowing to char would
// not compile. The cast keeps the low eight bits.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}
} // namespace

TEST(Cp1252, mapsHighBytesBothWays)
{
    struct Case { int byte; char16_t character; };
    const Case cases[] = {
        {0x41, u'A'}, {0x80, u'\u20AC'}, {0x85, u'\u2026'}, {0x93, u'\u201C'}, {0x9F, u'\u0178'},
        {0xA0, u'\u00A0'}, {0xE9, u'\u00E9'}, {0xFF, u'\u00FF'},
        // undefined in the set: kept as the control of the same value
        {0x81, u'\u0081'}, {0x9D, u'\u009D'},
    };
    for (const Case &c : cases) {
        const QByteArray b = bytes({c.byte});
        EXPECT_EQ(fromCp1252(b), QString(QChar(c.character))) << c.byte;
        EXPECT_EQ(toCp1252(QString(QChar(c.character))), b) << c.byte;
    }
}

TEST(Cp1252, everyByteSurvivesAReadAndAWrite)
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    EXPECT_EQ(toCp1252(fromCp1252(all)), all);
}

TEST(Cp1252, charactersOutsideTheSetBecomeQuestionMarks)
{
    // Each character outside the set costs one byte, so four characters give four bytes and later
    // text keeps its position.
    EXPECT_EQ(toCp1252(QStringLiteral("a\u0416b\u4E2D")), QByteArray("a?b?"));
}

TEST(Cp1252, namesAndLeavesOutWhatTheSetCannotHold)
{
    struct Case { QString text; QStringList outside; QString kept; };
    // An outside character is listed once, in order of first appearance: the second Ω adds
    // nothing, yet both are removed, which leaves the three spaces after Zoë. A surrogate pair
    // counts as one character, while a lone surrogate is reported by itself.
    const Case cases[] = {
        {QStringLiteral("Zoë €5 – “ok”"), {}, QStringLiteral("Zoë €5 – “ok”")},
        {QStringLiteral("Zoë Ω 東京 Ω"), {"Ω", "東", "京"}, QStringLiteral("Zoë   ")},
        {QStringLiteral("a😀b"), {QStringLiteral("😀")}, QStringLiteral("ab")},
        {QString(QChar(0xD800)) + u'x', {QString(QChar(0xD800))}, QStringLiteral("x")},
        {QString(QChar(0x81)), {}, QString(QChar(0x81))},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(nonCp1252Characters(c.text), c.outside) << qPrintable(c.text);
        EXPECT_EQ(withoutNonCp1252(c.text), c.kept) << qPrintable(c.text);
    }
}

TEST(LittleEndian, readsHandMadeBytes)
{
    // The last four bytes read as 0x41180000, which is 1.1875 times 2 to the power 3, or 9.5. FE
    // FF is 0xFFFE, so the signed reader must give -2, while the one-byte reader gives 0xFE
    // without a sign.
    const QByteArray data = bytes({0x34, 0x12, 0xFE, 0xFF, 0x78, 0x56, 0x34, 0x12, 0x00, 0x00, 0x18, 0x41});
    EXPECT_EQ(readInt16(data, 0), 0x1234);
    EXPECT_EQ(readInt16(data, 2), -2);
    EXPECT_EQ(readInt32(data, 4), 0x12345678);
    EXPECT_FLOAT_EQ(readFloat32(data, 8), 9.5f);
    EXPECT_EQ(readUInt8(data, 2), 0xFE);
}

TEST(LittleEndian, readsPastTheEndGiveZeroAndWritesGrowTheBuffer)
{
    // A value that fits only in part counts as past the end: the 16-bit read at offset 2 has one
    // byte left and gives 0, not 3.
    const QByteArray data = bytes({1, 2, 3});
    EXPECT_EQ(readInt32(data, 0), 0);
    EXPECT_EQ(readInt16(data, 2), 0);
    EXPECT_EQ(readUInt8(data, -1), 0);

    QByteArray out;
    // Writing at offset 2 of an empty buffer fills the gap with zeros. The negative number goes
    // out in two's complement: 65536 - 10000 = 55536 = 0xD8F0, stored as F0 D8.
    writeFloat32(out, 2, 4.12f);
    writeInt16(out, 6, -10000);
    writeInt32(out, 8, 0x00FF0080);
    ASSERT_EQ(out.size(), 12);
    EXPECT_EQ(out.left(2), bytes({0, 0}));
    EXPECT_EQ(out.mid(2, 4), bytes({0x0A, 0xD7, 0x83, 0x40}));
    EXPECT_EQ(out.mid(6, 2), bytes({0xF0, 0xD8}));
    EXPECT_EQ(out.mid(8, 4), bytes({0x80, 0x00, 0xFF, 0x00}));
}

TEST(FixedText, readsAndWritesTheLengthPrefixedSlot)
{
    // The 0xAA filler shows the slot's bounds. Capacity 5 takes six bytes, 1 to 6: the length, the
    // text and zeros over the unused rest. Bytes 0 and 7 onwards must stay untouched.
    QByteArray record(12, '\xAA');
    writeFixedText(record, 1, 5, QStringLiteral("Hi"));
    EXPECT_EQ(record, bytes({0xAA, 2, 'H', 'i', 0, 0, 0, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}));
    EXPECT_EQ(readFixedText(record, 1, 5), QStringLiteral("Hi"));
}

TEST(FixedText, longerTextIsCutNeverRejected)
{
    QByteArray record;
    // The length byte records the four characters kept, not the eight given, so the reader stays
    // inside the slot.
    writeFixedText(record, 0, 4, QStringLiteral("Broadway"));
    EXPECT_EQ(record, bytes({4, 'B', 'r', 'o', 'a'}));
    EXPECT_EQ(readFixedText(record, 0, 4), QStringLiteral("Broa"));
}

TEST(FixedText, lengthByteAboveCapacityReadsAsCapacity)
{
    const QByteArray record = bytes({200, 'a', 'b', 'c', 'd', 'e', 'f'});
    EXPECT_EQ(readFixedText(record, 0, 3), QStringLiteral("abc"));
    // A short buffer is read only as far as it goes.
    EXPECT_EQ(readFixedText(record, 0, 40), QStringLiteral("abcdef"));
    // Offset 7 is the buffer's size, so not even a length byte is there.
    EXPECT_EQ(readFixedText(record, 7, 3), QString());
}

TEST(FixedText, storesEightBitCharacters)
{
    QByteArray record;
    writeFixedText(record, 0, 10, QStringLiteral("Caf\u00E9 \u20AC"));
    EXPECT_EQ(record.left(7), bytes({6, 'C', 'a', 'f', 0xE9, ' ', 0x80}));
    EXPECT_EQ(readFixedText(record, 0, 10), QStringLiteral("Caf\u00E9 \u20AC"));
}

TEST(FontSpec, layoutIsThirtyNineBytes)
{
    // The block is a 31-byte name with its length byte at 0, a 16-bit size at 32, one style byte
    // at 34 and a 32-bit colour at 35, which makes 39. Starting at offset 3 catches code that
    // counts from the start of the record.
    TFontSpec font{QStringLiteral("ARIAL"), 14, TFontSpec::Bold | TFontSpec::Italic, 0x00FF0000};
    QByteArray record(3, 'x');
    font.write(record, 3);
    ASSERT_EQ(record.size(), 3 + TFontSpec::ByteSize);
    EXPECT_EQ(record.mid(3, 6), bytes({5, 'A', 'R', 'I', 'A', 'L'}));
    EXPECT_EQ(record.mid(3 + 32, 2), bytes({14, 0}));
    EXPECT_EQ(record.at(3 + 34), char(3));
    EXPECT_EQ(record.mid(3 + 35, 4), bytes({0, 0, 0xFF, 0}));
    EXPECT_EQ(TFontSpec::read(record, 3), font);
}

TEST(FontSpec, readsAHandMadeBlock)
{
    QByteArray block(39, '\0');
    block[0] = char(40); // above the 31-byte name: read as 31
    for (int i = 1; i < 32; ++i)
        block[i] = 'N';
    // F4 01 is 0x01F4, or 500, which needs both size bytes.
    block[32] = char(0xF4);
    block[33] = char(0x01); // 500 points
    block[34] = char(TFontSpec::Underline | TFontSpec::StrikeOut);
    block[35] = char(0x11);
    const TFontSpec font = TFontSpec::read(block, 0);
    EXPECT_EQ(font.Name, QString(31, u'N'));
    EXPECT_EQ(font.Size, 500);
    EXPECT_EQ(font.Style, 12);
    EXPECT_EQ(font.Color, 0x11);
}
