#include "exchange/VCard.h"

#include "addressbook/SortList.h"
#include "common/Cp1252.h"

#include <QStringDecoder>

namespace envelopia {
namespace {

enum Misc { Phone = 5, Fax = 6, Email = 7, OtherPhone = 8, Comments = 9 };

struct Property {
    QString name;            // upper case, group removed
    QList<QByteArray> params; // upper case "TYPE=FAX", "ENCODING=QUOTED-PRINTABLE", "FAX"
    QByteArray value;
};

// Physical lines joined: a line starting with a blank or tab continues the
// previous one; a quoted-printable line ending in "=" continues too.
QList<QByteArray> unfoldedLines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!lines.isEmpty() && (line.startsWith(' ') || line.startsWith('\t'))) {
            lines.last() += line.mid(1);
            continue;
        }
        if (!lines.isEmpty() && lines.last().endsWith('=') && lines.last().toUpper().contains("QUOTED-PRINTABLE")) {
            lines.last().chop(1);
            lines.last() += line;
            continue;
        }
        lines << line;
    }
    return lines;
}

std::optional<Property> parseProperty(const QByteArray &line)
{
    const qsizetype colon = line.indexOf(':');
    if (colon < 0)
        return std::nullopt;
    Property property;
    QList<QByteArray> head = line.left(colon).split(';');
    QByteArray name = head.takeFirst().toUpper();
    if (const qsizetype dot = name.lastIndexOf('.'); dot >= 0)
        name = name.mid(dot + 1);
    property.name = QString::fromLatin1(name);
    for (const QByteArray &param : std::as_const(head))
        property.params << param.toUpper();
    property.value = line.mid(colon + 1);
    return property;
}

bool hasParam(const Property &p, const QByteArray &wanted)
{
    for (const QByteArray &param : p.params) {
        if (param == wanted || param.endsWith("=" + wanted) || param.contains("," + wanted)
            || param.contains("=" + wanted + ","))
            return true;
    }
    return false;
}

QByteArray paramValue(const Property &p, const QByteArray &key)
{
    for (const QByteArray &param : p.params) {
        if (param.startsWith(key + "="))
            return param.mid(key.size() + 1);
    }
    return {};
}

