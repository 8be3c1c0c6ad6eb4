#include "exchange/RecordSplitter.h"

#include <utility>

namespace envelopia {
namespace {

constexpr QChar kCr = u'\r';
constexpr QChar kLf = u'\n';

} // namespace

RecordSplitter::RecordSplitter(const ImportFormat &format, qsizetype maxLength)
    : m_mode(format.lineEnd), m_quotes(format.type == ImportFileType::Delimited && format.quote.has_value()),
      m_separator(format.separator), m_quote(format.quote.value_or(QChar())), m_maxLength(maxLength)
{
}

bool RecordSplitter::endsLine(QChar c) const
{
    // Lines are counted as an editor shows them, so a reported line number
    // can be found: every line feed, or every carriage return in a file of
    // carriage returns alone.
    return c == (m_mode == LineEnd::Cr ? kCr : kLf);
}

void RecordSplitter::endRecord(const Sink &sink)
{
    // The record's text moves on; the next one starts with room for as much.
    const qsizetype room = m_current.size();
    sink({std::move(m_current), m_recordLine});
    m_current = QString();
    m_current.reserve(room);
    m_recordLine = m_line;
    m_fieldStart = true;
    m_state = Quote::Outside;
}

bool RecordSplitter::feed(QStringView text, const Sink &sink)
{
    if (m_tooLongAt)
        return false;
    for (const QChar c : text) {
        if (m_state == Quote::MaybeClosed) {
            // A quote inside quotes followed by another is one quote
            // character; followed by anything else it closed the field.
            m_state = c == m_quote ? Quote::Inside : Quote::Outside;
            if (m_state == Quote::Inside) {
                m_current += c;
                continue;
            }
        }
        const bool lineEnd = endsLine(c);
        if (lineEnd)
            ++m_line;
        const bool recordEnd = lineEnd && m_state == Quote::Outside
            && (m_mode != LineEnd::CrLf || m_pendingCr);
        m_pendingCr = m_mode == LineEnd::CrLf && c == kCr;
        if (recordEnd) {
            if (m_mode == LineEnd::CrLf)
                m_current.chop(1);
            endRecord(sink);
            continue;
        }
        if (m_quotes) {
            if (m_state == Quote::Inside) {
                if (c == m_quote)
                    m_state = Quote::MaybeClosed;
            } else if (c == m_separator) {
                m_fieldStart = true;
            } else {
                if (m_fieldStart && c == m_quote)
                    m_state = Quote::Inside;
                m_fieldStart = false;
            }
        }
        m_current += c;
        if (m_current.size() > m_maxLength) {
            m_tooLongAt = m_recordLine;
            m_current.clear();
            return false;
        }
    }
    return true;
}

bool RecordSplitter::finish(const Sink &sink)
{
    if (m_tooLongAt)
        return false;
    if (!m_current.isEmpty())
        sink({m_current, m_recordLine});
    m_current.clear();
    m_pendingCr = false;
    m_fieldStart = true;
    m_state = Quote::Outside;
    return true;
}

QStringList readRecords(QStringView text, const ImportFormat &format, int limit)
{
    QStringList records;
    RecordSplitter splitter(format);
    const auto keep = [&](const TextRecord &record) { records << record.text; };
    // Fed in pieces so that a limited read stops early on a long text.
    constexpr qsizetype kPiece = 4096;
    bool more = true;
    for (qsizetype at = 0; more && at < text.size() && (limit < 0 || records.size() < limit); at += kPiece)
        more = splitter.feed(text.mid(at, kPiece), keep);
    if (more && (limit < 0 || records.size() < limit))
        splitter.finish(keep);
    if (limit >= 0 && records.size() > limit)
        records.resize(limit);
    return records;
}

} // namespace envelopia
