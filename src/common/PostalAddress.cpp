#include "common/PostalAddress.h"

#include "common/AddressFormats.h"

#include <QHash>
#include <QRegularExpression>
#include <optional>

namespace envelopia {
namespace {

// One element of a format line: a part ('C') or text written as it stands.
struct Token {
    QChar field; // null for text
    QString text;
};
using FormatLine = QList<Token>;

// The format's lines without the name and the organisation, which the
// address always starts with.
QList<FormatLine> addressLinesOf(const QString &format)
{
    QList<FormatLine> lines;
    for (const QString &written : format.split(QStringLiteral("%n"))) {
        FormatLine line;
        for (qsizetype i = 0; i < written.size(); ++i) {
            if (written[i] == u'%' && i + 1 < written.size()) {
                const QChar field = written[++i];
                if (field != u'N' && field != u'O')
                    line << Token{field, {}};
            } else if (!line.isEmpty() && line.last().field.isNull()) {
                line.last().text += written[i];
            } else {
                line << Token{{}, QString(written[i])};
            }
        }
        const bool hasField = std::any_of(line.begin(), line.end(), [](const Token &t) { return !t.field.isNull(); });
        if (hasField)
            lines << line;
    }
    return lines;
}

bool hasField(const QList<FormatLine> &lines, QChar field)
{
    for (const FormatLine &line : lines)
        for (const Token &t : line)
            if (t.field == field)
                return true;
    return false;
}

bool isLatin(const QStringList &texts)
{
    for (const QString &text : texts)
        for (const QChar c : text)
            if (c.isLetter() && c.script() != QChar::Script_Latin)
                return false;
    return true;
}

QString formatFor(const CountryFormat &country, const QStringList &texts)
{
    return !country.latinFormat.isEmpty() && isLatin(texts) ? country.latinFormat : country.format;
}

QStringList partsOf(const PostalAddress &a)
{
    return QStringList(a.streets) << a.dependentLocality << a.locality << a.region << a.postcode << a.sortingCode;
}

QString *fieldOf(PostalAddress &a, QChar field)
{
    switch (field.unicode()) {
    case 'D': return &a.dependentLocality;
    case 'C': return &a.locality;
    case 'S': return &a.region;
    case 'Z': return &a.postcode;
    case 'X': return &a.sortingCode;
    default: return nullptr;
    }
}

// A line of the format with the parts filled in: the text before a part is
// written when a part before it on the line was written, or when it starts
// the line ("CH-" before the postcode); a part left empty takes its text
// with it.
QString rendered(const FormatLine &line, PostalAddress &a)
{
    QString out, pending;
    bool wrote = false, fieldSeen = false, lastWritten = false;
    for (const Token &t : line) {
        if (t.field.isNull()) {
            pending += t.text;
            continue;
        }
        const QString value = t.field == u'A' ? a.streets.join(u'\n') : *fieldOf(a, t.field);
        if (!value.isEmpty()) {
            if (wrote || !fieldSeen)
                out += pending;
            out += value;
            wrote = true;
        }
        lastWritten = !value.isEmpty();
        fieldSeen = true;
        pending.clear();
    }
    if (lastWritten)
        out += pending;
    return out;
}

// The parts the destination writes in capitals, in capitals; the parts its
// format has no place for, where the post still needs them.
PostalAddress prepared(PostalAddress a, const CountryFormat &country, const QList<FormatLine> &format, bool abroad)
{
    for (QString &s : a.streets)
        s = s.trimmed();
    a.streets.removeAll(QString());
    for (QChar f : {u'D', u'C', u'S', u'Z', u'X'})
        *fieldOf(a, f) = fieldOf(a, f)->trimmed();
    const bool general = country.code == QLatin1String("ZZ") || !hasField(format, u'Z');
    if (!a.dependentLocality.isEmpty() && !hasField(format, u'D'))
        a.streets << std::exchange(a.dependentLocality, QString());
    // A country whose format has no region leaves it out; the general
    // format of a country the table has no format for keeps it after the
    // locality, and a postcode where the format has none likewise.
    if (!a.region.isEmpty() && !hasField(format, u'S') && general)
        a.locality = QStringList{a.locality, std::exchange(a.region, QString())}.join(u' ').trimmed();
    if (!a.postcode.isEmpty() && !hasField(format, u'Z'))
        a.locality = QStringList{a.locality, std::exchange(a.postcode, QString())}.join(u' ').trimmed();
    if (!a.sortingCode.isEmpty() && !hasField(format, u'X'))
        a.locality = QStringList{a.locality, std::exchange(a.sortingCode, QString())}.join(u' ').trimmed();
    // Mail from abroad writes the parts the destination's post reads by
    // machine in capitals; at home they stay as the user wrote them.
    for (const QChar f : abroad ? country.capitals : QString()) {
        if (f == u'A')
            for (QString &s : a.streets)
                s = s.toUpper();
        else if (QString *part = fieldOf(a, f))
            *part = part->toUpper();
    }
    return a;
}

QStringList bodyLines(const QList<FormatLine> &format, PostalAddress &a)
{
    QStringList lines;
    for (const FormatLine &line : format)
        for (const QString &l : rendered(line, a).split(u'\n'))
            if (!l.trimmed().isEmpty())
                lines << l.trimmed();
    return lines;
}

// --- Reading lines back ---------------------------------------------------

struct LineMatch {
    QList<QChar> fields;
    QStringList values;
    bool postcode = false;
};

// The expression a format line's text takes with the parts of `present`
// written, the same way `rendered` writes them.
QString patternOf(const FormatLine &line, const QList<QChar> &present, const CountryFormat &country, bool lenient)
{
    // Text between parts: when lenient, ", " is also read as a blank
    // alone, as people write "Austin TX 78701".
    const auto literal = [lenient](const QString &text) {
        const QString marks = QRegularExpression::escape(text.simplified().remove(u' '));
        if (marks.isEmpty())
            return text.isEmpty() ? QString() : QStringLiteral("\\s+");
        if (lenient && text.contains(u' '))
            return QStringLiteral("(?:\\s*") + marks + QStringLiteral("\\s*|\\s+)");
        return QStringLiteral("\\s*") + marks + QStringLiteral("\\s*");
    };
    QString out, pending;
    bool wrote = false, fieldSeen = false;
    for (const Token &t : line) {
        if (t.field.isNull()) {
            pending += t.text;
            continue;
        }
        if (present.contains(t.field)) {
            if (wrote)
                out += literal(pending);
            else if (!fieldSeen && !pending.isEmpty())
                out += QStringLiteral("(?:") + literal(pending) + QStringLiteral(")?");
            if (t.field == u'Z')
                out += QStringLiteral("(?:") + QRegularExpression::escape(country.postcodePrefix)
                       + QStringLiteral(")?(?<Z>(?:")
                       + (country.postcodePattern.isEmpty() ? QStringLiteral("\\S+") : country.postcodePattern)
                       + QStringLiteral("))");
            else
                out += QStringLiteral("(?<") + t.field + u'>' + (t.field == u'A' ? QStringLiteral(".+)") : QStringLiteral(".+?)"));
            wrote = true;
        }
        fieldSeen = true;
        pending.clear();
    }
    return u'^' + out + QStringLiteral("\\s*[,;]?$");
}

bool separated(const FormatLine &line, const QList<QChar> &present)
{
    bool previousPresent = false;
    QString between;
    for (const Token &t : line) {
        if (t.field.isNull()) {
            between += t.text;
            continue;
        }
        const bool here = present.contains(t.field);
        if (here && previousPresent && between.isEmpty())
            return false;
        previousPresent = previousPresent || here;
        between.clear();
    }
    return true;
}

// A pattern compiled once: a book's export reads every entry's lines by
// the same few patterns.
const QRegularExpression &compiled(const QString &pattern)
{
    static thread_local QHash<QString, QRegularExpression> patterns;
    auto found = patterns.constFind(pattern);
    if (found == patterns.constEnd())
        found = patterns.insert(pattern, QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption));
    return *found;
}

// The parts of one line by a format line, trying every choice of the
// line's parts from the most to the fewest.
std::optional<LineMatch> matchLine(const FormatLine &line, const QString &text, const CountryFormat &country)
{
    QList<QChar> fields;
    for (const Token &t : line)
        if (!t.field.isNull())
            fields << t.field;
    const int n = int(fields.size());
    QList<int> masks;
    for (int mask = (1 << n) - 1; mask > 0; --mask)
        masks << mask;
    // The most parts first; of as many, those with the postcode, then
    // those with the parts the line names first.
    const int postcodeBit = fields.contains(u'Z') ? 1 << fields.indexOf(u'Z') : 0;
    std::stable_sort(masks.begin(), masks.end(), [postcodeBit](int x, int y) {
        const int px = std::popcount(unsigned(x)), py = std::popcount(unsigned(y));
        if (px != py)
            return px > py;
        if (bool(x & postcodeBit) != bool(y & postcodeBit))
            return bool(x & postcodeBit);
        return x < y;
    });
    for (const int mask : masks) {
        QList<QChar> present;
        for (int i = 0; i < n; ++i)
            if (mask & (1 << i))
                present << fields[i];
        // Two parts written with nothing between them cannot be told
        // apart: the text is taken for the first.
        if (!separated(line, present))
            continue;
        // The text between the parts as the format writes it first; then
        // blanks for punctuation.
        QRegularExpressionMatch m;
        for (const bool lenient : {false, true}) {
            // Only a postcode makes a line sure enough to read blanks as
            // the marks the format writes.
            if (lenient && !present.contains(u'Z'))
                break;
            m = compiled(patternOf(line, present, country, lenient)).match(text.trimmed());
            if (m.hasMatch())
                break;
        }
        if (!m.hasMatch())
            continue;
        LineMatch found{present, {}, present.contains(u'Z')};
        for (const QChar field : present)
            found.values << m.captured(QString(field)).trimmed();
        return found;
    }
    return std::nullopt;
}

bool onlyMinorParts(const FormatLine &line)
{
    for (const Token &t : line)
        if (t.field == u'C' || t.field == u'Z' || t.field == u'A')
            return false;
    return true;
}

void take(PostalAddress &a, const LineMatch &m)
{
    for (qsizetype i = 0; i < m.fields.size(); ++i) {
        if (m.fields[i] == u'A')
            a.streets << m.values.value(i);
        else if (QString *part = fieldOf(a, m.fields[i]))
            *part = m.values.value(i);
    }
}

} // namespace