QByteArray fromQuotedPrintable(const QByteArray &text)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '=' && i + 2 < text.size()) {
            bool ok = false;
            const int byte = text.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out += char(byte);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

QString decodedValue(const Property &p)
{
    QByteArray raw = p.value;
    if (hasParam(p, "QUOTED-PRINTABLE"))
        raw = fromQuotedPrintable(raw);
    const QByteArray charset = paramValue(p, "CHARSET");
    if (charset.isEmpty() || charset == "UTF-8")
        return QString::fromUtf8(raw);
    if (charset == "WINDOWS-1252" || charset == "CP1252")
        return fromCp1252(raw);
    QStringDecoder decoder(charset.constData());
    return decoder.isValid() ? QString(decoder(raw)) : QString::fromLatin1(raw);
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

QString escaped(QString value)
{
    value.replace(u'\\', QStringLiteral("\\\\"));
    value.replace(u';', QStringLiteral("\\;"));
    value.replace(u',', QStringLiteral("\\,"));
    value.replace(u'\n', QStringLiteral("\\n"));
    return value;
}

struct CardBuilder {
    QString name;
    QString structuredName;
    QString organisation;
    QStringList addressLines;
    QString misc[5];

    void take(const Property &p)
    {
        const QString value = decodedValue(p);
        if (p.name == QLatin1String("FN")) {
            name = text(value).trimmed();
        } else if (p.name == QLatin1String("N")) {
            // Family;Given;Additional;Prefix;Suffix -> "Prefix Given Additional Family Suffix".
            const QStringList n = components(value);
            QStringList parts = {n.value(3), n.value(1), n.value(2), n.value(0), n.value(4)};
            parts.removeAll(QString());
            structuredName = parts.join(u' ').trimmed();
        } else if (p.name == QLatin1String("ORG")) {
            QStringList org = components(value);
            org.removeAll(QString());
            organisation = org.join(QStringLiteral(", "));
        } else if (p.name == QLatin1String("ADR") && addressLines.isEmpty()) {
            // PO box;extended;street;locality;region;postal code;country
            const QStringList a = components(value);
            for (const QString &part : {a.value(0), a.value(1), a.value(2)}) {
                for (const QString &line : part.split(u'\n'))
                    if (!line.trimmed().isEmpty())
                        addressLines << line.trimmed();
            }
            // "Austin, TX 78701"; without a region "Köln 50667".
            QString place = a.value(3).trimmed();
            if (!a.value(4).trimmed().isEmpty())
                place += (place.isEmpty() ? QString() : QStringLiteral(", ")) + a.value(4).trimmed();
            if (!a.value(5).trimmed().isEmpty())
                place += (place.isEmpty() ? QString() : QStringLiteral(" ")) + a.value(5).trimmed();
            if (!place.isEmpty())
                addressLines << place;
            if (!a.value(6).trimmed().isEmpty())
                addressLines << a.value(6).trimmed();
        } else if (p.name == QLatin1String("TEL")) {
            const QString number = text(value).trimmed();
            if (hasParam(p, "FAX")) {
                if (misc[Fax - 5].isEmpty())
                    misc[Fax - 5] = number;
            } else if (hasParam(p, "CELL") && misc[OtherPhone - 5].isEmpty()) {
                misc[OtherPhone - 5] = number;
            } else if (misc[Phone - 5].isEmpty()) {
                misc[Phone - 5] = number;
            } else if (misc[OtherPhone - 5].isEmpty()) {
                misc[OtherPhone - 5] = number;
            }
        } else if (p.name == QLatin1String("EMAIL") && misc[Email - 5].isEmpty()) {
            misc[Email - 5] = text(value).trimmed();
        } else if (p.name == QLatin1String("NOTE") && misc[Comments - 5].isEmpty()) {
            misc[Comments - 5] = text(value).simplified();
        }
    }

    std::optional<AddressRecord> entry() const
    {
        const QString first = !name.isEmpty() ? name : !structuredName.isEmpty() ? structuredName : organisation;
        if (first.isEmpty())
            return std::nullopt;
        QStringList lines{first};
        if (!organisation.isEmpty() && organisation != first)
            lines << organisation;
        lines << addressLines;
        AddressRecord r;
        for (int i = 0; i < 5 && i < lines.size(); ++i)
            r.fields[std::size_t(i)] = lines[i].left(AddressRecord::FieldCapacity);
        for (int k = 0; k < 5; ++k)
            r.fields[std::size_t(5 + k)] = misc[k].left(AddressRecord::FieldCapacity);
        return r;
    }
};

} // namespace

VCardReading readVCards(const QByteArray &bytes)
{
    VCardReading reading;
    std::optional<CardBuilder> card;
    for (const QByteArray &line : unfoldedLines(bytes)) {
        const std::optional<Property> property = parseProperty(line);
        if (!property)
            continue;
        const QByteArray value = property->value.trimmed().toUpper();
        if (property->name == QLatin1String("BEGIN") && value == "VCARD") {
            card.emplace();
            ++reading.cards;
        } else if (property->name == QLatin1String("END") && value == "VCARD" && card) {
            if (const std::optional<AddressRecord> entry = card->entry())
                reading.entries << *entry;
            card.reset();
        } else if (card) {
            card->take(*property);
        }
    }
    if (card) {
        // What there is of an unfinished card still counts.
        reading.unfinished = true;
        if (const std::optional<AddressRecord> entry = card->entry())
            reading.entries << *entry;
    }
    return reading;
}

QByteArray writeVCards(const TSortList &book)
{
    QString out;
    for (qsizetype i = 0; i < book.count(); ++i) {
        const auto &f = book.record(i).fields;
        QStringList street;
        for (int n = 1; n < 5; ++n) {
            if (!f[std::size_t(n)].isEmpty())
                street << f[std::size_t(n)];
        }
        out += QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\n");
        out += QStringLiteral("FN:") + escaped(f[0]) + QStringLiteral("\r\n");
        out += QStringLiteral("N:") + escaped(f[0]) + QStringLiteral(";;;;\r\n");
        if (!street.isEmpty())
            out += QStringLiteral("ADR:;;") + escaped(street.join(u'\n')) + QStringLiteral(";;;;\r\n");
        const std::pair<int, const char *> misc[] = {{Phone, "TEL;TYPE=VOICE:"}, {Fax, "TEL;TYPE=FAX:"},
                                                     {Email, "EMAIL:"}, {OtherPhone, "TEL;TYPE=CELL:"}, {Comments, "NOTE:"}};
        for (const auto &[field, property] : misc) {
            if (!f[std::size_t(field)].isEmpty())
                out += QLatin1String(property) + escaped(f[std::size_t(field)]) + QStringLiteral("\r\n");
        }
        out += QStringLiteral("END:VCARD\r\n");
    }
    return out.toUtf8();
}

} // namespace envelopia
