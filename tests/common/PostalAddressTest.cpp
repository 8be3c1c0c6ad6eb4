/*
 * Checks that an address given in parts becomes envelope lines in the order and capitals its
 * destination uses, and that such lines can be split into parts again. One table drives the first
 * two tests: addressOf() builds an address from a row, composeAddress() turns it into lines for a
 * given sender's country, and splitAddress() reads them back for the same sender. The sender's
 * country matters in both directions, because an address that names no country is taken to lie
 * there. The remaining tests use addresses of their own for country names, an unknown country, a
 * limit on the lines, and lines as a user might type them.
 */
#include "common/AddressFormats.h"
#include "common/PostalAddress.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace envelopia {
namespace {

// Lets the tables be written as plain literals in any script. The bytes are decoded as UTF-8, so
// this source file must be saved and compiled as UTF-8.
QStringList utf8(std::initializer_list<const char *> texts)
{
    QStringList out;
    for (const char *t : texts)
        out << QString::fromUtf8(t);
    return out;
}

// One address with its expected lines. A country may have more than one row: Japan has one in its
// own script and one in Latin letters, and the script alone changes the order of the lines.
struct CountryCase {
    const char *code;
    QStringList streets;
    // An empty string means the address has no such part. The composed lines then simply lack it,
    // without a blank line or a stray comma.
    const char *dependent, *locality, *region, *postcode;
    // Neither list holds the name; the test puts it in front.
    QStringList home;    // the lines below the name, sent from the same country
    QStringList abroad;  // the same, sent from another country
    // False where the lines don't hold enough to recover the parts. The German row has the region
    // Bayern, which its lines never show, and the Chinese row writes region and locality together
    // with nothing between them.
    bool readsBack = true;
};

// The lines on the envelope for an address in each country, from a sender
// at home (as written) and one abroad (the United States, or Germany for an
// address in the United States: the parts the destination's post reads in
// capitals in capitals, the country's postal name last).
const CountryCase kCountries[] = {
    {"US", utf8({"1600 Pennsylvania Ave NW"}), "", "Washington", "DC", "20500",
     utf8({"1600 Pennsylvania Ave NW", "Washington, DC 20500"}),
     utf8({"1600 Pennsylvania Ave NW", "WASHINGTON, DC 20500", "UNITED STATES"})},
    {"CA", utf8({"24 Sussex Drive"}), "", "Ottawa", "ON", "K1M 1M4", utf8({"24 Sussex Drive", "Ottawa ON K1M 1M4"}),
     utf8({"24 SUSSEX DRIVE", "OTTAWA ON K1M 1M4", "CANADA"})},
    {"MX", utf8({"Av. Juárez 10"}), "Centro", "Ciudad de México", "CDMX", "06000",
     utf8({"Av. Juárez 10", "Centro", "06000 Ciudad de México, CDMX"}),
     utf8({"Av. Juárez 10", "Centro", "06000 CIUDAD DE MÉXICO, CDMX", "MEXICO"})},
    {"BR", utf8({"Av. Paulista, 1578"}), "Bela Vista", "São Paulo", "SP", "01310-200",
     utf8({"Av. Paulista, 1578", "Bela Vista", "São Paulo-SP", "01310-200"}),
     utf8({"Av. Paulista, 1578", "Bela Vista", "SÃO PAULO-SP", "01310-200", "BRAZIL"})},
    {"GB", utf8({"10 Downing Street"}), "", "London", "", "SW1A 2AA", utf8({"10 Downing Street", "London", "SW1A 2AA"}),
     utf8({"10 Downing Street", "LONDON", "SW1A 2AA", "UNITED KINGDOM"})},
    {"IE", utf8({"1 Main Street"}), "", "Dublin", "", "D02 X285", utf8({"1 Main Street", "Dublin", "D02 X285"}),
     utf8({"1 Main Street", "Dublin", "D02 X285", "IRELAND"})},
    {"FR", utf8({"8 rue de Rivoli"}), "", "Paris", "", "75001", utf8({"8 rue de Rivoli", "75001 Paris"}),
     utf8({"8 rue de Rivoli", "75001 PARIS", "FRANCE"})},
    {"DE", utf8({"Marienplatz 8"}), "", "München", "Bayern", "80331", utf8({"Marienplatz 8", "80331 München"}),
     utf8({"Marienplatz 8", "80331 München", "GERMANY"}), false},
    {"AT", utf8({"Stephansplatz 1"}), "", "Wien", "", "1010", utf8({"Stephansplatz 1", "1010 Wien"}),
     utf8({"Stephansplatz 1", "1010 Wien", "AUSTRIA"})},
    {"CH", utf8({"Bahnhofstrasse 1"}), "", "Zürich", "", "8001", utf8({"Bahnhofstrasse 1", "8001 Zürich"}),
     utf8({"Bahnhofstrasse 1", "CH-8001 Zürich", "SWITZERLAND"})},
    {"IT", utf8({"Via del Corso 1"}), "", "Roma", "RM", "00186", utf8({"Via del Corso 1", "00186 Roma RM"}),
     utf8({"Via del Corso 1", "00186 ROMA RM", "ITALY"})},
    {"ES", utf8({"Calle Mayor 1"}), "", "Madrid", "", "28013", utf8({"Calle Mayor 1", "28013 Madrid"}),
     utf8({"Calle Mayor 1", "28013 MADRID", "SPAIN"})},
    {"PT", utf8({"Rua Augusta 1"}), "", "Lisboa", "", "1100-048", utf8({"Rua Augusta 1", "1100-048 Lisboa"}),
     utf8({"Rua Augusta 1", "1100-048 Lisboa", "PORTUGAL"})},
    {"NL", utf8({"Dam 1"}), "", "Amsterdam", "", "1012 JS", utf8({"Dam 1", "1012 JS Amsterdam"}),
     utf8({"Dam 1", "1012 JS Amsterdam", "NETHERLANDS"})},
    {"BE", utf8({"Grand-Place 1"}), "", "Bruxelles", "", "1000", utf8({"Grand-Place 1", "1000 Bruxelles"}),
     utf8({"Grand-Place 1", "1000 Bruxelles", "BELGIUM"})},
    {"PL", utf8({"ul. Marszałkowska 1"}), "", "Warszawa", "", "00-624", utf8({"ul. Marszałkowska 1", "00-624 Warszawa"}),
     utf8({"ul. Marszałkowska 1", "00-624 Warszawa", "POLAND"})},
    {"CZ", utf8({"Václavské náměstí 1"}), "", "Praha 1", "", "110 00", utf8({"Václavské náměstí 1", "110 00 Praha 1"}),
     utf8({"Václavské náměstí 1", "110 00 Praha 1", "CZECH REP."})},
    {"SE", utf8({"Drottninggatan 1"}), "", "Stockholm", "", "111 51", utf8({"Drottninggatan 1", "111 51 Stockholm"}),
     utf8({"Drottninggatan 1", "SE-111 51 Stockholm", "SWEDEN"})},
    {"NO", utf8({"Karl Johans gate 1"}), "", "Oslo", "", "0154", utf8({"Karl Johans gate 1", "0154 Oslo"}),
     utf8({"Karl Johans gate 1", "0154 Oslo", "NORWAY"})},
    {"DK", utf8({"Strøget 1"}), "", "København K", "", "1160", utf8({"Strøget 1", "1160 København K"}),
     utf8({"Strøget 1", "1160 København K", "DENMARK"})},
    {"FI", utf8({"Mannerheimintie 1"}), "", "Helsinki", "", "00100", utf8({"Mannerheimintie 1", "00100 Helsinki"}),
     utf8({"Mannerheimintie 1", "FI-00100 Helsinki", "FINLAND"})},
    {"GR", utf8({"Ερμού 1"}), "", "Αθήνα", "", "105 63", utf8({"Ερμού 1", "105 63 Αθήνα"}),
     utf8({"Ερμού 1", "105 63 Αθήνα", "GREECE"})},
    {"RU", utf8({"ул. Тверская, д. 1"}), "", "Москва", "", "125009", utf8({"ул. Тверская, д. 1", "Москва", "125009"}),
     utf8({"УЛ. ТВЕРСКАЯ, Д. 1", "МОСКВА", "125009", "RUSSIAN FEDERATION"})},
    // Written in the country's own script, from the large to the small;
    // in Latin letters, in the Latin order.
    {"JP", utf8({"千代田区千代田1-1"}), "", "", "東京都", "100-0001", utf8({"〒100-0001", "東京都", "千代田区千代田1-1"}),
     utf8({"〒100-0001", "東京都", "千代田区千代田1-1", "JAPAN"})},
    {"JP", utf8({"1-1 Chiyoda, Chiyoda-ku"}), "", "", "Tokyo", "100-0001",
     utf8({"1-1 Chiyoda, Chiyoda-ku, Tokyo", "100-0001"}), utf8({"1-1 Chiyoda, Chiyoda-ku, TOKYO", "100-0001", "JAPAN"})},
    {"CN", utf8({"东长安街1号"}), "", "东城区", "北京市", "100006", utf8({"100006", "北京市东城区", "东长安街1号"}),
     utf8({"100006", "北京市东城区", "东长安街1号", "CHINA"}), false},
    {"KR", utf8({"세종대로 209"}), "", "종로구", "서울특별시", "03154", utf8({"서울특별시 종로구", "세종대로 209", "03154"}),
     utf8({"서울특별시 종로구", "세종대로 209", "03154", "SOUTH KOREA"})},
    {"IN", utf8({"Rajpath"}), "", "New Delhi", "Delhi", "110001", utf8({"Rajpath", "New Delhi 110001", "Delhi"}),
     utf8({"Rajpath", "New Delhi 110001", "Delhi", "INDIA"})},
    {"AU", utf8({"1 Macquarie St"}), "", "Sydney", "NSW", "2000", utf8({"1 Macquarie St", "Sydney NSW 2000"}),
     utf8({"1 Macquarie St", "SYDNEY NSW 2000", "AUSTRALIA"})},
    {"NZ", utf8({"1 Queen Street"}), "", "Auckland", "", "1010", utf8({"1 Queen Street", "Auckland 1010"}),
     utf8({"1 Queen Street", "Auckland 1010", "NEW ZEALAND"})},
};

// Turns a row into the address the tests compose. The organisation is left empty, so the table
// says nothing about where that line goes.
PostalAddress addressOf(const CountryCase &c, bool withCountry)
{
    PostalAddress a;
    a.name = QStringLiteral("Ada Example");
    a.streets = c.streets;
    a.dependentLocality = QString::fromUtf8(c.dependent);
    a.locality = QString::fromUtf8(c.locality);
    a.region = QString::fromUtf8(c.region);
    a.postcode = QString::fromUtf8(c.postcode);
    // Uses Qt's English name for the country, which need not be the one printed. Russia, for one,
    // has to come out as RUSSIAN FEDERATION, so the row also checks that the name is looked up and
    // not just put in capitals.
    if (withCountry)
        a.country = QLocale::territoryToString(QLocale::codeToTerritory(QString::fromLatin1(c.code)));
    return a;
}

TEST(PostalAddress, ComposesEachCountrysLinesFromHomeAndFromAbroad)
{
    for (const CountryCase &c : kCountries) {
        const QString code = QString::fromLatin1(c.code);
        // The sender abroad must differ from the destination. A United States sender would make
        // the US row home mail, without the capitals and the country line, so that row is sent
        // from Germany.
        const QString abroad = code == QLatin1String("US") ? QStringLiteral("DE") : QStringLiteral("US");
        // The name comes first in every row, also in the Japanese and Chinese ones whose other
        // lines run from the large to the small.
        const QStringList home = QStringList{QStringLiteral("Ada Example")} + c.home;
        const QStringList foreign = QStringList{QStringLiteral("Ada Example")} + c.abroad;
        // At home the country may be written or left out; it never shows.
        EXPECT_EQ(composeAddress(addressOf(c, false), code).lines, home) << c.code;
        // A country equal to the sender's has to be recognised from its name and dropped, giving
        // the same lines as no country at all.
        EXPECT_EQ(composeAddress(addressOf(c, true), code).lines, home) << c.code;
        // The country must be filled in here. Left empty, the address would count as one in the
        // sender's own country and be composed in the wrong format.
        EXPECT_EQ(composeAddress(addressOf(c, true), abroad).lines, foreign) << c.code;
    }
}

// A round trip: the lines are made by composeAddress() itself, so a change to a country's format
// has to keep both directions in step.
TEST(PostalAddress, SplitsTheLinesItComposedBackIntoTheirParts)
{
    // Capitals put on for the post can't be undone, so PARIS and Paris must compare equal. The
    // address is taken by value: the originals keep their case for the failure message and for the
    // next step.
    const auto folded = [](PostalAddress a) {
        // The loop runs over pointers, so the assignment changes the members of the copy and not
        // temporary strings.
        for (QString *s : {&a.name, &a.locality, &a.region, &a.postcode, &a.dependentLocality, &a.country})
            *s = s->toCaseFolded();
        // Streets need it as well, since the Canadian and Russian rows have theirs in capitals
        // when sent from abroad.
        for (QString &s : a.streets)
            s = s.toCaseFolded();
        return a;
    };
    for (const CountryCase &c : kCountries) {
        if (!c.readsBack)
            continue;
        const QString code = QString::fromLatin1(c.code);
        const QString abroad = code == QLatin1String("US") ? QStringLiteral("DE") : QStringLiteral("US");
        // Without a country, because the home lines don't name one and the split must therefore
        // return an empty country.
        PostalAddress sent = addressOf(c, false);
        // Splitting gets the same sender code as composing did; with no country line, that code
        // alone tells which format to read the lines by.
        PostalAddress read = splitAddress(composeAddress(sent, code).lines, code);
        EXPECT_EQ(folded(read), folded(sent)) << c.code << " from home: " << read.locality.toStdString() << "|"
                                              << read.region.toStdString() << "|" << read.postcode.toStdString() << "|"
                                              << read.streets.join(u'/').toStdString();
        // Set to the name that stands on the last line, because splitting returns the country as
        // written there. For the Russian row that is RUSSIAN FEDERATION, which would not match the
        // name addressOf() uses.
        sent.country = countryFormat(code).postalName;
        // Additions made for the envelope have to be taken off again: CH-8001 must come back as
        // the postcode 8001, and SE-111 51 as 111 51.
        read = splitAddress(composeAddress(sent, abroad).lines, abroad);
        EXPECT_EQ(folded(read), folded(sent)) << c.code << " from abroad: " << read.locality.toStdString() << "|"
                                              << read.region.toStdString() << "|" << read.postcode.toStdString() << "|"
                                              << read.streets.join(u'/').toStdString();
    }
}

TEST(PostalAddress, CountriesAreKnownByEveryNameTheyGoBy)
{
    // The names may be in the country's own language, in another one or a code, in any case, with
    // full stops or with spaces around them. Text that is no country, such as a street, gives an
    // empty code, as empty text does.
    const struct {
        const char *written, *code;
    } cases[] = {{"Deutschland", "DE"}, {"GERMANY", "DE"}, {"de", "DE"},       {"Schweiz", "CH"}, {"Suisse", "CH"},
                 {"U.S.A.", "US"},      {"United States", "US"}, {"UK", "GB"}, {"Österreich", "AT"}, {"日本", "JP"},
                 {"España", "ES"},      {"Sverige", "SE"},  {"  polska ", "PL"}, {"Main Street", ""}, {"", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(countryCode(QString::fromUtf8(c.written)), QString::fromLatin1(c.code)) << c.written;
    // A lower bound, so that codes can be added without touching the test.
    EXPECT_GE(countryCodes().size(), 240);
    // An unknown code still yields a usable format, marked ZZ, so a caller gets something to
    // compose with.
    EXPECT_EQ(countryFormat(QStringLiteral("XX")).code, QStringLiteral("ZZ"));
}

TEST(PostalAddress, AForeignCountryTheTableDoesNotKnowIsWrittenAsGiven)
{
    PostalAddress a;
    a.name = QStringLiteral("Ada");
    a.streets = {QStringLiteral("1 Harbour Road")};
    a.locality = QStringLiteral("Port Town");
    // Looks like a postcode with a country prefix but has to pass through unchanged.
    a.postcode = QStringLiteral("PT-1");
    a.country = QStringLiteral("Atlantis");
    // The locality and the country come out in capitals, the street as typed, and the postcode
    // follows the locality on one line. No postal name is known, so the last line is the given
    // text in capitals.
    EXPECT_EQ(composeAddress(a, QStringLiteral("US")).lines,
              QStringList({"Ada", "1 Harbour Road", "PORT TOWN PT-1", "ATLANTIS"}));
}

TEST(PostalAddress, TooManyLinesJoinTheStreetsThenLeaveTheOrganisationOutButKeepTheCountry)
{
    PostalAddress a;
    a.name = QStringLiteral("Ada Example");
    a.organisation = QStringLiteral("Example GmbH");
    // Two streets and an organisation bring the address to six lines: name, organisation, two
    // streets, place and country.
    a.streets = {QStringLiteral("Gebäude Süd"), QStringLiteral("Marienplatz 8")};
    a.locality = QStringLiteral("München");
    a.postcode = QStringLiteral("80331");
    a.country = QStringLiteral("Deutschland");

    // Six lines in a limit of six just fit, so nothing is shortened and neither flag is set.
    ComposedAddress six = composeAddress(a, QStringLiteral("US"), 6);
    EXPECT_EQ(six.lines.size(), 6);
    EXPECT_FALSE(six.streetsJoined || six.organisationLeftOut);

    // Without a third argument the limit comes out as five. Joining the two streets with a comma
    // saves the one line needed, so the organisation stays.
    ComposedAddress five = composeAddress(a, QStringLiteral("US"));
    EXPECT_EQ(five.lines, QStringList({"Ada Example", "Example GmbH", "Gebäude Süd, Marienplatz 8", "80331 München",
                                       "GERMANY"}));
    EXPECT_TRUE(five.streetsJoined);
    EXPECT_FALSE(five.organisationLeftOut);

    // Joined streets still leave five lines for a limit of four, so the organisation goes next.
    // The name, the place and the country are kept, since the letter can't arrive abroad without
    // the last two.
    ComposedAddress four = composeAddress(a, QStringLiteral("US"), 4);
    EXPECT_EQ(four.lines, QStringList({"Ada Example", "Gebäude Süd, Marienplatz 8", "80331 München", "GERMANY"}));
    EXPECT_TRUE(four.organisationLeftOut);
}

TEST(PostalAddress, SplittingTellsStreetsFromThePlaceAndTheCountry)
{
    const struct {
        QStringList lines;
        // The country assumed when the lines don't end with one. The same two Munich lines are
        // read as German either through this code or through a last line naming Deutschland.
        const char *sender;
        // Everything between the name and the place ends up here. A company line such as Acme Inc.
        // is not told apart from a street, so it becomes the first street.
        QStringList streets;
        // The country is expected as typed, Deutschland and not GERMANY, and is empty when the
        // lines name none.
        const char *locality, *region, *postcode, *country;
    } cases[] = {
        {utf8({"Ada", "Acme Inc.", "1 Main St", "Suite 5", "Austin, TX 78701"}), "US", utf8({"Acme Inc.", "1 Main St", "Suite 5"}),
         "Austin", "TX", "78701", ""},
        {utf8({"Ada", "1 Main St", "Austin TX 78701-1234"}), "US", utf8({"1 Main St"}), "Austin", "TX", "78701-1234", ""},
        {utf8({"Ada", "Marienplatz 8", "80331 München", "Deutschland"}), "US", utf8({"Marienplatz 8"}), "München", "", "80331",
         "Deutschland"},
        {utf8({"Ada", "Marienplatz 8", "80331 München"}), "DE", utf8({"Marienplatz 8"}), "München", "", "80331", ""},
        {utf8({"Ada", "Bahnhofstrasse 1", "CH-8001 Zürich", "Switzerland"}), "DE", utf8({"Bahnhofstrasse 1"}), "Zürich", "",
         "8001", "Switzerland"},
        // No place line the format knows: the last line is the place.
        {utf8({"Ada", "1 Main St", "Somewhere"}), "US", utf8({"1 Main St"}), "Somewhere", "", "", ""},
        {utf8({"Ada", "1 Main St"}), "US", utf8({"1 Main St"}), "", "", "", ""},
    };
    for (const auto &c : cases) {
        const PostalAddress a = splitAddress(c.lines, QString::fromLatin1(c.sender));
        EXPECT_EQ(a.name, QStringLiteral("Ada"));
        // With only a name and one more line, that line is a street. The last line is taken for
        // the place without matching the format only when there is another line before it to be
        // the street, as with Somewhere.
        EXPECT_EQ(a.streets, c.streets) << c.lines.join(u'|').toStdString();
        EXPECT_EQ(a.locality, QString::fromUtf8(c.locality)) << c.lines.join(u'|').toStdString();
        // The region is found with or without the comma: both Austin, TX and Austin TX give TX.
        EXPECT_EQ(a.region, QString::fromUtf8(c.region)) << c.lines.join(u'|').toStdString();
        // The long form 78701-1234 has to come back whole, while the CH- prefix is dropped from
        // 8001.
        EXPECT_EQ(a.postcode, QString::fromUtf8(c.postcode)) << c.lines.join(u'|').toStdString();
        EXPECT_EQ(a.country, QString::fromUtf8(c.country)) << c.lines.join(u'|').toStdString();
    }
}

} // namespace
} // namespace envelopia
