#include "exchange/VCard.h"

#include "addressbook/SortList.h"
#include "common/Cp1252.h"
#include "exchange/CardLines.h"
#include "exchange/ImportMapping.h"
#include "exchange/RecordSplitter.h"
#include "exchange/TextEncodingDetection.h"

#include "common/PostalAddress.h"
#include "exchange/HeaderWords.h"

#include <QBuffer>
#include <QHash>
#include <QStringDecoder>
#include <algorithm>
#include <functional>
#include <optional>

namespace envelopia {
namespace {

enum Misc { Phone = 0, Fax = 1, Email = 2, OtherPhone = 3, Comments = 4 };

// A property parameter, upper case: "TYPE=fax,work" and "TYPE=\"fax,work\""
// give key TYPE and the values FAX and WORK; a bare 2.1 parameter ("FAX")
// is a TYPE value.
struct Param {
    QByteArray key;
    QList<QByteArray> values;
};

struct Property {
    QString name; // upper case, group removed
    QList<Param> params;
    QByteArray value;
};

struct LogicalLine {
    QByteArray text;
    qint64 line = 0; // where it starts in the file
    bool quotedPrintable = false;
    bool media = false; // a picture, sound or key: its value is never read
};

// Properties whose value is a picture, a sound or a key, often megabytes of
// base64 that no address needs: the reader keeps only their name, so no
// size of photo can refuse a file.
bool namesMedia(QByteArrayView line)
{
    qsizetype end = 0;
    while (end < line.size() && line[end] != ';' && line[end] != ':')
        ++end;
    QByteArrayView name = line.first(end);
    if (const qsizetype dot = name.lastIndexOf('.'); dot >= 0)
        name = name.sliced(dot + 1); // a group prefix ("item1.PHOTO")
    const QByteArray upper = name.toByteArray().toUpper();
    return upper == "PHOTO" || upper == "LOGO" || upper == "SOUND" || upper == "KEY";
}

bool namesQuotedPrintable(const QByteArray &line)
{
    const qsizetype colon = line.indexOf(':');
    return line.left(colon < 0 ? line.size() : colon).toUpper().contains("QUOTED-PRINTABLE");
}

// Physical lines joined: a line starting with a blank or tab continues the
// previous one; a quoted-printable line ending in "=" continues too. Each
// logical line is handed on as soon as the next one starts, so a file of
// any size is read with one card in memory.
class Unfolder {
public:
    explicit Unfolder(std::function<void(const LogicalLine &)> take) : m_take(std::move(take)) {}

    // False when a logical line grew past any address file's lines.
    bool add(QByteArrayView line)
    {
        ++m_number;
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        // A quoted-printable soft break goes first: the next line may start
        // with a blank that belongs to the text.
        if (m_pending && m_pending->quotedPrintable && m_pending->text.endsWith('=')) {
            m_pending->text.chop(1);
            m_pending->text += line;
        } else if (m_pending && (line.startsWith(' ') || line.startsWith('\t'))) {
            if (!m_pending->media)
                m_pending->text += line.sliced(1);
        } else {
            flush();
            LogicalLine logical{QByteArray(), m_number, false};
            logical.media = namesMedia(line);
            // A media property's value is left out: its name is enough.
            logical.text = logical.media ? line.first(std::min<qsizetype>(line.size(), line.indexOf(':') + 1)).toByteArray()
                                         : line.toByteArray();
            logical.quotedPrintable = namesQuotedPrintable(logical.text);
            m_pending = std::move(logical);
        }
        return m_pending->text.size() <= kMaxRecordLength;
    }
    void flush()
    {
        if (m_pending)
            m_take(*m_pending);
        m_pending.reset();
    }
    qint64 pendingLine() const { return m_pending ? m_pending->line : m_number; }

private:
    std::function<void(const LogicalLine &)> m_take;
    std::optional<LogicalLine> m_pending;
    qint64 m_number = 0;
};

QList<QByteArray> splitOutsideQuotes(QByteArrayView text, char separator)
{
    QList<QByteArray> parts{QByteArray()};
    bool quoted = false;
    for (const char c : text) {
        if (c == '"')
            quoted = !quoted;
        else if (c == separator && !quoted)
            parts << QByteArray();
        else
            parts.last() += c;
    }
    return parts;
}

std::optional<Property> parseProperty(const QByteArray &line)
{
    // The value starts at the first colon outside a quoted parameter value
    // (ADR;GEO="geo:12.3,78.9":...).
    qsizetype colon = -1;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size() && colon < 0; ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted)
            colon = i;
    }
    if (colon < 0)
        return std::nullopt;
    Property property;
    QList<QByteArray> head = splitOutsideQuotes(QByteArrayView(line).first(colon), ';');
    QByteArray name = head.takeFirst().trimmed().toUpper();
    if (const qsizetype dot = name.lastIndexOf('.'); dot >= 0)
        name = name.mid(dot + 1);
    property.name = QString::fromLatin1(name);
    for (const QByteArray &text : std::as_const(head)) {
        const qsizetype equals = text.indexOf('=');
        Param param;
        param.key = equals < 0 ? QByteArray("TYPE") : text.left(equals).trimmed().toUpper();
        for (const QByteArray &value : splitOutsideQuotes(equals < 0 ? text : text.mid(equals + 1), ','))
            param.values << value.trimmed().toUpper();
        property.params << param;
    }
    property.value = line.mid(colon + 1);
    return property;
}

