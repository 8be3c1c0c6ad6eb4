#include "envelope/EnvelopeSettings.h"

#include "common/FixedText.h"
#include "common/LittleEndian.h"

#include <variant>

namespace envelopia {
namespace {

using T = TEnvelopeSettings;

struct Field {
    const char *name;
    qsizetype offset;
    std::variant<float T::*, quint8 T::*, TFontSpec T::*, QString T::*> member;
    int capacity = 0; // text fields only
};

// The byte layout of the record.
const Field kFields[] = {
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

template <class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };

constexpr float kSmallEnvelopeArea = 28.0f;

} // namespace

TEnvelopeSettings TEnvelopeSettings::read(QByteArrayView data, qsizetype offset)
{
    TEnvelopeSettings r;
    for (const Field &f : kFields) {
        const qsizetype at = offset + f.offset;
        std::visit(Overloaded{
                       [&](float T::*m) { r.*m = readFloat32(data, at); },
                       [&](quint8 T::*m) { r.*m = readUInt8(data, at); },
                       [&](TFontSpec T::*m) { r.*m = TFontSpec::read(data, at); },
                       [&](QString T::*m) { r.*m = readFixedText(data, at, f.capacity); },
                   },
                   f.member);
    }
    return r;
}

void TEnvelopeSettings::write(QByteArray &data, qsizetype offset) const
{
    if (data.size() < offset + ByteSize)
        data.append(offset + ByteSize - data.size(), '\0');
    for (const Field &f : kFields) {
        const qsizetype at = offset + f.offset;
        std::visit(Overloaded{
                       [&](float T::*m) { writeFloat32(data, at, this->*m); },
                       [&](quint8 T::*m) { writeUInt8(data, at, this->*m); },
                       [&](TFontSpec T::*m) { (this->*m).write(data, at); },
                       [&](QString T::*m) { writeFixedText(data, at, f.capacity, this->*m); },
                   },
                   f.member);
    }
}

QByteArray TEnvelopeSettings::toBytes() const
{
    QByteArray data;
    write(data, 0);
    return data;
}

void visitFields(const TEnvelopeSettings &r, EnvelopeFieldVisitor &visitor)
{
    for (const Field &f : kFields) {
        std::visit(Overloaded{
                       [&](float T::*m) { visitor.number(f.name, r.*m); },
                       [&](quint8 T::*m) { visitor.number(f.name, r.*m); },
                       [&](TFontSpec T::*m) { visitor.font(f.name, r.*m); },
                       [&](QString T::*m) { visitor.text(f.name, r.*m); },
                   },
                   f.member);
    }
}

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
    r.UseLogo = 1;
    r.ReturnName.clear();
    r.UseReturn = 1;
    r.UseBarcode = 1;
    r.NoteText.clear();
}

} // namespace envelopia
