#pragma once
// What the letter window keeps of the record it was started with: five
// return and five delivery lines of at most 40 characters each, and the
// recipient's e-mail address.
#include "common/LetterWriterInterface.h"

#include <QString>
#include <array>

namespace envelopia {

inline constexpr int kLetterLineLength = 40;

struct LetterAddresses {
    std::array<QString, 5> returnLines;
    std::array<QString, 5> deliveryLines;
    QString email;

    // The record's lines, each cut to 40 characters; the e-mail address
    // only for a new letter.
    static LetterAddresses fromRecord(const TInterFaceRec &record);
};

// A text slot of the record (a null pointer is empty).
QString recordText(const char *text);

} // namespace envelopia
