/*
 * Copies the record's UTF-8 slots into strings that the letter window owns.
 */
#include "letterwriter/LetterAddresses.h"

namespace envelopia {

QString recordText(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

LetterAddresses LetterAddresses::fromRecord(const TInterFaceRec &record)
{
    LetterAddresses a;
    for (int i = 0; i < 5; ++i) {
        // Cut after decoding, so the limit counts UTF-16 units and cannot split a UTF-8 sequence.
        a.returnLines[i] = recordText(record.returnLines[i]).left(kLetterLineLength);
        a.deliveryLines[i] = recordText(record.deliveryLines[i]).left(kLetterLineLength);
    }
    if (record.mode == LETTER_NEW)
        a.email = recordText(record.text);
    return a;
}

} // namespace envelopia
