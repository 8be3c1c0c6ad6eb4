#pragma once
// TLabelSettings: one label type's sheet geometry and label contents. Its
// 716-byte layout is the record of the label data files and of saved label
// layouts, so it is read and written byte for byte.
#include "common/FontSpec.h"
#include "common/RecordLayout.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace envelopia {

struct TLabelSettings {
    static constexpr qsizetype ByteSize = 716;
    static constexpr int LogoFileCapacity = 255;
    static constexpr int ReturnNameCapacity = 255;

    // The sheet: inches from the paper's top-left corner.
    qint32 Columns = 0;
    qint32 Rows = 0;
    float SheetLeft = 0;
    float SheetTop = 0;
    float LabelWidth = 0;
    float LabelHeight = 0;
    float GapX = 0;
    float GapY = 0;
    // One label: inches from the label's top-left corner.
    float ReturnLeft = 0;
    float ReturnTop = 0;
    float ReturnRight = 0; // kept from the right edge when aligned right or centred
    TFontSpec ReturnFont;
    float AddressLeft = 0;
    float AddressTop = 0;
    float AddressRight = 0;
    TFontSpec AddressFont;
    float BarcodeLeft = 0;
    float BarcodeTop = 0;
    float BarcodeRight = 0; // kept and copied, never used for printing
    TFontSpec BarcodeFont;
    float LogoLeft = 0;
    float LogoTop = 0;
    float LogoWidth = 0;
    float LogoHeight = 0;
    QString LogoFile;   // empty: the label window's built-in picture
    quint8 UseLogo = 0;
    QString ReturnName; // first line of the chosen return address
    quint8 UseReturn = 0;
    quint8 UseBarcode = 0;

    // Reads one record at `offset`; bytes missing at the end read as zero.
    static TLabelSettings read(QByteArrayView data, qsizetype offset = 0);
    void write(QByteArray &data, qsizetype offset) const;
    QByteArray toBytes() const;

    bool operator==(const TLabelSettings &) const = default;
};

// The fields of the record by name, in their byte order.
void visitFields(const TLabelSettings &record, RecordFieldVisitor &visitor);

} // namespace envelopia
