/*
 * Moves a label record between its bytes and its struct through one table of names, byte offsets
 * and members. Reading, writing and visiting hand that same table to the shared record helpers, so
 * they cannot disagree about an offset. The layout is packed: a font takes 39 bytes (44 to 83), a
 * text its capacity of 255 plus one (201 to 457), and the flag at 715 ends the record at 716.
 * Changing an offset or a capacity would misread label files already saved.
 */
#include "labels/LabelSettings.h"

namespace envelopia {
namespace {

using T = TLabelSettings;

// The byte layout of the record.
const RecordField<T> kFields[] = {
    {"Columns", 0, &T::Columns},
    {"Rows", 4, &T::Rows},
    {"SheetLeft", 8, &T::SheetLeft},
    {"SheetTop", 12, &T::SheetTop},
    {"LabelWidth", 16, &T::LabelWidth},
    {"LabelHeight", 20, &T::LabelHeight},
    {"GapX", 24, &T::GapX},
    {"GapY", 28, &T::GapY},
    {"ReturnLeft", 32, &T::ReturnLeft},
    {"ReturnTop", 36, &T::ReturnTop},
    {"ReturnRight", 40, &T::ReturnRight},
    {"ReturnFont", 44, &T::ReturnFont},
    {"AddressLeft", 83, &T::AddressLeft},
    {"AddressTop", 87, &T::AddressTop},
    {"AddressRight", 91, &T::AddressRight},
    {"AddressFont", 95, &T::AddressFont},
    {"BarcodeLeft", 134, &T::BarcodeLeft},
    {"BarcodeTop", 138, &T::BarcodeTop},
    {"BarcodeRight", 142, &T::BarcodeRight},
    {"BarcodeFont", 146, &T::BarcodeFont},
    {"LogoLeft", 185, &T::LogoLeft},
    {"LogoTop", 189, &T::LogoTop},
    {"LogoWidth", 193, &T::LogoWidth},
    {"LogoHeight", 197, &T::LogoHeight},
    {"LogoFile", 201, &T::LogoFile, T::LogoFileCapacity},
    {"UseLogo", 457, &T::UseLogo},
    {"ReturnName", 458, &T::ReturnName, T::ReturnNameCapacity},
    {"UseReturn", 714, &T::UseReturn},
    {"UseBarcode", 715, &T::UseBarcode},
};

} // namespace

TLabelSettings TLabelSettings::read(QByteArrayView data, qsizetype offset)
{
    return readRecord(kFields, data, offset);
}

void TLabelSettings::write(QByteArray &data, qsizetype offset) const
{
    writeRecord(kFields, *this, ByteSize, data, offset);
}

QByteArray TLabelSettings::toBytes() const
{
    QByteArray data;
    // The array is still empty here, so the write has to bring it to the record's length itself.
    write(data, 0);
    return data;
}

void visitFields(const TLabelSettings &record, RecordFieldVisitor &visitor)
{
    visitRecord(kFields, record, visitor);
}

} // namespace envelopia