QString destinationOf(const PostalAddress &address, const QString &sender)
{
    return address.country.trimmed().isEmpty() ? sender : countryCode(address.country);
}

ComposedAddress composeAddress(const PostalAddress &address, const QString &sender, int maxLines)
{
    const QString destination = destinationOf(address, sender);
    const CountryFormat &country = countryFormat(destination);
    QList<FormatLine> format = addressLinesOf(formatFor(country, partsOf(address)));
    // The country's letters before the postcode ("CH-8001") are for mail
    // from abroad; at home the postcode stands alone.
    if (destination == sender && !country.postcodePrefix.isEmpty()) {
        for (FormatLine &line : format)
            if (line.size() >= 2 && line[0].text == country.postcodePrefix && line[1].field == u'Z')
                line.removeFirst();
    }
    PostalAddress a = prepared(address, country, format, destination != sender);

    ComposedAddress composed;
    QString countryLine;
    if (!address.country.trimmed().isEmpty() && destination != sender)
        countryLine = (destination.isEmpty() ? address.country.trimmed() : country.postalName).toUpper();
    QString name = a.name.trimmed(), organisation = a.organisation.trimmed();
    // Without a name the organisation heads the address, once.
    if (name.isEmpty() || name == organisation)
        name = std::exchange(organisation, QString());
    const auto assemble = [&] {
        QStringList lines;
        for (const QString &head : {name, organisation})
            if (!head.isEmpty())
                lines << head;
        lines << bodyLines(format, a);
        if (!countryLine.isEmpty())
            lines << countryLine;
        return lines;
    };
    composed.lines = assemble();
    if (composed.lines.size() > maxLines && a.streets.size() > 1) {
        a.streets = QStringList{a.streets.join(QStringLiteral(", "))};
        composed.streetsJoined = true;
        composed.lines = assemble();
    }
    if (composed.lines.size() > maxLines && !organisation.isEmpty()) {
        organisation.clear();
        composed.organisationLeftOut = true;
        composed.lines = assemble();
    }
    return composed;
}

