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
