#include "common/Cp1252.h"

#include <algorithm>
#include <array>
#include <optional>

namespace envelopia {
namespace {

// Characters of the bytes 0x80 to 0x9F; the rest of the set equals Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::optional<char> byteOf(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == c)
            return static_cast<char>(0x80 + i);
    }
    return std::nullopt;
}

char byteFor(char16_t c) { return byteOf(c).value_or('?'); }

// Calls `visit` with each whole character of `text` (a surrogate pair is one
// character) and the view of its code units.
template <class Visit>
void forEachCharacter(QStringView text, Visit visit)
{
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype width = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        const char32_t c = width == 2 ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
        visit(c, text.mid(i, width));
        i += width;
    }
}

} // namespace

QString fromCp1252(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return {};
    // Without the bytes 0x80 to 0x9F the set is Latin-1, which the toolkit
    // converts many bytes at a time.
    if (std::none_of(bytes.begin(), bytes.end(), [](char b) { return (static_cast<unsigned char>(b) & 0xE0) == 0x80; }))
        return QString::fromLatin1(bytes);
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = (b >= 0x80 && b < 0xA0) ? QChar(kHighControls[b - 0x80]) : QChar(char16_t(b));
    }
    return text;
}

QByteArray toCp1252(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text)
        bytes.append(byteFor(c.unicode()));
    return bytes;
}

QStringList nonCp1252Characters(QStringView text)
{
    QStringList found;
    forEachCharacter(text, [&](char32_t c, QStringView unit) {
        if (!byteOf(c) && !found.contains(unit))
            found << unit.toString();
    });
    return found;
}

bool fitsCp1252(QStringView text)
{
    for (const QChar c : text) {
        if (!byteOf(c.unicode()))
            return false;
    }
    return true;
}

QString withoutNonCp1252(QStringView text)
{
    QString kept;
    kept.reserve(text.size());
    forEachCharacter(text, [&](char32_t c, QStringView unit) {
        if (byteOf(c))
            kept += unit;
    });
    return kept;
}

} // namespace envelopia
