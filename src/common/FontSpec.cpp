/*
 * Converts a font block to and from its place inside a larger record, using the shared slot and
 * integer helpers; read and write must use the same offsets and text form.
 */
#include "common/FontSpec.h"

#include "common/FixedText.h"
#include "common/LittleEndian.h"

namespace envelopia {
namespace {
// The name slot takes 1 + 31 bytes, so the size starts at 32; two bytes of size, one of style and
// four of colour end the block at 39.
constexpr qsizetype kSizeOffset = 32;
constexpr qsizetype kStyleOffset = 34;
constexpr qsizetype kColorOffset = 35;
} // namespace

TFontSpec TFontSpec::read(QByteArrayView record, qsizetype offset)
{
    TFontSpec font;
    font.Name = readFixedText(record, offset, NameCapacity, TextForm::MarkedSlot);
    font.Size = readInt16(record, offset + kSizeOffset);
    font.Style = readUInt8(record, offset + kStyleOffset);
    font.Color = readInt32(record, offset + kColorOffset);
    return font;
}

void TFontSpec::write(QByteArray &record, qsizetype offset) const
{
    writeFixedText(record, offset, NameCapacity, Name, TextForm::MarkedSlot);
    writeInt16(record, offset + kSizeOffset, Size);
    writeUInt8(record, offset + kStyleOffset, Style);
    writeInt32(record, offset + kColorOffset, Color);
}

} // namespace envelopia
