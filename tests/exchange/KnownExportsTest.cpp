// Contact exports of the programs users have, imported with no options: the
// header recognised, the address composed, the country kept when foreign.
#include "exchange/KnownExports.h"
#include "exchange/RecordSplitter.h"
#include "support/QtValuePrinting.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace envelopia;

namespace {

struct Imported {
    QString description;
    QList<AddressRecord> entries;
    ImportCount count;
};

// The file read as the import reads a comma file: encoding from the whole
// file, line ends from its head, the header recognised and skipped.
Imported importKnown(const char *name, QLocale::Territory own)
{
    QFile file(QStringLiteral(ENVELOPIA_TEST_SOURCE_DIR "exchange/fixtures/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const TextEncoding encoding = detectTextEncoding(file);
    const QString head = decodeText(file.peek(64 * 1024), encoding);
    ImportFormat format;
    format.lineEnd = detectLineEnd(head);
    const std::optional<KnownExport> known =
        recogniseExport(parseLine(format, readRecords(head, format, 1).value(0)), own);
    if (!known)
        return {};
    Imported imported;
    imported.description = known->description;
    imported.count = importEntries(file, encoding, format, known->mapping, true,
                                   [&](const AddressRecord &r) { imported.entries << r; });
    return imported;
}

QStringList fieldsOf(const AddressRecord &r)
{
    return QStringList(r.fields.begin(), r.fields.end());
}

} // namespace

TEST(KnownExports, eachCommonContactExportImportsWithEveryFieldInItsPlace)
{
    struct Case { const char *file; QLocale::Territory own; const char *kind; QList<QStringList> entries; };
    const Case cases[] = {
        {"webmail-contacts.csv", QLocale::UnitedStates, "web-mail",
         {{"Eva Braun", "Hauptstraße 5", "Wohnung 3", "10115 Berlin", "Germany", "+49 170 1234567", "+49 30 7654321",
           "eva@example.de", "", "Met at the fair.\nPrefers e-mail."},
          {"Mary Smith", "1212 Elm St", "Springfield, IL 62704", "", "", "555-0101", "", "", "555-0102", ""},
          {"Acme Corp", "PO Box 12", "Austin, TX 78701", "", "", "", "", "", "", ""}}},
        {"webmail-contacts.csv", QLocale::Germany, "web-mail",
         {{"Eva Braun", "Hauptstraße 5", "Wohnung 3", "10115 Berlin", "", "+49 170 1234567", "+49 30 7654321",
           "eva@example.de", "", "Met at the fair.\nPrefers e-mail."},
          {"Mary Smith", "1212 Elm St", "Springfield, IL 62704", "United States", "", "555-0101", "", "", "555-0102", ""},
          {"Acme Corp", "PO Box 12", "78701 Austin TX", "", "", "", "", "", "", ""}}},
        {"desktop-client-contacts.csv", QLocale::UnitedStates, "desktop mail client",
         {{"Dr. Hans Peter Müller", "Müller AG", "Industriestr. 7", "80331 München", "Deutschland", "+49 89 123",
           "+49 89 124", "hans@mueller.example", "+49 171 555", ""},
          {"Jane Doe", "42 Ocean Dr", "Miami, FL 33139", "", "", "305-555-0199", "", "", "305-555-0100",
           "Gate code 1234\r\nRing twice"}}},
        {"mail-addressbook.csv", QLocale::UnitedStates, "address-book",
         {{"Ann Lee", "Lee Consulting", "7 Oak Rd", "Suite 2", "Portland, ME 04101", "555-0103", "555-0104",
           "ann@example.org", "555-0105", ""},
          {"Jo Park", "3 Pine St", "LS1 4AP Leeds", "United Kingdom", "", "0113 496 0000", "", "", "",
           "Prefers \"Jo\", not Joanna"}}},
    };
    for (const Case &c : cases) {
        const Imported imported = importKnown(c.file, c.own);
        EXPECT_TRUE(imported.description.contains(QLatin1String(c.kind))) << c.file;
        EXPECT_TRUE(imported.count.error.isEmpty()) << c.file;
        EXPECT_TRUE(imported.count.report.isEmpty())
            << c.file << ": " << imported.count.report.sentences().join(u'\n').toStdString();
        ASSERT_EQ(imported.entries.size(), c.entries.size()) << c.file;
        for (qsizetype i = 0; i < c.entries.size(); ++i)
            EXPECT_EQ(fieldsOf(imported.entries[i]), c.entries[i]) << c.file << " entry " << i;
    }
}

TEST(KnownExports, theWindowStartsFromPlainListsAndOtherHeadersAreNotGuessed)
{
    const QStringList ours = {"Line 1", "Line 2", "Line 3", "Line 4", "Line 5",
                              "Misc 1", "Misc 2", "Misc 3", "Misc 4", "Misc 5"};
    const auto own = recogniseExport(ours, QLocale::UnitedStates);
    ASSERT_TRUE(own);
    EXPECT_FALSE(own->mapping.compose) << "our own export maps field by field";
    EXPECT_EQ(own->mapping.lines[4], QList<int>{4});
    EXPECT_EQ(own->mapping.misc[4], 9);

    const QStringList client = {"First Name", "Last Name", "Company", "Business Street", "Business City",
                                "Business State", "Business Postal Code", "Business Country/Region", "Home Street",
                                "Business Phone", "E-mail Address", "Notes"};
    const auto shown = recogniseExport(client, QLocale::UnitedStates);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->mapping.compose);
    EXPECT_EQ(shown->shown.lines[0], (QList<int>{0, 1}));
    EXPECT_EQ(shown->shown.lines[3], (QList<int>{4, 5, 6}));
    EXPECT_EQ(shown->shown.misc[0], 9);
    EXPECT_EQ(shown->shown.misc[1], -1) << "no fax column";

    for (const QStringList &plain : {QStringList{"Name", "Street", "City"}, QStringList{"Line 1", "Line 2"},
                                     QStringList{"First Name", "Last Name"}, QStringList{}})
        EXPECT_FALSE(recogniseExport(plain, QLocale::UnitedStates)) << plain.join(u',').toStdString();
}

TEST(KnownExports, thePlaceLineFollowsTheCountryAndTheUsersOwnIsLeftOut)
{
    struct Case { const char *city, *region, *zip, *country; QLocale::Territory own; const char *place; bool own_; };
    const Case cases[] = {
        {"Austin", "TX", "78701", "", QLocale::UnitedStates, "Austin, TX 78701", true},
        {"Austin", "TX", "78701", "USA", QLocale::Germany, "Austin, TX 78701", false},
        {"Toronto", "ON", "M5V 2T6", "Canada", QLocale::UnitedStates, "Toronto, ON M5V 2T6", false},
        {"Berlin", "", "10115", "Deutschland", QLocale::Germany, "10115 Berlin", true},
        {"Berlin", "", "10115", "DE", QLocale::UnitedStates, "10115 Berlin", false},
        {"Paris", "", "75001", "", QLocale::France, "75001 Paris", true},
        {"Springfield", "", "", "United States of America", QLocale::AnyTerritory, "Springfield", true},
        {"", "", "", "", QLocale::UnitedStates, "", true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(placeLine(QString::fromUtf8(c.city), QString::fromUtf8(c.region), QString::fromUtf8(c.zip),
                            QString::fromUtf8(c.country), c.own),
                  QString::fromUtf8(c.place))
            << c.city << " " << c.country;
        EXPECT_EQ(isOwnCountry(QString::fromUtf8(c.country), c.own), c.own_) << c.city << " " << c.country;
    }
}
