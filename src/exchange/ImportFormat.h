#pragma once
// How a text file from another program is cut into records and fields: the
// line ends, fixed columns or a separator with a string delimiter, and the
// detections that propose them from the file's first lines.
#include <QList>
#include <QStringList>
#include <optional>

namespace envelopia {

enum class ImportFileType { Delimited = 0, Fixed = 1 };
enum class LineEnd { CrLf = 0, Cr = 1, Lf = 2 };

struct ImportFormat {
    ImportFileType type = ImportFileType::Delimited;
    LineEnd lineEnd = LineEnd::CrLf;
    QChar separator = u',';
    std::optional<QChar> quote = QChar(u'"');
    QList<int> columnBreaks; // 1-based positions of each field's last character, increasing
};

// At most this many column breaks.
inline constexpr int kMaxColumnBreaks = 100;
// Lines shown and used by the detections.
inline constexpr int kPreviewLines = 20;
// Characters the line-end detection looks at.
inline constexpr int kLineEndSample = 3000;

// The lines of a text (at most `limit` when not negative), quotes or not.
// CR LF: a line feed right after a carriage return ends the line (the
// carriage return is dropped); any other carriage return or line feed stays.
QStringList readLines(QStringView text, LineEnd mode, int limit = -1);
// Equal counts of CR and LF outside double quotes, or one apart: CR LF;
// else the more frequent one.
LineEnd detectLineEnd(QStringView head);
// Positions where every preview line has the same non-word character as the
// longest line.
QList<int> detectColumnBreaks(const QStringList &preview);
// Comma, semicolon or tab by their counts in the longest line against the
// number of column breaks found; fixed length when tabs are fewer too.
void detectSeparator(ImportFormat &format, const QStringList &preview);

// Of the candidates, the separator that splits the first records of `head`
// into the most fields with every record alike; the first candidate when
// none splits anything.
QChar separatorOfRecords(QStringView head, LineEnd lineEnd, const QList<QChar> &candidates);
// The number of fields each of the first records of `head` splits into by
// `separator`; 0 when they differ or the file is empty.
qsizetype fieldsOfEveryRecord(QStringView head, LineEnd lineEnd, QChar separator);

// The whole proposal for a file from its head: the line ends; a separator
// (comma, semicolon or tab) that splits every one of the first records into
// the same number of fields, the most of them; else the columns and the
// separator as detected above, on records rather than lines.
ImportFormat proposeFormat(QStringView head);

// `maxFields` above 0: the fields past that many are not split out, and
// `cut` is set when there were any.
QStringList splitDelimited(QStringView line, QChar separator, std::optional<QChar> quote, int maxFields = -1,
                           bool *cut = nullptr);
QStringList splitFixed(QStringView line, const QList<int> &breaks);
QStringList parseLine(const ImportFormat &format, QStringView line, int maxFields = -1, bool *cut = nullptr);

} // namespace envelopia