bool hasType(const Property &p, const QByteArray &wanted)
{
    return std::any_of(p.params.begin(), p.params.end(),
                       [&](const Param &param) { return param.key == "TYPE" && param.values.contains(wanted); });
}

// Version 4's PREF parameter: 1 is the most preferred.
bool isPreferred(const Property &p)
{
    return std::any_of(p.params.begin(), p.params.end(),
                       [](const Param &param) { return param.key == "PREF" && param.values.contains("1"); });
}

bool isQuotedPrintable(const Property &p)
{
    return std::any_of(p.params.begin(), p.params.end(),
                       [](const Param &param) { return param.values.contains("QUOTED-PRINTABLE"); });
}

QByteArray paramValue(const Property &p, const QByteArray &key)
{
    for (const Param &param : p.params) {
        if (param.key == key && !param.values.isEmpty())
            return param.values.first();
    }
    return {};
}

QByteArray fromQuotedPrintable(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size());
    const auto hex = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '=' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
            out += char(hex(text[i + 1]) * 16 + hex(text[i + 2]));
            i += 2;
            continue;
        }
        out += text[i];
    }
    return out;
}

// The components of a structured value: split at unescaped ";", escapes
// (\, \; \\ \n) undone.
QStringList components(const QString &value)
{
    QStringList parts{QString()};
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\\' && i + 1 < value.size()) {
            const QChar next = value[++i];
            parts.last() += (next == u'n' || next == u'N') ? QChar(u'\n') : next;
        } else if (c == u';') {
            parts << QString();
        } else {
            parts.last() += c;
        }
    }
    return parts;
}

QString text(const QString &value)
{
    return components(value).join(u';');
}

// A telephone or e-mail written as a URI ("tel:+1-555-0103") is the number.
QString withoutScheme(const QString &value)
{
    for (const QLatin1String scheme : {QLatin1String("tel:"), QLatin1String("mailto:")}) {
        if (value.startsWith(scheme, Qt::CaseInsensitive))
            return value.mid(scheme.size()).trimmed();
    }
    return value;
}

struct CardBuilder {
    CardOrigin origin; // which property each part was taken from
    QHash<QString, int> seen; // properties of each name so far
    QString name;
    QString structuredName;
    QString organisation;
    PostalAddress address;
    bool hasAddress = false;
    bool addressPreferred = false;
    int addressesLeftOut = 0; // further ADRs of the card
    QStringList labelLines;
    std::array<QString, 5> misc;

    QString decodedValue(const Property &p, const QByteArray &defaultCharset) const
    {
        QByteArray raw = p.value;
        if (isQuotedPrintable(p))
            raw = fromQuotedPrintable(raw);
        QByteArray charset = paramValue(p, "CHARSET");
        if (charset.isEmpty() && isQuotedPrintable(p)) {
            // Encoded bytes without a charset: UTF-8 when they are valid
            // UTF-8, else the Windows text older phones write.
            return decodeText(raw, detectTextEncoding(raw));
        }
        if (charset.isEmpty())
            charset = defaultCharset;
        if (charset == "UTF-8") {
            // Bytes that are no UTF-8 in a file that looked like it are the
            // Windows text of an older program.
            QStringDecoder utf8(QStringDecoder::Utf8);
            const QString decoded = utf8(raw);
            return utf8.hasError() ? fromCp1252(raw) : decoded;
        }
        if (charset == "WINDOWS-1252" || charset == "CP1252")
            return fromCp1252(raw);
        QStringDecoder decoder(charset.constData());
        return decoder.isValid() ? QString(decoder(raw)) : QString::fromLatin1(raw);
    }

