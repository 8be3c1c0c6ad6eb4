#pragma once
// The address book file format: records of 410 bytes, ten text slots of 40
// characters each; record 0 is the header that carries the signature.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace envelopia {

struct AddressRecord {
    static constexpr qsizetype ByteSize = 410;
    static constexpr int FieldCount = 10;
    static constexpr int FieldCapacity = 40;

    std::array<QString, FieldCount> fields; // Line 1..5, Misc 1..5

    static AddressRecord read(QByteArrayView data, qsizetype offset = 0);
    void write(QByteArray &data, qsizetype offset) const;

    // Line 1 to Line 5 in order, empty lines left out.
    QStringList addressText() const;

    bool operator==(const AddressRecord &) const = default;
};

inline constexpr char kAddressBookSignature[] = "Envelopia 1.02";

// The addresses of a whole file's bytes: nothing when the header does not
// carry the signature; a partial record at the end is ignored.
std::optional<QList<AddressRecord>> readAddressRecords(QByteArrayView bytes);

} // namespace envelopia
