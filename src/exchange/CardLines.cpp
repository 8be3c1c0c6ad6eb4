#include "exchange/CardLines.h"

namespace envelopia {
namespace {

// The first position of `wanted` outside a quoted parameter value.
qsizetype outsideQuotes(const QByteArray &text, char wanted, qsizetype from = 0)
{
    bool quoted = false;
    for (qsizetype i = from; i < text.size(); ++i) {
        if (text[i] == '"')
            quoted = !quoted;
        else if (text[i] == wanted && !quoted)
            return i;
    }
    return -1;
}

QByteArray unfolded(const QByteArray &raw)
{
    QByteArray out = raw;
    out.replace("\r\n ", "").replace("\r\n\t", "").replace("\n ", "").replace("\n\t", "");
    while (out.endsWith('\n') || out.endsWith('\r'))
        out.chop(1);
    return out;
}

CardLine parsed(const QByteArray &raw)
{
    CardLine line;
    line.raw = raw;
    const QByteArray text = unfolded(raw);
    const qsizetype colon = outsideQuotes(text, ':');
    const QByteArray head = colon < 0 ? text : text.left(colon);
    line.value = colon < 0 ? QByteArray() : text.mid(colon + 1);
    const qsizetype semicolon = outsideQuotes(head, ';');
    const QByteArray groupAndName = semicolon < 0 ? head : head.left(semicolon);
    line.params = semicolon < 0 ? QByteArray() : head.mid(semicolon);
    const qsizetype dot = groupAndName.lastIndexOf('.');
    line.group = dot < 0 ? QByteArray() : groupAndName.left(dot + 1);
    line.name = groupAndName.mid(dot + 1).trimmed().toUpper();
    return line;
}

// One content line folded at 75 octets, never inside a UTF-8 character.
QByteArray folded(const QByteArray &line, const QByteArray &lineEnd)
{
    QByteArray out;
    qsizetype width = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const bool continuation = (uchar(line[i]) & 0xC0) == 0x80;
        if (width >= 75 && !continuation) {
            out += lineEnd + ' ';
            width = 1;
        }
        out += line[i];
        ++width;
    }
    return out + lineEnd;
}

} // namespace

CardLines::CardLines(const QByteArray &card)
{
    if (card.contains("\r\n"))
        m_lineEnd = "\r\n";
    else if (card.contains('\n'))
        m_lineEnd = "\n";
    qsizetype start = 0;
    while (start < card.size()) {
        qsizetype end = card.indexOf('\n', start);
        end = end < 0 ? card.size() : end + 1;
        const QByteArray physical = card.mid(start, end - start);
        const bool continues = (physical.startsWith(' ') || physical.startsWith('\t')) && !m_lines.isEmpty();
        if (continues) {
            m_lines.last().raw += physical;
            m_lines.last() = parsed(m_lines.last().raw);
        } else if (!physical.trimmed().isEmpty() || !m_lines.isEmpty()) {
            m_lines << parsed(physical);
        }
        start = end;
    }
}

QByteArray CardLines::bytes() const
{
    QByteArray out;
    for (const CardLine &line : m_lines)
        out += !line.raw.isEmpty() ? line.raw : folded(line.group + line.name + line.params + ':' + line.value, m_lineEnd);
    return out;
}

int CardLines::find(const QByteArray &name, int ordinal) const
{
    if (ordinal < 0)
        return -1;
    int seen = 0;
    for (int i = 0; i < size(); ++i) {
        if (m_lines[i].name == name && seen++ == ordinal)
            return i;
    }
    return -1;
}

void CardLines::setValue(int index, const QByteArray &value)
{
    CardLine &line = m_lines[index];
    if (line.value == value)
        return;
    line.value = value;
    line.raw.clear();
}

void CardLines::setParams(int index, const QByteArray &params)
{
    CardLine &line = m_lines[index];
    if (line.params == params)
        return;
    line.params = params;
    line.raw.clear();
}

void CardLines::remove(int index)
{
    m_lines.removeAt(index);
}

void CardLines::add(const QByteArray &name, const QByteArray &params, const QByteArray &value)
{
    int at = -1;
    for (int i = 0; i < size(); ++i) {
        if (m_lines[i].name == name)
            at = i + 1;
        else if (m_lines[i].name == "END" && at < 0)
            at = i;
    }
    if (at < 0)
        at = size();
    m_lines.insert(at, CardLine{QByteArray(), QByteArray(), name, params, value});
}

bool CardLines::isVersion4() const
{
    const int version = find("VERSION", 0);
    return version >= 0 && m_lines[version].value.trimmed().startsWith('4');
}

QByteArray escapedCardText(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c == u'\\' || c == u',' || c == u';')
            out += u'\\';
        if (c == u'\n') {
            out += QStringLiteral("\\n");
            continue;
        }
        if (c == u'\r')
            continue;
        out += c;
    }
    return out.toUtf8();
}

QString unescapedCardText(const QByteArray &value)
{
    const QString text = QString::fromUtf8(value);
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size()) {
            const QChar next = text[++i];
            out += next == u'n' || next == u'N' ? QChar(u'\n') : next;
        } else {
            out += text[i];
        }
    }
    return out;
}

QList<QByteArray> rawCardComponents(const QByteArray &value)
{
    QList<QByteArray> parts{QByteArray()};
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            parts.last() += value.mid(i, 2);
            ++i;
        } else if (value[i] == ';') {
            parts << QByteArray();
        } else {
            parts.last() += value[i];
        }
    }
    return parts;
}

} // namespace envelopia
