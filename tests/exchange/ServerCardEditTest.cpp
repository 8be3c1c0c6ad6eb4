// An entry's edit written back into the card it came from: the card after
// the edit differs from the card before only in the property the edited
// line or field was read from; every other line comes back byte for byte.
// The entries are what the vCard reader makes of the cards, as the copy of
// a server book holds them.
#include "exchange/ServerCardEdit.h"
#include "exchange/CardDifference.h"
#include "exchange/VCard.h"

#include <QFile>
#include <QSet>
#include <functional>
#include <gtest/gtest.h>

using namespace envelopia;

namespace {

QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(ENVELOPIA_TEST_SOURCE_DIR "exchange/fixtures/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// As a phone writes a business contact: grouped addresses, three
// telephones and two e-mails with their types, a name with a prefix, an
// organisation with a unit, a photo, a long note.
const QByteArray kPhoneCard = fixture("phone-business-card.vcf");

// As a cloud suite writes one in version 4.0: telephone URIs, the address
// with its LABEL parameter, a name with prefix and suffix.
const QByteArray kCloudCard = fixture("cloud-card-4.0.vcf");

AddressRecord entryOf(const QByteArray &card, const QString &sender)
{
    const VCardReading read = readVCards(card, sender);
    EXPECT_EQ(read.entries.size(), 1);
    return read.entries.value(0);
}

int lineShowing(const AddressRecord &entry, const QString &text)
{
    for (int i = 0; i < 5; ++i)
        if (entry.fields[std::size_t(i)] == text)
            return i;
    ADD_FAILURE() << "no line " << text.toStdString();
    return 0;
}

struct Edit {
    const char *what;
    const QByteArray *card;
    const char *sender;
    std::function<void(AddressRecord &)> change;
    QList<QByteArray> gone;  // the lines' starts that go (one each)
    QList<QByteArray> added; // the lines that come in their place
};

} // namespace

TEST(ServerCardEdit, anEditChangesOnlyThePropertyItCameFrom)
{
    const QList<Edit> edits = {
        {"the phone", &kPhoneCard, "DE", [](AddressRecord &e) { e.fields[5] = QStringLiteral("+49 30 7654321"); },
         {"TEL;type=WORK;type=VOICE:+49 30 1234567"}, {"TEL;type=WORK;type=VOICE:+49 30 7654321"}},
        {"the mobile, cleared", &kPhoneCard, "DE", [](AddressRecord &e) { e.fields[8].clear(); },
         {"TEL;type=CELL;type=VOICE;type=pref:+49 170 1234567"}, {}},
        {"the e-mail", &kPhoneCard, "DE", [](AddressRecord &e) { e.fields[7] = QStringLiteral("hm@mueller-soehne.de"); },
         {"EMAIL;type=INTERNET;type=WORK;type=pref:hans@mueller-soehne.de"},
         {"EMAIL;type=INTERNET;type=WORK;type=pref:hm@mueller-soehne.de"}},
        {"the note's visible part", &kPhoneCard, "DE",
         [](AddressRecord &e) { e.fields[9].replace(QStringLiteral("1998"), QStringLiteral("1997")); },
         {"NOTE:"}, {"NOTE:Kunde seit 1997. Bevorzugt Anrufe am Vormittag\\, nie nach 17 Uhr. Ansprechpartner f\xC3\xBCr alle Lieferungen."}},
        {"the street", &kPhoneCard, "DE",
         [](AddressRecord &e) { e.fields[std::size_t(lineShowing(e, QStringLiteral("Hauptstra\u00DFe 7")))] = QStringLiteral("Hauptstra\u00DFe 9"); },
         {"item1.ADR;"}, {"item1.ADR;type=WORK;type=pref:;;Hauptstra\xC3\x9F" "e 9;Berlin;;10115;Deutschland"}},
        {"the place", &kPhoneCard, "DE",
         [](AddressRecord &e) { e.fields[std::size_t(lineShowing(e, QStringLiteral("10115 Berlin")))] = QStringLiteral("10117 Berlin"); },
         {"item1.ADR;"}, {"item1.ADR;type=WORK;type=pref:;;Hauptstra\xC3\x9F" "e 7;Berlin;;10117;Deutschland"}},
        {"the organisation", &kPhoneCard, "DE",
         [](AddressRecord &e) { e.fields[1] = QStringLiteral("M\u00FCller & Partner GmbH, Vertrieb"); },
         {"ORG:"}, {"ORG:M\xC3\xBCller & Partner GmbH;Vertrieb"}},
        {"the family name", &kPhoneCard, "DE", [](AddressRecord &e) { e.fields[0] = QStringLiteral("Herr Hans Mueller"); },
         {"N:", "FN:"}, {"N:Mueller;Hans;;Herr;", "FN:Herr Hans Mueller"}},
        {"a 4.0 card's street", &kCloudCard, "US",
         [](AddressRecord &e) {
             // Six lines would not fit five: the two street lines are one.
             e.fields[std::size_t(lineShowing(e, QStringLiteral("Unit 4, 221B Baker Street")))] = QStringLiteral("Unit 4, 223 Baker Street");
         },
         {"ADR;"},
         {"ADR;TYPE=work;LABEL=\"Unit 4\\n223 Baker Street\\nLONDON\\nNW1 6XE\\nUNITED KINGDOM\":;Unit 4;223 Baker Street;"
          "London;;NW1 6XE;United Kingdom"}},
        {"a 4.0 card's phone", &kCloudCard, "US", [](AddressRecord &e) { e.fields[5] = QStringLiteral("+44-20-7946-0999"); },
         {"TEL;VALUE=uri;TYPE=\"voice,work\":tel:+44-20-7946-0958"}, {"TEL;VALUE=uri;TYPE=\"voice,work\":tel:+44-20-7946-0999"}},
        {"a 4.0 card's name, prefix and suffix kept", &kCloudCard, "US",
         [](AddressRecord &e) { e.fields[0] = QStringLiteral("Dr. Anna Nowak PhD"); },
         {"FN:", "N:"}, {"FN:Dr. Anna Nowak PhD", "N:Nowak;Anna;;Dr.;PhD"}},
    };
    for (const Edit &edit : edits) {
        SCOPED_TRACE(edit.what);
        const QString sender = QLatin1String(edit.sender);
        const AddressRecord before = entryOf(*edit.card, sender);
        AddressRecord after = before;
        edit.change(after);
        ASSERT_NE(before.fields, after.fields) << "the edit changes the entry";
        const QByteArray edited = editedServerCard(*edit.card, before, after, sender);
        const auto [added, gone] = test::cardDifference(*edit.card, edited);
        ASSERT_EQ(gone.size(), edit.gone.size()) << edited.constData();
        for (qsizetype i = 0; i < gone.size(); ++i)
            EXPECT_TRUE(std::any_of(edit.gone.cbegin(), edit.gone.cend(), [&](const QByteArray &start) { return gone[i].startsWith(start); }))
                << gone[i].constData();
        EXPECT_EQ(QSet<QByteArray>(added.cbegin(), added.cend()), QSet<QByteArray>(edit.added.cbegin(), edit.added.cend()))
            << edited.constData();
        // Read back, the card gives what the user typed, once.
        EXPECT_EQ(entryOf(edited, sender).fields, after.fields) << edited.constData();
    }
}

// Two optional fields changed at once, one taken away: each edit finds its
// own telephone, also when the one taken away stood before it on the card.
TEST(ServerCardEdit, severalFieldsChangedAtOnceEachChangeTheirOwnProperty)
{
    const AddressRecord before = entryOf(kPhoneCard, QStringLiteral("DE"));
    AddressRecord after = before;
    after.fields[8].clear();                          // the mobile, first TEL of the card
    after.fields[6] = QStringLiteral("+49 30 7654322"); // the fax, third TEL
    after.fields[5] = QStringLiteral("+49 30 7654321"); // the phone, second TEL
    const QByteArray edited = editedServerCard(kPhoneCard, before, after, QStringLiteral("DE"));
    const auto [added, gone] = test::cardDifference(kPhoneCard, edited);
    EXPECT_EQ(QSet<QByteArray>(gone.cbegin(), gone.cend()),
              (QSet<QByteArray>{"TEL;type=CELL;type=VOICE;type=pref:+49 170 1234567", "TEL;type=WORK;type=VOICE:+49 30 1234567",
                                "TEL;type=WORK;type=FAX:+49 30 1234568"}))
        << edited.constData();
    EXPECT_EQ(QSet<QByteArray>(added.cbegin(), added.cend()),
              (QSet<QByteArray>{"TEL;type=WORK;type=VOICE:+49 30 7654321", "TEL;type=WORK;type=FAX:+49 30 7654322"}))
        << edited.constData();
    EXPECT_EQ(entryOf(edited, QStringLiteral("DE")).fields, after.fields) << edited.constData();
}

TEST(ServerCardEdit, nothingChangedGivesTheCardBackByteForByte)
{
    for (const QByteArray *card : {&kPhoneCard, &kCloudCard}) {
        const AddressRecord entry = entryOf(*card, QStringLiteral("DE"));
        EXPECT_EQ(editedServerCard(*card, entry, entry, QStringLiteral("DE")), *card);
    }
}

// A new entry typed with a company line reaches the server with the company
// as its organisation, not as a street.
TEST(ServerCardEdit, aNewEntrysCompanyLineIsItsOrganisation)
{
    AddressRecord entry;
    entry.fields[0] = QStringLiteral("Hans M\u00FCller");
    entry.fields[1] = QStringLiteral("M\u00FCller & S\u00F6hne GmbH");
    entry.fields[2] = QStringLiteral("Hauptstra\u00DFe 7");
    entry.fields[3] = QStringLiteral("10115 Berlin");
    entry.fields[5] = QStringLiteral("030 1234567");
    const QByteArray card = newServerCard(entry, QStringLiteral("new-1"), QStringLiteral("DE"));
    EXPECT_TRUE(card.contains("ORG:M\xC3\xBCller & S\xC3\xB6hne GmbH\r\n")) << card.constData();
    EXPECT_TRUE(card.contains("ADR:;;Hauptstra\xC3\x9F" "e 7;Berlin;;10115;\r\n")) << card.constData();
    EXPECT_TRUE(card.contains("UID:new-1\r\n"));
    EXPECT_EQ(entryOf(card, QStringLiteral("DE")).fields, entry.fields) << card.constData();
}
