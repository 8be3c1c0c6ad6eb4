#include "exchange/TextEncodingDetection.h"

#include "common/Cp1252.h"

#include <QStringDecoder>

namespace envelopia {
namespace {

// Whether the bytes are well-formed UTF-8; an incomplete sequence right at
// the end is allowed (the head may cut a character in two).
bool isUtf8(QByteArrayView bytes)
{
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        const auto lead = quint8(bytes[i]);
        int follow = 0;
        quint32 least = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            follow = 1;
            least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            follow = 2;
            least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            follow = 3;
            least = 0x10000;
        } else {
            return false;
        }
        quint32 code = lead & (0x3F >> follow);
        for (int k = 1; k <= follow; ++k) {
            if (i + k >= size)
                return true; // cut off by the head
            const auto next = quint8(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += follow + 1;
    }
    return true;
}

} // namespace

TextEncoding detectTextEncoding(QByteArrayView head)
{
    if (head.startsWith("\xEF\xBB\xBF"))
        return TextEncoding::Utf8Bom;
    if (head.startsWith("\xFF\xFE"))
        return TextEncoding::Utf16LE;
    if (head.startsWith("\xFE\xFF"))
        return TextEncoding::Utf16BE;
    return isUtf8(head) ? TextEncoding::Utf8 : TextEncoding::Windows1252;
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
        return decode(bytes.size() >= 2 && (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
                          ? bytes.sliced(2)
                          : bytes);
    }
    case TextEncoding::Utf8:
        return QString::fromUtf8(bytes);
    case TextEncoding::Windows1252:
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
