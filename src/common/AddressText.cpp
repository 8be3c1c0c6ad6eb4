/*
 * Works on address lines as plain text: changes their case, puts a prefix before a name and
 * extracts the digits for a POSTNET barcode. For the barcode, BarcodeDigits walks the lines
 * upwards, zipCandidate cuts the closing digits from each and hasZipShape judges them by length
 * and hyphen position. The functions share no state, though the case changes follow the default
 * locale, except in upperAsciiLetters.
 */
#include "common/AddressText.h"

#include <QLocale>

namespace envelopia {
namespace {

// Narrower than QChar::isDigit, which also accepts the digits of other scripts.
bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The run of digits and hyphens at the end of the line, with hyphens only
// where a ZIP code allows them.
QString zipCandidate(const QString &line)
{
    // Any other character empties the candidate, so only the end of the line survives: "IL
    // 62704-1234" leaves "62704-1234". A hyphen may follow 5, 9 or 10 characters; elsewhere it
    // starts the run afresh, so "12-34567" leaves "34567".
    QString candidate;
    for (QChar c : trimBlanks(line)) {
        if (c == u'-') {
            const qsizetype n = candidate.size();
            if (n == 5 || n == 9 || n == 10)
                candidate += c;
            else
                candidate.clear();
        } else if (isAsciiDigit(c)) {
            // Growth stops at 14 characters, a length hasZipShape refuses, so an overlong number
            // is not cut down to a fitting one.
            if (candidate.size() <= 13)
                candidate += c;
        } else {
            candidate.clear();
        }
    }
    return candidate;
}

bool hasZipShape(const QString &c)
{
    // Ten characters must be 5-4, so "62704-1234" passes and "6270412345" does not; thirteen are
    // 5-4-2.
    switch (c.size()) {
    case 5:
    case 9:
    case 11: return true;
    case 10: return c[5] == u'-';
    case 12: return c[5] == u'-' || c[9] == u'-';
    case 13: return c[5] == u'-' && c[10] == u'-';
    default: return false;
    }
}

// Hyphens are left out, so "62704-1234" and "627041234" both count nine.
qsizetype digitCount(const QString &text)
{
    return std::count_if(text.begin(), text.end(), isAsciiDigit);
}

// The last two leading digits of the street line, a single one padded.
QString deliveryPoint(const QString &streetLine)
{
    // "1234 Main St" gives "34", "7 Elm St" gives "07", and "PO Box 12" gives nothing.
    qsizetype n = 0;
    while (n < streetLine.size() && isAsciiDigit(streetLine[n]))
        ++n;
    if (n == 0)
        return {};
    const QString digits = streetLine.left(n).right(2);
    return digits.size() == 1 ? u'0' + digits : digits;
}

// One character in upper case, keeping the text's length when the locale
// would spell it with more than one.
QString upperOne(const QLocale &locale, QChar c)
{
    // The German sharp s becomes "SS" in a full conversion; the fallback leaves it a single
    // character.
    const QString upper = locale.toUpper(QString(c));
    return upper.size() == 1 ? upper : QString(c.toUpper());
}

} // namespace

QString trimBlanks(const QString &line)
{
    qsizetype start = 0;
    qsizetype end = line.size();
    while (start < end && line[start].unicode() <= 0x20)
        ++start;
    while (end > start && line[end - 1].unicode() <= 0x20)
        --end;
    return line.mid(start, end - start);
}

QString upperAsciiLetters(QString text)
{
    for (QChar &c : text) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    }
    return text;
}

QString ToAllCaps(const QString &line)
{
    return QLocale().toUpper(line);
}

QString ToLowerCase(const QString &line)
{
    return QLocale().toLower(line);
}

QString ToMixedCase(const QString &line)
{
    const QLocale locale;
    const QString lower = locale.toLower(line);
    QString result;
    result.reserve(lower.size());
    // A digit also opens a word, so the "t" of "12th" stays small.
    bool insideWord = false;
    for (QChar c : lower) {
        if (!c.isLetterOrNumber()) {
            insideWord = false;
            result += c;
        } else if (!insideWord) {
            insideWord = true;
            result += upperOne(locale, c);
        } else {
            result += c;
        }
    }
    return result;
}

QStringList convertLines(const QStringList &lines, QString (*rule)(const QString &))
{
    QStringList out;
    out.reserve(lines.size());
    for (const QString &line : lines)
        out << rule(line);
    return out;
}

PrefixInsertion InsertPrefix(const QStringList &lines, int caretLine, const QString &prefix)
{
    const int line = (caretLine == 1 && lines.size() > 1) ? 1 : 0;
    return {line, prefix + u' ' + lines.value(line)};
}

QString textWithPrefix(const QString &text, int caretLine, const QString &prefix)
{
    QStringList lines = text.isEmpty() ? QStringList() : text.split(u'\n');
    const PrefixInsertion insertion = InsertPrefix(lines, caretLine, prefix);
    if (lines.isEmpty())
        lines.append(QString());
    lines[insertion.line] = insertion.text;
    return lines.join(u'\n');
}

QString BarcodeDigits(const QStringList &lines, bool useDeliveryPoint)
{
    // Stops at 1 so that lines[i - 1] exists; a ZIP code on the first line is therefore not
    // considered.
    for (qsizetype i = lines.size() - 1; i >= 1; --i) {
        const QString zip = zipCandidate(lines[i]);
        if (!hasZipShape(zip))
            continue;
        // "1234 Main St" above "IL 62704-1234" gives "62704-123434". A street line without leading
        // digits adds nothing.
        if (useDeliveryPoint && digitCount(zip) == 9)
            return zip + deliveryPoint(lines[i - 1]);
        return zip;
    }
    return {};
}

} // namespace envelopia
