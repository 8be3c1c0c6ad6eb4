#pragma once
// Cuts text fed in pieces into records. A record ends at a line end, except
// inside a quoted field of a delimited file: a line break there belongs to
// the field (contact exports keep multi-line addresses that way). Each record
// carries the number of the line it starts on, so what is reported about it
// can be found in the file.
#include "exchange/ImportFormat.h"

#include <QString>
#include <functional>

namespace envelopia {

// No address file has a record this long (in characters); a longer one is
// refused rather than grown without limit.
inline constexpr qsizetype kMaxRecordLength = 1 << 20;

struct TextRecord {
    QString text;     // without its line end; line breaks inside quotes kept
    qint64 line = 0;  // 1-based line of the file where the record starts
};

class RecordSplitter {
public:
    // Quotes are honoured for a delimited format with a string delimiter;
    // a fixed-length format, or none, is read line by line.
    explicit RecordSplitter(const ImportFormat &format, qsizetype maxLength = kMaxRecordLength);

    using Sink = std::function<void(const TextRecord &)>;
    // Complete records go to `sink`; false once a record grew past the
    // limit (nothing more is read then).
    bool feed(QStringView text, const Sink &sink);
    // The last record when the text did not end with a line end.
    bool finish(const Sink &sink);
    // The line where a record too long to read starts; 0 when none.
    qint64 tooLongAt() const { return m_tooLongAt; }

private:
    enum class Quote { Outside, Inside, MaybeClosed };
    void endRecord(const Sink &sink);
    bool endsLine(QChar c) const;

    LineEnd m_mode;
    bool m_quotes;
    QChar m_separator;
    QChar m_quote;
    qsizetype m_maxLength;
    QString m_current;
    qint64 m_line = 1;
    qint64 m_recordLine = 1;
    qint64 m_tooLongAt = 0;
    bool m_pendingCr = false;
    bool m_fieldStart = true;
    Quote m_state = Quote::Outside;
};

// The records of a text (at most `limit` when not negative).
QStringList readRecords(QStringView text, const ImportFormat &format, int limit = -1);

} // namespace envelopia