    void take(const Property &p, const QByteArray &defaultCharset)
    {
        const QString value = decodedValue(p, defaultCharset);
        const int ordinal = seen[p.name]++;
        if (p.name == QLatin1String("FN")) {
            name = text(value).trimmed();
            origin.fn = ordinal;
        } else if (p.name == QLatin1String("N")) {
            origin.n = ordinal;
            // Family;Given;Additional;Prefix;Suffix -> "Prefix Given Additional Family Suffix".
            const QStringList n = components(value);
            QStringList parts = {n.value(3), n.value(1), n.value(2), n.value(0), n.value(4)};
            parts.removeAll(QString());
            structuredName = parts.join(u' ').trimmed();
        } else if (p.name == QLatin1String("ORG")) {
            QStringList org = components(value);
            org.removeAll(QString());
            organisation = org.join(QStringLiteral(", "));
            origin.org = ordinal;
        } else if (p.name == QLatin1String("ADR")) {
            // Every address of the card is looked at: the preferred one
            // (TYPE=pref, or PREF=1 of version 4), else the first, is taken,
            // and the others are counted for the report.
            const bool preferred = hasType(p, "PREF") || isPreferred(p);
            if (hasAddress && (addressPreferred || !preferred)) {
                ++addressesLeftOut;
                return;
            }
            if (hasAddress)
                ++addressesLeftOut;
            address = PostalAddress();
            addressPreferred = preferred;
            hasAddress = true;
            origin.adr = ordinal;
            // PO box;extended;street;locality;region;postal code;country
            const QStringList a = components(value);
            for (const QString &part : {a.value(0), a.value(1), a.value(2)}) {
                for (const QString &line : part.split(u'\n'))
                    if (!line.trimmed().isEmpty())
                        address.streets << line.trimmed();
            }
            address.locality = a.value(3).trimmed();
            address.region = a.value(4).trimmed();
            address.postcode = a.value(5).trimmed();
            address.country = a.value(6).trimmed();
        } else if (p.name == QLatin1String("LABEL") && labelLines.isEmpty()) {
            for (const QString &line : text(value).split(u'\n'))
                if (!line.trimmed().isEmpty())
                    labelLines << line.trimmed();
            origin.label = ordinal;
        } else if (p.name == QLatin1String("TEL")) {
            const QString number = withoutScheme(text(value).trimmed());
            const auto keep = [&](Misc field) {
                misc[field] = number;
                origin.misc[field] = {QByteArrayLiteral("TEL"), ordinal};
            };
            if (hasType(p, "FAX")) {
                if (misc[Fax].isEmpty())
                    keep(Fax);
            } else if (hasType(p, "CELL") && misc[OtherPhone].isEmpty()) {
                keep(OtherPhone);
            } else if (misc[Phone].isEmpty()) {
                keep(Phone);
            } else if (misc[OtherPhone].isEmpty()) {
                keep(OtherPhone);
            }
        } else if (p.name == QLatin1String("EMAIL") && misc[Email].isEmpty()) {
            misc[Email] = withoutScheme(text(value).trimmed());
            origin.misc[Email] = {QByteArrayLiteral("EMAIL"), ordinal};
        } else if (p.name == QLatin1String("NOTE") && misc[Comments].isEmpty()) {
            misc[Comments] = text(value).trimmed();
            origin.misc[Comments] = {QByteArrayLiteral("NOTE"), ordinal};
        }
    }

    // The address as the entry shows it: the name (FN, else N, else the
    // organisation) and the organisation when it is not the name.
    PostalAddress shownAddress() const
    {
        PostalAddress postal = address;
        postal.name = !name.isEmpty() ? name : !structuredName.isEmpty() ? structuredName : organisation;
        postal.organisation = organisation != postal.name ? organisation : QString();
        return postal;
    }
    // Whether the lines are composed from the address, else from the label.
    bool placed() const
    {
        return !address.streets.isEmpty() || !address.locality.isEmpty() || !address.postcode.isEmpty();
    }