PostalAddress splitAddress(const QStringList &lines, const QString &sender)
{
    PostalAddress a;
    QStringList rest;
    for (const QString &line : lines)
        if (!line.trimmed().isEmpty())
            rest << line.trimmed();
    if (rest.isEmpty())
        return a;
    a.name = rest.takeFirst();
    QString destination = sender;
    if (const QString code = rest.size() >= 2 ? countryCode(rest.last()) : QString(); !code.isEmpty()) {
        destination = code;
        a.country = rest.takeLast();
    }
    const CountryFormat &country = countryFormat(destination);
    const QList<FormatLine> format = addressLinesOf(formatFor(country, rest));
    qsizetype streetsAt = 0;
    while (streetsAt < format.size() && !hasField({format[streetsAt]}, u'A'))
        ++streetsAt;
    if (streetsAt == format.size())
        streetsAt = 0;

    // The place lines at the foot, from the bottom up: a format line whose
    // parts are all empty was not written. A line without a postcode is a
    // place line only when a street line stays above it.
    qsizetype end = rest.size();
    bool placed = false;
    for (qsizetype f = format.size() - 1; f > streetsAt && end > 0; --f) {
        const auto m = matchLine(format[f], rest[end - 1], country);
        if (!m)
            continue;
        const qsizetype needAbove = 1 + (onlyMinorParts(format[f]) && f - 1 > streetsAt ? 1 : 0);
        if (!m->postcode && end - 1 < needAbove)
            continue;
        take(a, *m);
        --end;
        placed = true;
    }
    // The place lines at the head, for formats that write the address from
    // the large to the small (postcode, region, then the street).
    qsizetype begin = 0;
    for (qsizetype f = 0; f < streetsAt && begin < end; ++f) {
        const auto m = matchLine(format[f], rest[begin], country);
        if (!m || (!m->postcode && end - begin - 1 < 1))
            continue;
        take(a, *m);
        ++begin;
        placed = true;
    }
    // The street's own line may carry a part after it ("1-1 Chiyoda, TOKYO").
    const FormatLine &streetLine = format.value(streetsAt);
    const bool streetLineHasMore = std::count_if(streetLine.begin(), streetLine.end(),
                                                 [](const Token &t) { return !t.field.isNull(); }) > 1;
    QStringList streets = rest.mid(begin, end - begin);
    if (streetLineHasMore && !streets.isEmpty()) {
        if (const auto m = matchLine(streetLine, streets.last(), country); m && m->fields.size() > 1) {
            streets.removeLast();
            PostalAddress tail;
            take(tail, *m);
            streets << tail.streets;
            tail.streets.clear();
            for (QChar f : {u'D', u'C', u'S', u'Z', u'X'})
                if (!fieldOf(tail, f)->isEmpty())
                    *fieldOf(a, f) = *fieldOf(tail, f);
        }
    }
    if (!placed && streets.size() >= 2)
        a.locality = streets.takeLast();
    a.streets = streets;
    return a;
}

} // namespace envelopia
