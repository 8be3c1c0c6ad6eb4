#pragma once
// One address book entry: a record of ten text slots of 40 characters, 410
// bytes in the Windows-1252 form (and the earlier Unicode one, whose slots
// held 40 bytes), 1210 in the Unicode form (the file around it is
// AddressBookFile.h).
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
    static constexpr qsizetype WideByteSize = 1210;
    static constexpr qsizetype byteSize(TextForm form) { return form == TextForm::WideUtf8 ? WideByteSize : ByteSize; }
    static constexpr int FieldCount = 10;
    static constexpr int FieldCapacity = 40;

    std::array<QString, FieldCount> fields; // Line 1..5, Misc 1..5

    static AddressRecord read(QByteArrayView data, qsizetype offset = 0, TextForm form = TextForm::Cp1252);
    void write(QByteArray &data, qsizetype offset, TextForm form = TextForm::Cp1252) const;
    // True when a file of Windows-1252 slots holds every field.
    bool fitsCp1252() const;
    // `text` as a field keeps it: 40 characters of any script, cut between
    // whole characters.
    static QString fitted(const QString &text)
    {
        return text.left(slotCharacters(text, FieldCapacity, TextForm::WideUtf8));
    }

    // Line 1 to Line 5 in order, empty lines left out.
    QStringList addressText() const;

    bool operator==(const AddressRecord &) const = default;
};


} // namespace envelopia
