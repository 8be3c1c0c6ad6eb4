#include "exchange/ImportFormat.h"

#include <algorithm>

namespace envelopia {
namespace {

constexpr QChar kCr = u'\r';
constexpr QChar kLf = u'\n';

bool isWordCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '"' || u == '\''
        || u == ',';
}

bool isDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

const QString &longestLine(const QStringList &lines)
{
    static const QString none;
    const QString *longest = &none;
    for (const QString &line : lines) {
        if (line.size() > longest->size())
            longest = &line;
    }
    return *longest;
}

} // namespace

void LineSplitter::feed(QStringView text, const std::function<void(const QString &)> &line)
{
    for (const QChar c : text) {
        switch (m_mode) {
        case LineEnd::CrLf:
            if (c == kLf && m_pendingCr) {
                m_current.chop(1);
                line(m_current);
                m_current.clear();
                m_pendingCr = false;
                continue;
            }
            m_current += c;
            m_pendingCr = c == kCr;
            break;
        case LineEnd::Cr:
        case LineEnd::Lf:
            if (c == (m_mode == LineEnd::Cr ? kCr : kLf)) {
                line(m_current);
                m_current.clear();
            } else {
                m_current += c;
            }
            break;
        }
    }
}

void LineSplitter::finish(const std::function<void(const QString &)> &line)
{
    if (!m_current.isEmpty())
        line(m_current);
    m_current.clear();
    m_pendingCr = false;
}

QStringList readLines(QStringView text, LineEnd mode, int limit)
{
    QStringList lines;
    LineSplitter splitter(mode);
    // Fed in pieces so that a limited read stops early on a long text.
    constexpr qsizetype kPiece = 4096;
    for (qsizetype at = 0; at < text.size() && (limit < 0 || lines.size() < limit); at += kPiece)
        splitter.feed(text.mid(at, kPiece), [&](const QString &line) { lines << line; });
    if (limit < 0 || lines.size() < limit)
        splitter.finish([&](const QString &line) { lines << line; });
    if (limit >= 0 && lines.size() > limit)
        lines.resize(limit);
    return lines;
}

LineEnd detectLineEnd(QStringView head)
{
    const QStringView sample = head.left(kLineEndSample);
    const qsizetype cr = sample.count(kCr);
    const qsizetype lf = sample.count(kLf);
    if (std::abs(cr - lf) <= 1)
        return LineEnd::CrLf;
    return cr < lf ? LineEnd::Lf : LineEnd::Cr;
}

QList<int> detectColumnBreaks(const QStringList &preview)
{
    const QString &longest = longestLine(preview);
    QList<int> breaks;
    for (int j = 1; j <= longest.size() && breaks.size() < kMaxColumnBreaks; ++j) {
        const QChar here = longest[j - 1];
        if (isWordCharacter(here))
            continue;
        // Within a run of non-word characters only the last one counts,
        // unless a digit stands right before.
        if (j < longest.size() && !isWordCharacter(longest[j]) && j >= 2 && !isDigit(longest[j - 2]))
            continue;
        const bool sameEverywhere = std::all_of(preview.begin(), preview.end(), [&](const QString &line) {
            return line.size() < j || line[j - 1] == here;
        });
        if (!sameEverywhere)
            continue;
        const int at = j >= 2 && isDigit(longest[j - 2]) ? j - 1 : j;
        if (!breaks.contains(at))
            breaks << at;
    }
    std::sort(breaks.begin(), breaks.end());
    return breaks;
}

void detectSeparator(ImportFormat &format, const QStringList &preview)
{
    const QString &longest = longestLine(preview);
    const qsizetype breaks = format.columnBreaks.size();
    format.type = ImportFileType::Delimited;
    if (longest.count(u',') >= breaks) {
        format.separator = u',';
    } else if (longest.count(u';') >= breaks) {
        format.separator = u';';
    } else if (longest.count(u'\t') < breaks) {
        format.type = ImportFileType::Fixed;
    } else {
        format.separator = u'\t';
    }
}

QStringList splitDelimited(QStringView line, QChar separator, std::optional<QChar> quote)
{
    QStringList fields;
    QString current;
    int p = 0;
    bool insideQuotes = false;
    bool skipNext = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (skipNext) {
            skipNext = false;
            continue;
        }
        ++p;
        if (!insideQuotes && c == separator) {
            fields << current;
            current.clear();
            p = 0;
        } else if (quote && c == *quote && p == 1) {
            insideQuotes = true;
        } else if (quote && c == *quote && insideQuotes) {
            if (i + 1 < line.size() && line[i + 1] == *quote) {
                current += c;
                skipNext = true;
            } else {
                insideQuotes = false;
            }
        } else {
            current += c;
        }
    }
    fields << current;
    return fields;
}

QStringList splitFixed(QStringView line, const QList<int> &breaks)
{
    QStringList fields;
    int start = 1;
    for (const int b : breaks) {
        fields << (start <= line.size() ? line.mid(start - 1, b - start + 1).toString() : QString());
        start = b + 1;
    }
    return fields;
}

QStringList parseLine(const ImportFormat &format, QStringView line)
{
    return format.type == ImportFileType::Fixed ? splitFixed(line, format.columnBreaks)
                                                : splitDelimited(line, format.separator, format.quote);
}

} // namespace envelopia
