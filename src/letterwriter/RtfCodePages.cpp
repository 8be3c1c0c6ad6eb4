/*
 * Turns the bytes of 8-bit rich text into Unicode and back, and maps font character sets to code
 * pages. CodePageText is fed one byte at a time: the lead byte of a double-byte page is held in
 * m_lead until the next call completes the pair, and other bytes go through a 256-entry table
 * built when the page is first used. Tables and pair decoders are cached in the object, so one
 * object should serve a whole reading.
 */
#include "letterwriter/RtfCodePages.h"

#include "common/Cp1252.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace envelopia::rtf {
namespace {

// The decoder names of the code pages rich text uses.
QByteArray decoderName(int codePage)
{
    switch (codePage) {
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "Big5";
    case 874: return "windows-874";
    case 437: return "IBM437";
    case 850: return "IBM850";
    case 10000: return "macintosh";
    default: break;
    }
    if (codePage >= 1250 && codePage <= 1258)
        return "windows-" + QByteArray::number(codePage);
    // With an empty name, singleByteTable() falls back to Western text and encodedInCodePage()
    // gives no bytes.
    return {};
}

bool isDoubleByte(int codePage)
{
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950;
}

bool isLeadByte(int codePage, unsigned char value)
{
    if (codePage == 932)
        return (value >= 0x81 && value <= 0x9F) || (value >= 0xE0 && value <= 0xFC);
    return value >= 0x81 && value <= 0xFE;
}

} // namespace

int codePageOfCharset(int charset, int ansi)
{
    switch (charset) {
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 255: return 437;
    default: return ansi; // 0 ANSI, 1 default, 2 symbol and the rest
    }
}

int charsetOfCodePage(int codePage)
{
    // Inverts codePageOfCharset() by trial, so the pairs are written down once: 1251 matches at
    // 204.
    for (const int charset : {77, 128, 129, 134, 136, 161, 162, 163, 177, 178, 186, 204, 222, 238, 255})
        if (codePageOfCharset(charset, 0) == codePage)
            return charset;
    return 0;
}

QByteArray encodedInCodePage(const QString &text, int codePage)
{
    const QByteArray name = decoderName(codePage);
    if (name.isEmpty())
        return {};
    QStringEncoder encoder(name.constData(), QStringEncoder::Flag::Stateless);
    if (!encoder.isValid())
        return {};
    const QByteArray bytes = encoder(text);
    return encoder.hasError() ? QByteArray() : bytes;
}

const std::array<char16_t, 256> &CodePageText::singleByteTable(int codePage)
{
    auto found = m_tables.find(codePage);
    if (found != m_tables.end())
        return *found;
    std::array<char16_t, 256> table{};
    const QByteArray name = decoderName(codePage);
    QStringDecoder decoder(name.isEmpty() ? "windows-1252" : name.constData(), QStringDecoder::Flag::Stateless);
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        const QString one = decoder.isValid() && codePage != kWesternCodePage ? QString(decoder(QByteArrayView(&byte, 1)))
                                                                              : fromCp1252(QByteArrayView(&byte, 1));
        // A byte the page gives no character for shows as U+FFFD.
        table[std::size_t(b)] = one.isEmpty() ? char16_t(0xFFFD) : one.at(0).unicode();
    }
    return *m_tables.insert(codePage, table);
}

QStringDecoder *CodePageText::pairDecoder(int codePage)
{
    auto found = m_pairDecoders.find(codePage);
    // A decoder that turns out invalid is cached too, so a page the system lacks is tried once.
    if (found == m_pairDecoders.end())
        found = m_pairDecoders
                    .emplace(codePage, QStringDecoder(decoderName(codePage).constData(), QStringDecoder::Flag::Stateless))
                    .first;
    return found->second.isValid() ? &found->second : nullptr;
}

std::optional<QString> CodePageText::byte(unsigned char value, int codePage)
{
    // The pair is decoded in m_leadPage, the page the lead byte came in, whatever page this call
    // names. In 932, 0x82 returns nothing and 0xA0 after it returns U+3042.
    if (m_lead >= 0) {
        const char pair[2] = {char(m_lead), char(value)};
        m_lead = -1;
        QStringDecoder *decoder = pairDecoder(m_leadPage);
        const QString text = decoder ? QString((*decoder)(QByteArrayView(pair, 2))) : QString();
        return text.size() == 1 ? text : QString(QChar::ReplacementCharacter);
    }
    // Without a decoder for the page no lead byte is held, and each byte goes through the table by
    // itself.
    if (isDoubleByte(codePage) && isLeadByte(codePage, value) && pairDecoder(codePage)) {
        m_lead = value;
        m_leadPage = codePage;
        return std::nullopt;
    }
    return QString(QChar(singleByteTable(codePage)[value]));
}

} // namespace envelopia::rtf