    // What the entry's address lines were made of, once the card ended.
    void finishOrigin()
    {
        origin.address = shownAddress();
        origin.composed = placed();
    }

    EntryDraft draft(const QString &sender) const
    {
        EntryDraft d;
        const PostalAddress postal = shownAddress();
        if (placed()) {
            d = composedDraft(postal, sender);
        } else {
            d.lines << postal.name;
            if (!postal.organisation.isEmpty())
                d.lines << postal.organisation;
            d.lines << labelLines;
        }
        d.misc = misc;
        return d;
    }
};

bool isCardMark(const Property &p, QLatin1String which)
{
    return p.name == which && p.value.trimmed().toUpper() == "VCARD";
}

// One content line, folded, added to `out`.
void appendFolded(QByteArray &out, const QString &line)
{
    out += foldedCardLine(line.toUtf8());
}

} // namespace

namespace {

// Every card of the source: `add` hears each entry; `origin`, when given,
// hears every whole card with where its entry's parts came from.
using OriginHook = std::function<void(const CardOrigin &)>;
VCardReading readCards(QIODevice &source, const QString &sender, const std::function<void(const AddressRecord &)> &add,
                       const OriginHook &originHook);

} // namespace

VCardReading readVCards(QIODevice &source, const QString &sender, const std::function<void(const AddressRecord &)> &add)
{
    return readCards(source, sender, add, {});
}

std::optional<CardOrigin> readCardOrigin(const QByteArray &card, const QString &sender)
{
    QBuffer buffer;
    buffer.setData(card);
    buffer.open(QIODevice::ReadOnly);
    std::optional<CardOrigin> found;
    readCards(buffer, sender, [](const AddressRecord &) {}, [&found](const CardOrigin &origin) {
        if (!found)
            found = origin;
    });
    return found && found->entry ? found : std::nullopt;
}

namespace {

VCardReading readCards(QIODevice &source, const QString &sender, const std::function<void(const AddressRecord &)> &add,
                       const OriginHook &originHook)
{
    VCardReading reading;
    // A byte-order mark is never part of the first line; UTF-16 is read as
    // its UTF-8 equal, and text that is not UTF-8 as Windows-1252.
    const TextEncoding encoding = detectTextEncoding(source);
    QByteArray defaultCharset = encoding == TextEncoding::Windows1252 ? "WINDOWS-1252" : "UTF-8";
    std::optional<CardBuilder> card;
    qint64 cardLine = 0;
    int skipping = 0; // depth inside a card nested in another
    const auto take = [&](const LogicalLine &line) {
        const std::optional<Property> property = parseProperty(line.text);
        if (!property)
            return;
        const bool begin = isCardMark(*property, QLatin1String("BEGIN"));
        const bool end = isCardMark(*property, QLatin1String("END"));
        if (skipping > 0) {
            skipping += begin ? 1 : end ? -1 : 0;
            return;
        }
        if (begin && card) {
            // A card inside a card (an agent's card of version 2.1) is not an
            // address of its own; the card around it goes on.
            reading.report.note(ImportChange::CardNested, line.line);
            skipping = 1;
        } else if (begin) {
            card.emplace();
            cardLine = line.line;
        } else if (end && card) {
            ++reading.cards;
            if (card->addressesLeftOut > 0)
                reading.report.note(ImportChange::AddressesLeftOut, cardLine, card->name, card->addressesLeftOut);
            const auto entry = fitEntry(card->draft(sender), cardLine, &reading.report);
            if (entry)
                add(*entry);
            if (originHook) {
                card->finishOrigin();
                card->origin.entry = entry;
                originHook(card->origin);
            }
            card.reset();
        } else if (card) {
            card->take(*property, defaultCharset);
        }
    };
    Unfolder unfolder(take);
    const auto tooLong = [&] {
        reading.error = QStringLiteral("the line %1 is longer than 1 MB; no address file holds such lines")
                            .arg(unfolder.pendingLine());
    };
    if (encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE) {
        // UTF-16 cards are rare and small: read whole, as UTF-8.
        const QByteArray utf8 = decodeText(source.readAll(), encoding).toUtf8();
        for (QByteArrayView rest(utf8); !rest.isEmpty();) {
            const qsizetype end = rest.indexOf('\n');
            const QByteArrayView line = end < 0 ? rest : rest.first(end + 1);
            rest = rest.sliced(line.size());
            if (!unfolder.add(line))
                return tooLong(), reading;
        }
    } else {
        if (encoding == TextEncoding::Utf8Bom)
            source.read(3);
        // Lines are read in pieces, so a megabyte photo on one line is
        // passed over without ever being held whole.
        QByteArray line;
        char piece[64 * 1024];
        while (!source.atEnd()) {
            const qint64 got = source.readLine(piece, sizeof piece);
            if (got <= 0)
                break;
            line.append(piece, got);
            if (!line.endsWith('\n') && !source.atEnd()) {
                if (namesMedia(line) && line.size() > 1024)
                    line.truncate(line.indexOf(':') + 1); // the value is never read
                if (line.size() > kMaxRecordLength)
                    return unfolder.add(line), tooLong(), reading;
                continue;
            }
            if (!unfolder.add(line))
                return tooLong(), reading;
            line.clear();
        }
        if (!line.isEmpty() && !unfolder.add(line))
            return tooLong(), reading;
    }
    unfolder.flush();
    // Half a card is not imported as if it were whole.
    if (card)
        reading.report.note(ImportChange::CardUnfinished, cardLine);
    return reading;
}

} // namespace

