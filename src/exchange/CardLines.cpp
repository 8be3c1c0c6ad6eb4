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
    // A line without a value is no property (the reader passes it over too),
    // so it is never counted among the properties of a name.
    if (colon < 0)
        return line;
    const QByteArray head = text.left(colon);
    line.value = text.mid(colon + 1);
    const qsizetype semicolon = outsideQuotes(head, ';');
    const QByteArray groupAndName = semicolon < 0 ? head : head.left(semicolon);
    line.params = semicolon < 0 ? QByteArray() : head.mid(semicolon);
    const qsizetype dot = groupAndName.lastIndexOf('.');
    line.group = dot < 0 ? QByteArray() : groupAndName.left(dot + 1);
    line.name = groupAndName.mid(dot + 1).trimmed().toUpper();
    return line;
}

} // namespace

CardLines::CardLines(const QByteArray &card)
{
    if (card.contains("\r\n"))
        m_lineEnd = "\r\n";
    else if (card.contains('\n'))
        m_lineEnd = "\n";
    // The lines joined as the reader joins them: a folded line continues the
    // one before; so does any line after one that names quoted-printable
    // before its first colon and ends in "=" (a soft line break).
    const auto withoutLineEnd = [](QByteArray line) {
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        return line;
    };
    bool quotedPrintable = false; // the last logical line's first physical line says so
    qsizetype start = 0;
    while (start < card.size()) {
        qsizetype end = card.indexOf('\n', start);
        end = end < 0 ? card.size() : end + 1;
        const QByteArray physical = card.mid(start, end - start);
        const bool softBreak = !m_lines.isEmpty() && quotedPrintable && withoutLineEnd(m_lines.last().raw).endsWith('=');
        const bool continues =
            !m_lines.isEmpty() && (physical.startsWith(' ') || physical.startsWith('\t') || softBreak);
        if (continues) {
            m_lines.last().raw += physical;
            m_lines.last() = parsed(m_lines.last().raw);
        } else if (!physical.trimmed().isEmpty() || !m_lines.isEmpty()) {
            const qsizetype colon = physical.indexOf(':');
            quotedPrintable = physical.left(colon < 0 ? physical.size() : colon).toUpper().contains("QUOTED-PRINTABLE");
            m_lines << parsed(physical);
        }
        start = end;
    }
}

QByteArray CardLines::bytes() const
{
    QByteArray out;
    for (const CardLine &line : m_lines)
        out += !line.raw.isEmpty() ? line.raw : foldedCardLine(line.group + line.name + line.params + ':' + line.value, m_lineEnd);
    return out;
}

bool CardLines::isMark(int index, const char *which) const
{
    const CardLine &line = m_lines[index];
    return line.name == which && line.value.trimmed().toUpper() == "VCARD";
}

// The card's first line (its BEGIN) and its END, as the reader takes the
// first whole card: an END with no card open is passed over, a card inside
// it is not its own. {-1, -1} when there is none.
std::pair<int, int> CardLines::firstCard() const
{
    int begin = -1;
    int depth = 0;
    for (int i = 0; i < size(); ++i) {
        if (isMark(i, "BEGIN")) {
            if (depth++ == 0)
                begin = i;
        } else if (isMark(i, "END") && depth > 0 && --depth == 0) {
            return {begin, i};
        }
    }
    return {-1, -1};
}

QList<int> CardLines::cardProperties(const QByteArray &name) const
{
    // As the reader counts them: in the card, not in a card inside it.
    const auto [begin, end] = firstCard();
    QList<int> found;
    int depth = 0;
    for (int i = begin + 1; begin >= 0 && i < end; ++i) {
        if (isMark(i, "BEGIN"))
            ++depth;
        else if (isMark(i, "END"))
            --depth;
        else if (depth == 0 && m_lines[i].name == name)
            found << i;
    }
    return found;
}

int CardLines::find(const QByteArray &name, int ordinal) const
{
    return ordinal < 0 ? -1 : cardProperties(name).value(ordinal, -1);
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
    // Inside the card: after its last property of the name, else before
    // the card's END.
    const QList<int> same = cardProperties(name);
    const int end = firstCard().second;
    const int at = !same.isEmpty() ? same.last() + 1 : end >= 0 ? end : size();
    m_lines.insert(at, CardLine{QByteArray(), QByteArray(), name, params, value});
}

bool CardLines::isVersion4() const
{
    const int version = find("VERSION", 0);
    return version >= 0 && m_lines[version].value.trimmed().startsWith('4');
}

QString escapedCardString(QString value)
{
    // Control characters are never written raw: a line break is the "\n"
    // escape, a tab stays (it is white space in a value), the rest go.
    value.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    value.removeIf([](QChar c) { return (c.unicode() < 0x20 && c != u'\n' && c != u'\t') || c.unicode() == 0x7F; });
    value.replace(u'\\', QStringLiteral("\\\\"));
    value.replace(u';', QStringLiteral("\\;"));
    value.replace(u',', QStringLiteral("\\,"));
    value.replace(u'\n', QStringLiteral("\\n"));
    return value;
}

QByteArray escapedCardText(const QString &text)
{
    return escapedCardString(text).toUtf8();
}

QByteArray foldedCardLine(const QByteArray &line, const QByteArray &lineEnd)
{
    constexpr qsizetype kOctets = 75;
    QByteArray out;
    qsizetype at = 0;
    qsizetype room = kOctets;
    while (line.size() - at > room) {
        qsizetype cut = at + room;
        while (cut > at && (quint8(line[cut]) & 0xC0) == 0x80)
            --cut;
        out += QByteArrayView(line).sliced(at, cut - at);
        out += lineEnd + ' ';
        at = cut;
        room = kOctets - 1; // the blank that starts a continuation counts
    }
    out += QByteArrayView(line).sliced(at);
    out += lineEnd;
    return out;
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
