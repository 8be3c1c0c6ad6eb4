/*
 * Reads and writes length-prefixed text slots and works out how much of a text a slot keeps.
 * Reading clamps the stored length, decodes by form, then cuts the decoded UTF-8 again; writing
 * encodes through slotBytes and fills the rest of the slot. Both directions, and the functions
 * that only measure, rely on charactersThatFit for UTF-8, so a text shortened by fittedToSlot is
 * stored without a further cut.
 */
#include "common/FixedText.h"

#include "common/Cp1252.h"
#include "common/LittleEndian.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace envelopia {

QString readFixedText(QByteArrayView record, qsizetype offset, int capacity, TextForm form)
{
    if (offset < 0 || offset >= record.size())
        return {};
    // The slot size less its length byte is the most text it can hold: for capacity 31 that is 31
    // bytes, or 93 in WideUtf8. A larger stored length would run into the next field.
    qsizetype length = std::min<qsizetype>(readUInt8(record, offset), fixedTextSize(capacity, form) - 1);
    length = std::min(length, record.size() - offset - 1);
    QByteArrayView bytes = record.sliced(offset + 1, length);
    if (form == TextForm::MarkedSlot) {
        if (!bytes.startsWith(QByteArrayView(kUtf8SlotMark, kUtf8SlotMarkSize)))
            return fromCp1252(bytes);
        bytes = bytes.sliced(kUtf8SlotMarkSize);
        // The mark uses up three bytes of the slot, so a capacity of 31 leaves 28 for the text.
        capacity -= int(kUtf8SlotMarkSize);
    } else if (form == TextForm::Cp1252) {
        return fromCp1252(bytes);
    } else if (form == TextForm::WideUtf8) {
        const QString text = QString::fromUtf8(bytes);
        return text.left(charactersThatFit(text, capacity, form));
    }
    // Damaged bytes become replacement characters, which take more room: the
    // text is kept to what its slot can hold again.
    const QString text = QString::fromUtf8(bytes);
    return text.left(charactersThatFit(text, capacity, TextForm::Utf8));
}

namespace {

// A marked slot holds Windows-1252 when the text fits it - unless the text
// would then begin with the mark's own three characters and read back as
// UTF-8.
bool needsMarkedUtf8(QStringView text)
{
    return !fitsCp1252(text) || text.startsWith(fromCp1252(QByteArrayView(kUtf8SlotMark, kUtf8SlotMarkSize)));
}

QByteArray slotBytes(const QString &text, int capacity, TextForm form)
{
    switch (form) {
    case TextForm::Cp1252: return toCp1252(text).left(capacity);
    case TextForm::Utf8:
    // The cut is made on the text before encoding; cutting the encoded bytes could split a
    // character.
    case TextForm::WideUtf8: return QStringView(text).left(charactersThatFit(text, capacity, form)).toUtf8();
    case TextForm::MarkedSlot:
        if (!needsMarkedUtf8(text))
            return toCp1252(text).left(capacity);
        // With no room for anything after the mark, the slot is left empty.
        if (capacity <= kUtf8SlotMarkSize)
            return {};
        return QByteArray(kUtf8SlotMark, kUtf8SlotMarkSize)
             + slotBytes(text, capacity - int(kUtf8SlotMarkSize), TextForm::Utf8);
    }
    return {};
}

} // namespace

void writeFixedText(QByteArray &record, qsizetype offset, int capacity, const QString &text, TextForm form)
{
    const QByteArray bytes = slotBytes(text, capacity, form);
    const qsizetype end = offset + fixedTextSize(capacity, form);
    if (record.size() < end)
        record.append(end - record.size(), '\0');
    // The length has one byte, so the encoded text must not pass 255 bytes; in WideUtf8 that means
    // a capacity of at most 85.
    writeUInt8(record, offset, quint8(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), record.begin() + offset + 1);
    // Clears what a longer earlier text left behind when a record is written over.
    std::fill(record.begin() + offset + 1 + bytes.size(), record.begin() + end, '\0');
}

qsizetype encodedSize(QStringView text, TextForm form)
{
    // These forms count code units, not bytes. WideUtf8 can do so because a UTF-16 unit never
    // needs more than three UTF-8 bytes, the room its slot sets aside for each.
    if (form == TextForm::Cp1252 || form == TextForm::WideUtf8)
        return text.size();
    if (form == TextForm::MarkedSlot)
        return needsMarkedUtf8(text) ? kUtf8SlotMarkSize + encodedSize(text, TextForm::Utf8) : text.size();
    qsizetype bytes = 0;
    // For example "é" adds 2 and "€" adds 3.
    for (const QChar c : text)
        bytes += c.unicode() < 0x80 ? 1 : c.unicode() < 0x800 ? 2 : c.isSurrogate() ? 2 : 3; // a pair makes 4
    return bytes;
}

QString fittedToSlot(const QString &text, int capacity, TextForm form)
{
    return text.left(charactersThatFit(text, capacity, form));
}

qsizetype slotCharacters(QStringView text, int capacity, TextForm form)
{
    if (form == TextForm::MarkedSlot || form == TextForm::WideUtf8)
        return charactersThatFit(text, capacity, form);
    // The form passed in has no effect here; the text decides. With capacity 31, a text of "é"
    // keeps 31 characters, while Cyrillic letters at two bytes each keep 15.
    return charactersThatFit(text, capacity, fitsCp1252(text) ? TextForm::Cp1252 : TextForm::Utf8);
}

qsizetype charactersThatFit(QStringView text, int capacity, TextForm form)
{
    if (form == TextForm::Cp1252)
        return std::min<qsizetype>(text.size(), capacity);
    if (form == TextForm::MarkedSlot) {
        if (!needsMarkedUtf8(text))
            return std::min<qsizetype>(text.size(), capacity);
        return charactersThatFit(text, std::max(0, capacity - int(kUtf8SlotMarkSize)), TextForm::Utf8);
    }
    // A text that fits whole needs no search for boundaries.
    if (encodedSize(text, form) <= capacity)
        return text.size();
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype kept = 0;
    qsizetype bytes = 0;
    for (qsizetype next = characters.toNextBoundary(); next > 0; next = characters.toNextBoundary()) {
        // The toolkit's finder can place a boundary inside a UTF-16 pair
        // after some marks; half a pair is no character, so it is no place
        // to cut.
        if (next < text.size() && text[next - 1].isHighSurrogate() && text[next].isLowSurrogate())
            continue;
        // Measures from the last accepted cut, so a boundary skipped above has its units counted
        // with the next piece. For "aé€" in Utf8 with capacity 5 the total runs 1, 3, 6, and the
        // cut stays after "é".
        bytes += encodedSize(text.sliced(kept, next - kept), form);
        if (bytes > capacity)
            break;
        kept = next;
    }
    return kept;
}

} // namespace envelopia
