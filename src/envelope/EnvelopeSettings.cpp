/*
 * Turns an envelope record into bytes and back, and fills it with default values. Reading, writing
 * and visiting all go through the one field table, so a field's place in the record is stated
 * once. The default functions work on a record whose length and height are already set, since both
 * the positions and the fonts depend on them.
 */
#include "envelope/EnvelopeSettings.h"

#include <cmath>

#include "common/RecordLayout.h"

namespace envelopia {
namespace {

using T = TEnvelopeSettings;

// The byte layout of the record.
const RecordField<T> kFields[] = {
    {"PageX", 0, &T::PageX},
    {"PageY", 4, &T::PageY},
    {"EnvLength", 8, &T::EnvLength},
    {"EnvHeight", 12, &T::EnvHeight},
    {"Landscape", 16, &T::Landscape},
    {"LogoLeft", 17, &T::LogoLeft},
    {"LogoTop", 21, &T::LogoTop},
    {"LogoWidth", 25, &T::LogoWidth},
    {"LogoHeight", 29, &T::LogoHeight},
    {"ReturnLeft", 33, &T::ReturnLeft},
    {"ReturnTop", 37, &T::ReturnTop},
    {"ReturnFont", 41, &T::ReturnFont},
    {"AddressLeft", 80, &T::AddressLeft},
    {"AddressTop", 84, &T::AddressTop},
    {"AddressFont", 88, &T::AddressFont},
    {"BarcodeLeft", 127, &T::BarcodeLeft},
    {"BarcodeTop", 131, &T::BarcodeTop},
    {"SpareFont", 135, &T::SpareFont},
    {"NoteLeft", 174, &T::NoteLeft},
    {"NoteTop", 178, &T::NoteTop},
    {"NoteFont", 182, &T::NoteFont},
    {"LogoFile", 221, &T::LogoFile, T::LogoFileCapacity},
    {"UseLogo", 477, &T::UseLogo},
    {"ReturnName", 478, &T::ReturnName, T::ReturnNameCapacity},
    {"UseReturn", 734, &T::UseReturn},
    {"UseBarcode", 735, &T::UseBarcode},
    {"NoteText", 736, &T::NoteText, T::NoteTextCapacity},
};

// In square inches. A 6.5 by 3.62 envelope has 23.53 and counts as small; a 9.5 by 4.12 one has
// 39.14 and does not.
constexpr float kSmallEnvelopeArea = 28.0f;

} // namespace

TEnvelopeSettings TEnvelopeSettings::read(QByteArrayView data, qsizetype offset)
{
    return readRecord(kFields, data, offset);
}

void TEnvelopeSettings::write(QByteArray &data, qsizetype offset) const
{
    // The table has to agree with ByteSize: its last field starts at 736 and takes 101 bytes for a
    // capacity of 100, which ends at 837.
    writeRecord(kFields, *this, ByteSize, data, offset);
}

QByteArray TEnvelopeSettings::toBytes() const
{
    QByteArray data;
    write(data, 0);
    return data;
}

void visitFields(const TEnvelopeSettings &r, RecordFieldVisitor &visitor)
{
    visitRecord(kFields, r, visitor);
}

bool hasFiniteNumbers(const TEnvelopeSettings &r)
{
    // The list is written out by hand, so a new float in the record must be added here too, or a
    // NaN or infinity in it would go unnoticed.
    for (const float value : {r.PageX, r.PageY, r.EnvLength, r.EnvHeight, r.LogoLeft, r.LogoTop, r.LogoWidth,
                              r.LogoHeight, r.ReturnLeft, r.ReturnTop, r.AddressLeft, r.AddressTop, r.BarcodeLeft,
                              r.BarcodeTop, r.NoteLeft, r.NoteTop}) {
        if (!std::isfinite(value))
            return false;
    }
    return true;
}

// Leaves PageX and PageY alone. For 9.5 by 4.12 the address goes to 4.37 and 1.895, the bar code
// to 5.25 and 3.64, and the note's top to 3.296.
void DefaultPositions(TEnvelopeSettings &r)
{
    // Worked in double and stored once, so each value is the nearest float
    // to the exact product.
    const double length = r.EnvLength;
    const double height = r.EnvHeight;
    r.Landscape = 1;
    r.LogoLeft = 0.3f;
    r.LogoTop = 0.3f;
    r.LogoWidth = 0.75f;
    r.LogoHeight = 0.75f;
    r.ReturnLeft = 0.3f;
    r.ReturnTop = 0.3f;
    r.AddressLeft = float(0.46 * length);
    r.AddressTop = float(0.46 * height);
    r.BarcodeLeft = float(length - 4.25);
    r.BarcodeTop = float(height - 0.48);
    r.NoteLeft = 0.3f;
    r.NoteTop = float(height - 0.2 * height);
}

void DefaultFonts(TEnvelopeSettings &r, int returnSize, int addressSize, int noteSize)
{
    for (TFontSpec *font : {&r.ReturnFont, &r.AddressFont, &r.NoteFont}) {
        font->Name = QStringLiteral("ARIAL");
        font->Style = TFontSpec::Bold;
    }
    r.ReturnFont.Size = qint16(returnSize);
    r.AddressFont.Size = qint16(addressSize);
    r.NoteFont.Size = qint16(noteSize);
    // Comes after the sizes are stored so that it overrides them. The note font is not touched and
    // keeps its requested size and bold style.
    if (r.EnvLength * r.EnvHeight < kSmallEnvelopeArea) {
        r.ReturnFont.Size = 11;
        r.AddressFont.Size = 12;
        r.ReturnFont.Style = 0;
        r.AddressFont.Style = 0;
    }
    for (TFontSpec *font : {&r.ReturnFont, &r.AddressFont, &r.NoteFont})
        font->Color = 0;
}

void DefaultContent(TEnvelopeSettings &r)
{
    r.LogoFile.clear();
    // Together with the cleared LogoFile, this makes a new record print the built-in picture.
    r.UseLogo = 1;
    r.ReturnName.clear();
    r.UseReturn = 1;
    r.UseBarcode = 1;
    r.NoteText.clear();
}

} // namespace envelopia
