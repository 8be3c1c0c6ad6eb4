#pragma once
// TFontSpec: the 39-byte font block of the envelope and label records.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace envelopia {

struct TFontSpec {
    static constexpr qsizetype ByteSize = 39;
    static constexpr int NameCapacity = 31;

    // Style bits as stored.
    static constexpr quint8 Bold = 0x01;
    static constexpr quint8 Italic = 0x02;
    static constexpr quint8 Underline = 0x04;
    static constexpr quint8 StrikeOut = 0x08;

    QString Name;
    qint16 Size = 0;  // points
    quint8 Style = 0;
    qint32 Color = 0; // Windows colour value 0x00BBGGRR

    static TFontSpec read(QByteArrayView record, qsizetype offset);
    void write(QByteArray &record, qsizetype offset) const;

    bool operator==(const TFontSpec &) const = default;
};

} // namespace envelopia
