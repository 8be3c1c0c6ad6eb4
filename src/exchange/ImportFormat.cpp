#include "exchange/ImportFormat.h"

#include "exchange/RecordSplitter.h"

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

QStringList readLines(QStringView text, LineEnd mode, int limit)
{
    ImportFormat lines;
    lines.type = ImportFileType::Fixed;
    lines.lineEnd = mode;
    return readRecords(text, lines, limit);
}

LineEnd detectLineEnd(QStringView head)
{
    const QStringView sample = head.left(kLineEndSample);
    // Line breaks inside double quotes are a field's own (contact exports
    // write LF there in a CR LF file), so they are counted only when the
    // quotes leave nothing else to count. CR LF pairs are counted as pairs:
    // a file of two LF lines and no last line end is LF, not CR LF.
    struct Ends {
        qsizetype pairs = 0, cr = 0, lf = 0;
    };
    const auto count = [&sample](bool outsideQuotesOnly) {
        Ends ends;
        bool quoted = false;
        for (qsizetype i = 0; i < sample.size(); ++i) {
            const QChar c = sample[i];
            if (c == u'"')
                quoted = !quoted;
            if (outsideQuotesOnly && quoted)
                continue;
            if (c == kCr && i + 1 < sample.size() && sample[i + 1] == kLf) {
                ++ends.pairs;
                ++i;
            } else if (c == kCr) {
                ++ends.cr;
            } else if (c == kLf) {
                ++ends.lf;
            }
        }
        return ends;
    };
    Ends ends = count(true);
    if (ends.pairs + ends.cr + ends.lf == 0)
        ends = count(false);
    if (ends.pairs >= ends.cr && ends.pairs >= ends.lf)
        return LineEnd::CrLf;
    return ends.cr < ends.lf ? LineEnd::Lf : LineEnd::Cr;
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

qsizetype fieldsOfEveryRecord(QStringView head, LineEnd lineEnd, QChar separator)
{
    ImportFormat format;
    format.lineEnd = lineEnd;
    format.separator = separator;
    QStringList records = readRecords(head, format, kPreviewLines + 1);
    if (records.size() > 1)
        records.removeLast(); // the head may cut the last one short
    records.removeAll(QString());
    if (records.isEmpty())
        return 0;
    const qsizetype first = splitDelimited(records.first(), separator, format.quote).size();
    const bool alike = std::all_of(records.begin(), records.end(), [&](const QString &record) {
        return splitDelimited(record, separator, format.quote).size() == first;
    });
    return alike ? first : 0;
}

QChar separatorOfRecords(QStringView head, LineEnd lineEnd, const QList<QChar> &candidates)
{
    QChar best = candidates.value(0, u',');
    qsizetype most = 1;
    for (const QChar separator : candidates) {
        const qsizetype fields = fieldsOfEveryRecord(head, lineEnd, separator);
        if (fields > most) {
            best = separator;
            most = fields;
        }
    }
    if (most > 1)
        return best;
    // No separator splits every record alike: the one that splits the
    // first record most.
    ImportFormat format;
    format.lineEnd = lineEnd;
    const QString first = readRecords(head, format, 1).value(0);
    for (const QChar separator : candidates) {
        const qsizetype fields = splitDelimited(first, separator, format.quote).size();
        if (fields > most) {
            best = separator;
            most = fields;
        }
    }
    return best;
}

ImportFormat proposeFormat(QStringView head)
{
    ImportFormat format;
    format.lineEnd = detectLineEnd(head);
    qsizetype most = 1;
    for (const QChar separator : {QChar(u','), QChar(u';'), QChar(u'\t')}) {
        const qsizetype fields = fieldsOfEveryRecord(head, format.lineEnd, separator);
        if (fields > most) {
            format.separator = separator;
            most = fields;
        }
    }
    const QStringList records = readRecords(head, format, kPreviewLines);
    // One comma a line in columns that line up ("SMITH, MARY     12 ELM ST")
    // is a fixed-length file whose names are written last name first, not
    // two comma-separated fields. Columns line up only among several lines.
    const qsizetype filled = std::count_if(records.begin(), records.end(), [](const QString &r) { return !r.trimmed().isEmpty(); });
    if (most == 2 && format.separator == u',' && filled >= 3) {
        if (const QList<int> breaks = detectColumnBreaks(records); breaks.size() >= 2) {
            format.separator = QChar();
            format.columnBreaks = breaks;
            detectSeparator(format, records);
            return format;
        }
    }
    if (most > 1)
        return format;
    format.columnBreaks = detectColumnBreaks(records);
    detectSeparator(format, records);
    return format;
}

QStringList splitDelimited(QStringView line, QChar separator, std::optional<QChar> quote, int maxFields,
                           bool *cut)
{
    QStringList fields;
    // One buffer for every field; each field is copied out at its exact size.
    QString current;
    current.reserve(line.size());
    const auto endField = [&] {
        fields << QString(current.constData(), current.size());
        current.resize(0);
    };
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
            endField();
            p = 0;
            // Fields no mapping can reach are not split out: a megabyte
            // of separators stays a megabyte, not a million fields.
            if (maxFields > 0 && fields.size() >= maxFields) {
                if (cut)
                    *cut = true;
                return fields;
            }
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
    endField();
    return fields;
}

QStringList splitFixed(QStringView line, const QList<int> &breaks)
{
    QStringList fields;
    int start = 1;
    for (int b : breaks) {
        // A break between the two halves of one character moves past it.
        if (b >= 1 && b < line.size() && line[b - 1].isHighSurrogate() && line[b].isLowSurrogate())
            ++b;
        fields << (start <= line.size() && b >= start ? line.mid(start - 1, b - start + 1).toString() : QString());
        start = std::max(start, b + 1);
    }
    return fields;
}

QStringList parseLine(const ImportFormat &format, QStringView line, int maxFields, bool *cut)
{
    return format.type == ImportFileType::Fixed ? splitFixed(line, format.columnBreaks)
                                                : splitDelimited(line, format.separator, format.quote, maxFields, cut);
}

} // namespace envelopia
