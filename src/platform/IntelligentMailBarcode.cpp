#include "platform/IntelligentMailBarcode.h"

#include "common/Units.h"

#include <array>

namespace envelopia {
namespace {

using Wide = unsigned __int128;

bool allDigits(const QString &text)
{
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// The 13-bit characters with `bits` bits set, in the postal standard's order:
// each pair of a pattern and its mirror image from the front, patterns that
// are their own mirror image from the back.
template <int Length>
std::array<quint16, Length> characterTable(int bits)
{
    std::array<quint16, Length> table{};
    int lower = 0;
    int upper = Length - 1;
    for (int value = 0; value < 8192; ++value) {
        if (__builtin_popcount(unsigned(value)) != bits)
            continue;
        int mirror = 0;
        for (int b = 0; b < 13; ++b)
            mirror |= ((value >> b) & 1) << (12 - b);
        if (mirror < value)
            continue;
        if (mirror == value) {
            table[upper--] = quint16(value);
        } else {
            table[lower++] = quint16(value);
            table[lower++] = quint16(mirror);
        }
    }
    return table;
}

// Each bar's descender and ascender: the character (A = 0 ... J = 9) and
// the bit of it that sets them, bar 1 to bar 65, as the postal standard's
// bar-to-character table gives them.
struct BarSource {
    quint8 descenderCharacter, descenderBit, ascenderCharacter, ascenderBit;
};
constexpr BarSource kBarSources[kImbBarCount] = {
    {7, 2, 4, 3}, {1, 10, 0, 0}, {9, 12, 2, 8}, {5, 5, 6, 11}, {8, 9, 3, 1}, {0, 1, 5, 12}, {2, 5, 1, 8},
    {4, 4, 9, 11}, {6, 3, 8, 10}, {3, 9, 7, 6}, {5, 11, 1, 4}, {8, 5, 2, 12}, {9, 10, 0, 2}, {7, 1, 6, 7},
    {3, 6, 4, 9}, {0, 3, 8, 6}, {6, 4, 2, 7}, {1, 1, 9, 9}, {7, 10, 5, 2}, {4, 0, 3, 8}, {6, 2, 0, 4},
    {8, 11, 1, 0}, {9, 8, 3, 12}, {2, 6, 7, 7}, {5, 1, 4, 10}, {1, 12, 6, 9}, {7, 3, 8, 0}, {5, 8, 9, 7},
    {4, 6, 2, 10}, {3, 4, 0, 5}, {8, 4, 5, 7}, {7, 11, 1, 9}, {6, 0, 9, 6}, {0, 6, 4, 8}, {2, 1, 3, 2},
    {5, 9, 8, 12}, {4, 11, 6, 1}, {9, 5, 7, 4}, {3, 3, 1, 2}, {0, 7, 2, 0}, {1, 3, 4, 1}, {6, 10, 3, 5},
    {8, 7, 9, 4}, {2, 11, 5, 6}, {0, 8, 7, 12}, {4, 2, 8, 1}, {5, 10, 3, 0}, {9, 3, 0, 9}, {6, 5, 2, 4},
    {7, 8, 1, 7}, {5, 0, 4, 5}, {2, 3, 0, 10}, {6, 12, 9, 2}, {3, 11, 1, 6}, {8, 8, 7, 9}, {5, 4, 0, 11},
    {1, 5, 2, 2}, {9, 1, 4, 12}, {8, 3, 6, 6}, {7, 0, 3, 7}, {4, 7, 7, 5}, {0, 12, 1, 11}, {2, 9, 9, 0},
    {6, 8, 5, 3}, {3, 10, 8, 2},
};

Wide digitsValue(const QString &digits)
{
    Wide value = 0;
    for (QChar c : digits)
        value = value * 10 + Wide(c.digitValue());
    return value;
}

// The 11-bit frame check sequence over the 102 bits of the data, most
// significant first (generator polynomial 0xF35, start 0x7FF).
int frameCheckSequence(Wide data)
{
    std::array<quint8, 13> bytes{};
    for (int i = 12; i >= 0; --i) {
        bytes[i] = quint8(data & 0xFF);
        data >>= 8;
    }
    int fcs = 0x7FF;
    const auto feed = [&fcs](int byte, int firstBit) {
        int shifted = byte << 3;
        for (int bit = firstBit; bit < 8; ++bit) {
            fcs = ((fcs ^ shifted) & 0x400) ? (fcs << 1) ^ 0xF35 : fcs << 1;
            fcs &= 0x7FF;
            shifted <<= 1;
        }
    };
    feed(bytes[0] << 2, 2); // the two highest bits of the first byte hold no data
    for (int i = 1; i < 13; ++i)
        feed(bytes[i], 0);
    return fcs;
}

} // namespace

QString ImbFields::problem() const
{
    if (barcodeId.size() != 2 || !allDigits(barcodeId) || barcodeId[1] > u'4')
        return QStringLiteral("The barcode identifier must be two digits, the second 0 to 4.");
    if (serviceType.size() != 3 || !allDigits(serviceType))
        return QStringLiteral("The service type must be three digits.");
    const bool longMailer = mailerId.startsWith(u'9');
    if (!allDigits(mailerId) || mailerId.size() != (longMailer ? 9 : 6))
        return QStringLiteral("The mailer ID must be six digits, or nine when it begins with 9.");
    if (!allDigits(serialNumber) || serialNumber.size() != (longMailer ? 6 : 9))
        return QStringLiteral("The serial number must be %1 digits with this mailer ID.").arg(longMailer ? 6 : 9);
    if (!allDigits(routingCode) || !QList<qsizetype>{0, 5, 9, 11}.contains(routingCode.size()))
        return QStringLiteral("The ZIP code must have 5, 9 or 11 digits.");
    return {};
}

QString ImbFields::humanReadable() const
{
    QString text = barcodeId + u' ' + serviceType + u' ' + mailerId + u' ' + serialNumber;
    if (!routingCode.isEmpty())
        text += u' ' + routingCode;
    return text;
}

QString imbBars(const ImbFields &fields)
{
    if (const QString problem = fields.problem(); !problem.isEmpty())
        throw BarcodeError(problem);
    // The fields as one number: the routing code (offset by its length
    // class), then the two identifier digits (the second in base 5), then
    // the other eighteen tracking digits.
    Wide value = 0;
    const Wide zip = digitsValue(fields.routingCode);
    switch (fields.routingCode.size()) {
    case 5: value = zip + 1; break;
    case 9: value = zip + 100000 + 1; break;
    case 11: value = zip + 1000000000 + 100000 + 1; break;
    default: break;
    }
    value = value * 10 + Wide(fields.barcodeId[0].digitValue());
    value = value * 5 + Wide(fields.barcodeId[1].digitValue());
    for (QChar c : fields.serviceType + fields.mailerId + fields.serialNumber)
        value = value * 10 + Wide(c.digitValue());

    const int fcs = frameCheckSequence(value);
    std::array<int, 10> codewords{};
    codewords[9] = int(value % 636);
    value /= 636;
    for (int i = 8; i >= 0; --i) {
        codewords[i] = int(value % 1365);
        value /= 1365;
    }
    codewords[9] *= 2; // an even last codeword tells the reader the code is upright
    if (fcs & 0x400)
        codewords[0] += 659;

    static const auto fiveOf13 = characterTable<1287>(5);
    static const auto twoOf13 = characterTable<78>(2);
    std::array<int, 10> characters{};
    for (int i = 0; i < 10; ++i) {
        characters[i] = codewords[i] < 1287 ? fiveOf13[codewords[i]] : twoOf13[codewords[i] - 1287];
        if (fcs & (1 << i))
            characters[i] = ~characters[i] & 0x1FFF;
    }
    QString bars;
    bars.reserve(kImbBarCount);
    for (const BarSource &s : kBarSources) {
        const bool descender = (characters[s.descenderCharacter] >> s.descenderBit) & 1;
        const bool ascender = (characters[s.ascenderCharacter] >> s.ascenderBit) & 1;
        bars += descender ? (ascender ? u'F' : u'D') : (ascender ? u'A' : u'T');
    }
    return bars;
}

void printImb(PrintCanvas &canvas, const ImbFields &fields, double x, double y, bool turned, bool humanReadable)
{
    const QString bars = imbBars(fields);
    const int dpi = canvas.logPixelsX();
    const QPoint offset = canvas.printingOffset();
    const int left = InchesToDevice(x, dpi) - offset.x();
    const int top = InchesToDevice(turned ? y - kImbFullHeight : y, dpi) - offset.y();
    const int full = InchesToDevice(kImbFullHeight, dpi);
    const int extender = InchesToDevice(kImbExtenderHeight, dpi);
    const int barWidth = qMax(1, InchesToDevice(kImbBarWidth, dpi));
    for (int i = 0; i < kImbBarCount; ++i) {
        // Turned, the last bar comes first and ascenders hang down as
        // descenders do upright.
        const int at = turned ? kImbBarCount - 1 - i : i;
        QChar state = bars[i];
        if (turned && state == u'A')
            state = u'D';
        else if (turned && state == u'D')
            state = u'A';
        int barTop = top;
        int barBottom = top + full;
        if (state == u'A' || state == u'T')
            barBottom -= extender;
        if (state == u'D' || state == u'T')
            barTop += extender;
        const int barLeft = left + InchesToDevice(at * kImbPitch, dpi);
        canvas.fillRect(QRect(barLeft, barTop, barWidth, barBottom - barTop), Qt::black);
    }
    if (humanReadable)
        drawBarcodeDigits(canvas, fields.humanReadable(), QRect(left, top, InchesToDevice(kImbWidth, dpi), full),
                          turned);
}

} // namespace envelopia
