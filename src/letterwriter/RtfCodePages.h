#pragma once
// The 8-bit text of rich text in the code page its document or font names:
// the document's \ansicpg, a font's \fcharset or \cpg. Single-byte pages
// map each byte; the double-byte pages of East Asia (932, 936, 949, 950)
// take a lead byte and then a trail byte.
#include <QHash>
#include <QString>
#include <QStringDecoder>
#include <array>
#include <map>
#include <optional>

namespace envelopia::rtf {

inline constexpr int kWesternCodePage = 1252;

// The code page of a font's character set; `ansi` for the ANSI set and
// those that name none.
int codePageOfCharset(int charset, int ansi);
// The character set that names a code page; 0 (ANSI) for any other.
int charsetOfCodePage(int codePage);
// The text in the code page's bytes; empty when the page cannot hold it.
QByteArray encodedInCodePage(const QString &text, int codePage);

// The letter's property with the code page each font's name was written in
// (a QVariantMap of name to code page), for names beyond Western text, so a
// save writes them back in it.
inline constexpr char kFontCodePagesProperty[] = "envelopiaFontCodePages";

class CodePageText {
public:
    // The text of one byte in `codePage`: nothing while a lead byte waits
    // for its trail byte.
    std::optional<QString> byte(unsigned char value, int codePage);
    // A lead byte left waiting (a control word came between) is dropped.
    void reset() { m_lead = -1; }

private:
    const std::array<char16_t, 256> &singleByteTable(int codePage);
    // The double-byte page's decoder; null when the system has none.
    QStringDecoder *pairDecoder(int codePage);

    QHash<int, std::array<char16_t, 256>> m_tables;
    std::map<int, QStringDecoder> m_pairDecoders;
    int m_lead = -1;
    int m_leadPage = 0;
};

} // namespace envelopia::rtf
