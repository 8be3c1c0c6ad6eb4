/*
 * Tells a text's encoding by trying the surest signs first, and decodes bytes by the encoding
 * found. A byte-order mark decides at once, then zero bytes, then a strict UTF-8 check, and
 * Windows-1252 is what remains. The overload for a head of bytes and the one for a whole device
 * share these steps and differ in how they treat a character cut off at the end. The device must
 * be seekable, since its position is put back after the reading.
 */
#include "exchange/TextEncodingDetection.h"

#include "common/Cp1252.h"

#include <QIODevice>
#include <QStringDecoder>
#include <optional>

namespace envelopia {
namespace {

// Checks UTF-8 fed in pieces; a character may be cut between pieces.
class Utf8Check {
public:
    // The state stays in the members between calls, so pieces must come in file order. One bad
    // byte fails the check for good.
    bool feed(QByteArrayView bytes)
    {
        for (const char byte : bytes) {
            if (!m_ok)
                return false;
            step(quint8(byte));
        }
        return m_ok;
    }
    // True while a character cut off at the end is still pending: the
    // head of a file may cut one in two.
    bool ok() const { return m_ok; }
    // For the true end of a text, where a character still waiting for bytes is an error.
    bool complete() const { return m_ok && m_follow == 0; }

private:
    void step(quint8 byte)
    {
        if (m_follow > 0) {
            if ((byte & 0xC0) != 0x80) {
                m_ok = false;
                return;
            }
            m_code = (m_code << 6) | (byte & 0x3F);
            // The value can be judged only with its last byte. Refused are forms longer than
            // needed (E0 80 AF gives 2F, below 800), surrogates, and values above 10FFFF.
            if (--m_follow == 0 && (m_code < m_least || m_code > 0x10FFFF || (m_code >= 0xD800 && m_code <= 0xDFFF)))
                m_ok = false;
            return;
        }
        if (byte < 0x80)
            return;
        if ((byte & 0xE0) == 0xC0) {
            m_follow = 1;
            m_least = 0x80;
        } else if ((byte & 0xF0) == 0xE0) {
            m_follow = 2;
            m_least = 0x800;
        } else if ((byte & 0xF8) == 0xF0) {
            m_follow = 3;
            m_least = 0x10000;
        } else {
            // A continuation byte with no lead before it, or a byte from F8 up.
            m_ok = false;
            return;
        }
        // Keeps the lead's own bits: five, four or three for 1, 2 or 3 bytes to follow. "é" is C3
        // A9: 3 from the lead, then 3 * 64 + 29 hex gives E9.
        m_code = byte & (0x3F >> m_follow);
    }

    bool m_ok = true;
    int m_follow = 0;
    quint32 m_code = 0;
    quint32 m_least = 0;
};

// UTF-16 without a byte-order mark: text in Latin script has a zero byte
// in nearly every character, always on the same side.
std::optional<TextEncoding> utf16ByZeros(QByteArrayView head)
{
    const QByteArrayView sample = head.first(qMin<qsizetype>(head.size(), 4096));
    const qsizetype pairs = sample.size() / 2;
    if (pairs < 2)
        return std::nullopt;
    qsizetype evenZeros = 0;
    qsizetype oddZeros = 0;
    for (qsizetype i = 0; i + 1 < sample.size(); i += 2) {
        evenZeros += sample[i] == 0;
        oddZeros += sample[i + 1] == 0;
    }
    // Zeros at odd places are high bytes, so the low byte comes first. At least a quarter of the
    // pairs must have one, and under a twentieth a zero on the other side: of 100 pairs, 25 or
    // more against 4 at most.
    if (oddZeros * 4 >= pairs && evenZeros * 20 < pairs)
        return TextEncoding::Utf16LE;
    if (evenZeros * 4 >= pairs && oddZeros * 20 < pairs)
        return TextEncoding::Utf16BE;
    return std::nullopt;
}

std::optional<TextEncoding> byMarkOrZeros(QByteArrayView head)
{
    if (head.startsWith("\xEF\xBB\xBF"))
        return TextEncoding::Utf8Bom;
    if (head.startsWith("\xFF\xFE"))
        return TextEncoding::Utf16LE;
    if (head.startsWith("\xFE\xFF"))
        return TextEncoding::Utf16BE;
    return utf16ByZeros(head);
}

} // namespace

TextEncoding detectTextEncoding(QByteArrayView head)
{
    // This must come before the UTF-8 check: a zero byte is valid UTF-8, so plain ASCII text
    // stored as UTF-16 would pass it.
    if (const auto found = byMarkOrZeros(head))
        return *found;
    Utf8Check check;
    return check.feed(head) ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

TextEncoding detectTextEncoding(QIODevice &file)
{
    const qint64 start = file.pos();
    const QByteArray head = file.read(4096);
    TextEncoding found = TextEncoding::Windows1252;
    if (const auto marked = byMarkOrZeros(head)) {
        found = *marked;
    } else {
        Utf8Check check;
        bool ok = check.feed(head);
        // The same check goes on over the rest, so a character cut between two pieces is still
        // read whole. The first bad byte ends the reading.
        while (ok && !file.atEnd()) {
            const QByteArray piece = file.read(1 << 16);
            if (piece.isEmpty())
                break;
            ok = check.feed(piece);
        }
        // Here the end is the file's own, so a character left unfinished counts against UTF-8.
        found = ok && check.complete() ? TextEncoding::Utf8 : TextEncoding::Windows1252;
    }
    file.seek(start);
    return found;
}

TextEncoding utf16Order(QByteArrayView head)
{
    const auto found = byMarkOrZeros(head);
    // Everything but a big-endian finding, a UTF-8 mark included, becomes little-endian.
    return found == TextEncoding::Utf16BE ? TextEncoding::Utf16BE : TextEncoding::Utf16LE;
}

QString decodeText(QByteArrayView bytes, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8Bom:
        return QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes);
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
        QStringDecoder decode(encoding == TextEncoding::Utf16LE ? QStringConverter::Utf16LE
                                                                : QStringConverter::Utf16BE,
                              QStringConverter::Flag::Default);
        // A mark of either order is cut off, but the order used is the one `encoding` names.
        return decode(bytes.size() >= 2 && (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
                          ? bytes.sliced(2)
                          : bytes);
    }
    case TextEncoding::Utf8:
        return QString::fromUtf8(bytes);
    case TextEncoding::Windows1252:
        // With no default case, the compiler can warn here when an encoding is added to the enum
        // and not handled.
        break;
    }
    return fromCp1252(bytes);
}

QString encodingName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8Bom:
        return QStringLiteral("UTF-8 (with byte-order mark)");
    case TextEncoding::Utf16LE:
        return QStringLiteral("UTF-16 LE");
    case TextEncoding::Utf16BE:
        return QStringLiteral("UTF-16 BE");
    case TextEncoding::Utf8:
        return QStringLiteral("UTF-8");
    case TextEncoding::Windows1252:
        break;
    }
    return QStringLiteral("Windows-1252");
}

} // namespace envelopia
