#pragma once
// One address book entry: a record of 410 bytes, ten text slots of 40
// bytes each (the file around it is AddressBookFile.h).
#include "common/FixedText.h"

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

    static AddressRecord read(QByteArrayView data, qsizetype offset = 0, TextForm form = TextForm::Cp1252);
    void write(QByteArray &data, qsizetype offset, TextForm form = TextForm::Cp1252) const;
    // True when a file of Windows-1252 slots holds every field.
    bool fitsCp1252() const;
    // `text` as a field keeps it: 40 Western letters, fewer of other
    // scripts, cut between whole characters.
    static QString fitted(const QString &text) { return text.left(slotCharacters(text, FieldCapacity)); }

    // Line 1 to Line 5 in order, empty lines left out.
    QStringList addressText() const;

    bool operator==(const AddressRecord &) const = default;
};


} // namespace envelopia
