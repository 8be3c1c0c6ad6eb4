#pragma once
// TEnvelopeSettings: everything that decides how one envelope slot prints.
// Its 837-byte layout is the record of the envelope data files and of saved
// layouts, so it is read and written byte for byte.
#include "common/FontSpec.h"
#include "common/RecordLayout.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace envelopia {

struct TEnvelopeSettings {
    static constexpr qsizetype ByteSize = 837;
    static constexpr int LogoFileCapacity = 255;
    static constexpr int ReturnNameCapacity = 255;
    static constexpr int NoteTextCapacity = 100;

    // Inches from the top-left corner of the envelope, long side horizontal.
    float PageX = 0;
    float PageY = 0;
    float EnvLength = 0;
    float EnvHeight = 0;
    quint8 Landscape = 0;
    float LogoLeft = 0;
    float LogoTop = 0;
    float LogoWidth = 0;
    float LogoHeight = 0;
    float ReturnLeft = 0;
    float ReturnTop = 0;
    TFontSpec ReturnFont;
    float AddressLeft = 0;
    float AddressTop = 0;
    TFontSpec AddressFont;
    float BarcodeLeft = 0;
    float BarcodeTop = 0;
    TFontSpec SpareFont; // carried by files and layouts, never used
    float NoteLeft = 0;
    float NoteTop = 0;
    TFontSpec NoteFont;
    QString LogoFile;    // empty: the built-in picture
    quint8 UseLogo = 0;
    QString ReturnName;  // key in the return-address list
    quint8 UseReturn = 0;
    quint8 UseBarcode = 0;
    QString NoteText;

    // Reads one record at `offset`; bytes missing at the end read as zero.
    static TEnvelopeSettings read(QByteArrayView data, qsizetype offset = 0);
    void write(QByteArray &data, qsizetype offset) const;
    QByteArray toBytes() const;

    bool operator==(const TEnvelopeSettings &) const = default;
};

// True when every position, size and page value is a finite number (a
// record read from outside may hold anything in its floats).
bool hasFiniteNumbers(const TEnvelopeSettings &record);

// Positions of every item from the record's own length and height.
void DefaultPositions(TEnvelopeSettings &record);
// "ARIAL" bold in the given sizes; envelopes under 28 square inches get a
// regular 11-point return and 12-point delivery address.
void DefaultFonts(TEnvelopeSettings &record, int returnSize, int addressSize, int noteSize);
void DefaultContent(TEnvelopeSettings &record);

// The fields of the record by name, in their byte order.
void visitFields(const TEnvelopeSettings &record, RecordFieldVisitor &visitor);

} // namespace envelopia
