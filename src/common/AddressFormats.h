#pragma once
// The postal address formats of the world's countries and territories, read
// from the table the program carries (resources/address/address-formats.json,
// made by src/tools/generate_address_formats.cpp). A format is written with
// %N name, %O organisation, %A street lines, %D dependent locality,
// %C locality, %S region, %Z postcode, %X sorting code and %n a new line;
// other text is written as it stands ("CH-%Z %C").
#include <QString>
#include <QStringList>

namespace envelopia {

struct CountryFormat {
    QString code;            // ISO 3166 alpha-2: "DE"; "ZZ" for the format of a country without one
    QString postalName;      // the English name the post writes: "GERMANY"
    QStringList names;       // the name in English and in the country's own languages
    QString format;          // the order of the parts as the country writes them
    QString latinFormat;     // the order for an address in Latin letters, where it differs
    QString capitals;        // the parts written in capitals: "CS"
    QString postcodePattern; // a regular expression for the postcode, empty when there is none
    QString postcodePrefix;  // written before the postcode: "CH-"
};

// The format of a country by its code; the general format for a code the
// table does not know.
const CountryFormat &countryFormat(const QString &code);
// The code of a country as people write it: its code, its postal name, its
// name in English or in one of its languages, the usual short forms ("USA",
// "UK"), in any case, with or without dots. Empty when the text names no
// country.
QString countryCode(const QString &written);
// Every country of the table, by code.
QStringList countryCodes();

} // namespace envelopia
