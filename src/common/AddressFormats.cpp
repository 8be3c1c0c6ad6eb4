#include "common/AddressFormats.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace envelopia {
namespace {

struct Table {
    QHash<QString, CountryFormat> formats;
    QHash<QString, QString> codesByName; // folded name -> code
    CountryFormat general;
};

// "U.S.A." and "usa", "Côte d'Ivoire" and "côte d’ivoire" alike.
QString folded(const QString &written)
{
    QString name = written.simplified().toCaseFolded();
    name.remove(u'.');
    name.replace(u'\u2019', u'\'');
    return name;
}

Table loadTable()
{
    Table table;
    QFile file(QStringLiteral(":/address/address-formats.json"));
    // The table is built into the program; without it every address takes
    // the general format.
    if (file.open(QIODevice::ReadOnly)) {
        const QJsonArray entries = QJsonDocument::fromJson(file.readAll()).array();
        for (const QJsonValue &value : entries) {
            const QJsonObject o = value.toObject();
            CountryFormat f;
            f.code = o.value(QStringLiteral("code")).toString();
            f.postalName = o.value(QStringLiteral("name")).toString();
            for (const QJsonValue &name : o.value(QStringLiteral("names")).toArray())
                f.names << name.toString();
            f.format = o.value(QStringLiteral("format")).toString();
            f.latinFormat = o.value(QStringLiteral("latinFormat")).toString();
            f.capitals = o.value(QStringLiteral("capitals")).toString();
            f.postcodePattern = o.value(QStringLiteral("postcode")).toString();
            f.postcodePrefix = o.value(QStringLiteral("postcodePrefix")).toString();
            table.formats.insert(f.code, f);
        }
    }
    table.general = table.formats.value(QStringLiteral("ZZ"));
    table.general.code = QStringLiteral("ZZ");
    if (table.general.format.isEmpty())
        table.general.format = QStringLiteral("%N%n%O%n%A%n%C");
    QStringList codes = table.formats.keys();
    codes.removeAll(QStringLiteral("ZZ"));
    codes.sort();
    for (const QString &code : codes) {
        CountryFormat &f = table.formats[code];
        // A country without a format of its own writes the general one.
        if (f.format.isEmpty()) {
            f.format = table.general.format;
            if (f.capitals.isEmpty())
                f.capitals = table.general.capitals;
        }
    }
    // A name two countries go by (the Åland Islands' post writes
    // "FINLAND") belongs to the one whose code or English name it is, then
    // to the one whose postal name it is, then to the first in the table.
    const auto claim = [&table](const QString &name, const QString &code) {
        if (!table.codesByName.contains(folded(name)))
            table.codesByName.insert(folded(name), code);
    };
    for (const QString &code : codes) {
        claim(code, code);
        claim(table.formats[code].names.value(0), code);
    }
    for (const QString &code : codes)
        claim(table.formats[code].postalName, code);
    for (const QString &code : codes)
        for (const QString &name : table.formats[code].names)
            claim(name, code);
    const std::pair<const char *, const char *> shortForms[] = {
        {"usa", "US"}, {"us", "US"}, {"united states of america", "US"}, {"america", "US"},
        {"uk", "GB"}, {"great britain", "GB"}, {"england", "GB"}, {"scotland", "GB"}, {"wales", "GB"},
        {"northern ireland", "GB"}, {"russia", "RU"}, {"korea", "KR"}, {"republic of korea", "KR"},
        {"holland", "NL"}, {"the netherlands", "NL"}, {"czech republic", "CZ"},
    };
    for (const auto &[name, code] : shortForms)
        table.codesByName.insert(QString::fromLatin1(name), QString::fromLatin1(code));
    table.codesByName.remove(QString());
    table.codesByName.remove(QStringLiteral("zz"));
    return table;
}

const Table &table()
{
    static const Table t = loadTable();
    return t;
}

} // namespace

const CountryFormat &countryFormat(const QString &code)
{
    const auto it = table().formats.constFind(code.toUpper());
    return it == table().formats.constEnd() || it->code == QLatin1String("ZZ") ? table().general : *it;
}

QString countryCode(const QString &written)
{
    return table().codesByName.value(folded(written));
}

QStringList countryCodes()
{
    QStringList codes = table().formats.keys();
    codes.removeAll(QStringLiteral("ZZ"));
    codes.sort();
    return codes;
}

} // namespace envelopia