VCardReading readVCards(const QByteArray &bytes, const QString &sender)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QList<AddressRecord> entries;
    VCardReading reading = readVCards(buffer, sender, [&](const AddressRecord &entry) { entries << entry; });
    if (reading.error.isEmpty())
        reading.entries = std::move(entries);
    return reading;
}

QByteArray writeVCards(const TSortList &book, const QString &sender, const QStringList &captions)
{
    QByteArray out;
    for (qsizetype i = 0; i < book.count(); ++i) {
        const auto &f = book.record(i).fields;
        QStringList lines;
        for (int n = 0; n < 5; ++n)
            lines << f[std::size_t(n)];
        // The lines read back into their parts by the address's country;
        // the label keeps them as they are printed.
        const PostalAddress address = splitAddress(lines, sender);
        QStringList label = lines.mid(1);
        label.removeAll(QString());
        // The last word of the first line is taken for the family name.
        QStringList words = f[0].split(u' ', Qt::SkipEmptyParts);
        const QString family = words.isEmpty() ? QString() : words.takeLast();
        out += "BEGIN:VCARD\r\nVERSION:3.0\r\n";
        appendFolded(out, QStringLiteral("FN:") + escapedCardString(f[0]));
        appendFolded(out, QStringLiteral("N:") + escapedCardString(family) + u';' + escapedCardString(words.join(u' ')) + QStringLiteral(";;;"));
        if (!label.isEmpty()) {
            const QStringList parts = {QString(), QString(), address.streets.join(u'\n'), address.locality,
                                       address.region, address.postcode, address.country};
            QString adr = QStringLiteral("ADR:");
            for (qsizetype k = 0; k < parts.size(); ++k)
                adr += (k ? QStringLiteral(";") : QString()) + escapedCardString(parts[k]);
            appendFolded(out, adr);
            appendFolded(out, QStringLiteral("LABEL:") + escapedCardString(label.join(u'\n')));
        }
        QStringList notes;
        for (int k = 0; k < 5; ++k) {
            const QString &value = f[std::size_t(5 + k)];
            if (value.isEmpty())
                continue;
            const QString caption = captions.value(k).trimmed();
            switch (meaningOfHeader(caption).role) {
            case ColumnRole::Phone: appendFolded(out, QStringLiteral("TEL;TYPE=VOICE:") + escapedCardString(value)); break;
            case ColumnRole::Fax: appendFolded(out, QStringLiteral("TEL;TYPE=FAX:") + escapedCardString(value)); break;
            case ColumnRole::Mobile: appendFolded(out, QStringLiteral("TEL;TYPE=CELL:") + escapedCardString(value)); break;
            case ColumnRole::Email: appendFolded(out, QStringLiteral("EMAIL:") + escapedCardString(value)); break;
            case ColumnRole::Notes: notes.prepend(value); break;
            default: notes << (caption.isEmpty() ? value : caption.chopped(caption.endsWith(u':') ? 1 : 0) + QStringLiteral(": ") + value);
            }
        }
        if (!notes.isEmpty())
            appendFolded(out, QStringLiteral("NOTE:") + escapedCardString(notes.join(u'\n')));
        out += "END:VCARD\r\n";
    }
    return out;
}

} // namespace envelopia
