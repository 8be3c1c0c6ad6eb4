// Contact exports of the programs users have, imported with no options: the
// header recognised, the address composed, the country kept when foreign.
#include "exchange/HeaderWords.h"
#include "exchange/KnownExports.h"
#include "exchange/RecordSplitter.h"
#include "support/QtValuePrinting.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace envelopia;

namespace {

// What importKnown returns. An empty description means that the file did not open or its header
// was not recognised, so the tests look at the description before the entries. The error and the
// report of the import are in count.
struct Imported {
    QString description;
    QList<AddressRecord> entries;
    ImportCount count;
};

// The file read as the import reads a comma file: encoding from the whole
// file, line ends from its head, the header recognised and skipped.
Imported importKnown(const char *name, const QString &sender)
{
    // The folder is fixed when the test is built, so the working directory does not matter.
    QFile file(QStringLiteral(ENVELOPIA_TEST_SOURCE_DIR "exchange/fixtures/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const TextEncoding encoding = detectTextEncoding(file);
    // peek leaves the file position alone, so looking at the head does not take the header and the
    // first records away from importEntries. Up to 64 KB are enough here, as only the line ends
    // and one record are needed from it.
    const QString head = decodeText(file.peek(64 * 1024), encoding);
    ImportFormat format;
    // This has to be set before readRecords, which uses the format to find where the first record
    // ends. The separator stays at the format's default.
    format.lineEnd = detectLineEnd(head);
    // Only the header record is read. value(0) gives an empty string when there is none, so an
    // empty file ends as not recognised instead of reading past the list.
    const std::optional<KnownExport> known =
        recogniseExport(parseLine(format, readRecords(head, format, 1).value(0)), sender);
    if (!known)
        return {};
    Imported imported;
    imported.description = known->description;
    // The entries arrive one at a time through the callback and are collected in file order, which
    // the tests rely on when they compare by index.
    imported.count = importEntries(file, encoding, format, known->mapping, true,
                                   [&](const AddressRecord &r) { imported.entries << r; });
    return imported;
}

// A plain string list can be compared with the expected rows in one step and is printed whole when
// they differ.
QStringList fieldsOf(const AddressRecord &r)
{
    return QStringList(r.fields.begin(), r.fields.end());
}

} // namespace

// Recognition, composition and report are checked together for each file, with the web-mail export
// read twice to show what the sender's country changes.
TEST(KnownExports, eachCommonContactExportImportsWithEveryFieldInItsPlace)
{
    // kind needs to be only a part of the description. A row in entries has ten fields: five
    // address lines, then five misc ones, of which the third is the e-mail address and the last
    // the notes. Unused address lines are empty and stand after the used ones.
    struct Case { const char *file; QString sender; const char *kind; QList<QStringList> entries; };
    // Sent from the US, Mary's last line is "Springfield, IL 62704" with no country. Sent from
    // Germany it is "SPRINGFIELD, IL 62704" with UNITED STATES below. Capitals follow the country
    // of the address and not merely its being foreign: Berlin keeps its small letters under
    // GERMANY, while LEEDS does not. Acme Corp names no country and takes the sender's order,
    // "Austin, TX 78701" or "78701 Austin".
    const Case cases[] = {
        {"webmail-contacts.csv", "US", "web-mail",
         {{"Eva Braun", "Hauptstraße 5", "Wohnung 3", "10115 Berlin", "GERMANY", "+49 170 1234567", "+49 30 7654321",
           "eva@example.de", "", "Met at the fair.\nPrefers e-mail."},
          {"Mary Smith", "1212 Elm St", "Springfield, IL 62704", "", "", "555-0101", "", "", "555-0102", ""},
          {"Acme Corp", "PO Box 12", "Austin, TX 78701", "", "", "", "", "", "", ""}}},
        // From Germany: the German address is domestic, the American one
        // foreign; one without a country is taken for a German one.
        {"webmail-contacts.csv", "DE", "web-mail",
         {{"Eva Braun", "Hauptstraße 5", "Wohnung 3", "10115 Berlin", "", "+49 170 1234567", "+49 30 7654321",
           "eva@example.de", "", "Met at the fair.\nPrefers e-mail."},
          {"Mary Smith", "1212 Elm St", "SPRINGFIELD, IL 62704", "UNITED STATES", "", "555-0101", "", "", "555-0102", ""},
          {"Acme Corp", "PO Box 12", "78701 Austin", "", "", "", "", "", "", ""}}},
        {"desktop-client-contacts.csv", "US", "desktop mail client",
         {{"Dr. Hans Peter Müller", "Müller AG", "Industriestr. 7", "80331 München", "GERMANY", "+49 89 123",
           "+49 89 124", "hans@mueller.example", "+49 171 555", ""},
          {"Jane Doe", "42 Ocean Dr", "Miami, FL 33139", "", "", "305-555-0199", "", "", "305-555-0100",
           "Gate code 1234\r\nRing twice"}}},
        {"mail-addressbook.csv", "US", "address-book",
         {{"Ann Lee", "Lee Consulting", "7 Oak Rd", "Suite 2", "Portland, ME 04101", "555-0103", "555-0104",
           "ann@example.org", "555-0105", ""},
          {"Jo Park", "3 Pine St", "LEEDS", "LS1 4AP", "UNITED KINGDOM", "0113 496 0000", "", "", "",
           "Prefers \"Jo\", not Joanna"}}},
    };
    for (const Case &c : cases) {
        const Imported imported = importKnown(c.file, c.sender);
        // A file that could not be read has an empty description and fails here first, with its
        // name in the message.
        EXPECT_TRUE(imported.description.contains(QLatin1String(c.kind))) << c.file;
        EXPECT_TRUE(imported.count.error.isEmpty()) << c.file;
        // An empty report means that no column or record was left out or changed. If there is one,
        // its sentences are printed with the failure.
        EXPECT_TRUE(imported.count.report.isEmpty())
            << c.file << ": " << imported.count.report.sentences().join(u'\n').toStdString();
        // This must stop the test, because the loop below takes its indexes from the expected rows
        // and would read past a shorter list.
        ASSERT_EQ(imported.entries.size(), c.entries.size()) << c.file;
        for (qsizetype i = 0; i < c.entries.size(); ++i)
            EXPECT_EQ(fieldsOf(imported.entries[i]), c.entries[i]) << c.file << " entry " << i;
    }
}

// A recognised header gives two mappings: mapping, by which the import works, and shown, the plain
// lists the window starts from. Both hold column numbers counted from 0.
TEST(KnownExports, theWindowStartsFromPlainListsAndOtherHeadersAreNotGuessed)
{
    const QStringList ours = {"Line 1", "Line 2", "Line 3", "Line 4", "Line 5",
                              "Misc 1", "Misc 2", "Misc 3", "Misc 4", "Misc 5"};
    const auto own = recogniseExport(ours, QStringLiteral("US"));
    ASSERT_TRUE(own);
    EXPECT_FALSE(own->mapping.compose) << "our own export maps field by field";
    EXPECT_EQ(own->mapping.lines[4], QList<int>{4});
    EXPECT_EQ(own->mapping.misc[4], 9);

    const QStringList client = {"First Name", "Last Name", "Company", "Business Street", "Business City",
                                "Business State", "Business Postal Code", "Business Country/Region", "Home Street",
                                "Business Phone", "E-mail Address", "Notes"};
    const auto shown = recogniseExport(client, QStringLiteral("US"));
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->mapping.compose);
    // The numbers are positions in client: first and last name are 0 and 1, city, state and postal
    // code 4, 5 and 6, and the phone is 9. A misc field without a column is -1.
    EXPECT_EQ(shown->shown.lines[0], (QList<int>{0, 1}));
    EXPECT_EQ(shown->shown.lines[3], (QList<int>{4, 5, 6}));
    EXPECT_EQ(shown->shown.misc[0], 9);
    EXPECT_EQ(shown->shown.misc[1], -1) << "no fax column";

    // Each of these has known words but too few of them. Even the start of our own header is not
    // taken for it, so the user's columns are left for mapping by hand.
    for (const QStringList &plain : {QStringList{"Name", "Phone"}, QStringList{"Line 1", "Line 2"},
                                     QStringList{"First Name", "Last Name"}, QStringList{}})
        EXPECT_FALSE(recogniseExport(plain, QStringLiteral("US"))) << plain.join(u',').toStdString();
}

// The headers are in German, French and Spanish, so the columns must be found by the meaning of
// their words and not by one fixed list of names.
TEST(KnownExports, theDesktopClientInOtherLanguagesAndSpreadsheetsAreToldByTheirHeaderWords)
{
    // reported lists sentences that must be in the report. Further ones do not fail the test, so
    // an empty list here does not demand an empty report.
    struct Case { const char *file; QString sender; QList<QStringList> entries; QStringList reported; };
    // The German file is read twice. Its addresses in Germany gain the line GERMANY when sent from
    // the US and keep "10115 Berlin" in the German order. The last contact gets no country line in
    // either case and follows the sender: "80802 München" from Germany, "München 80802" from the
    // US.
    const Case cases[] = {
        // A German installation's export, Windows text, read on a German
        // desktop and on an American one.
        {"desktop-client-contacts-de.csv", "DE",
         {{"Dr. Hans Müller", "Müller AG", "Marienplatz 8", "80331 München", "", "+49 89 1234", "+49 89 1235",
           "hans@mueller.example", "+49 171 5555", ""},
          {"Erika Schmidt", "Hauptstraße 5", "Hinterhaus", "10115 Berlin", "", "+49 30 7654321", "", "", "",
           "Vom Sommerfest.\r\nBitte per E-Mail."},
          {"Pierre Dubois", "Dubois SARL", "8 rue de Rivoli", "75001 PARIS", "FRANCE", "+33 1 2345 6789", "",
           "pierre@dubois.example", "", ""},
          {"Jörg Weiß", "Leopoldstraße 12", "80802 München", "", "", "089 445566", "", "", "", ""}},
         {}},
        {"desktop-client-contacts-de.csv", "US",
         {{"Dr. Hans Müller", "Müller AG", "Marienplatz 8", "80331 München", "GERMANY", "+49 89 1234", "+49 89 1235",
           "hans@mueller.example", "+49 171 5555", ""},
          {"Erika Schmidt", "Hauptstraße 5", "Hinterhaus", "10115 Berlin", "GERMANY", "+49 30 7654321", "", "", "",
           "Vom Sommerfest.\r\nBitte per E-Mail."},
          {"Pierre Dubois", "Dubois SARL", "8 rue de Rivoli", "75001 PARIS", "FRANCE", "+33 1 2345 6789", "",
           "pierre@dubois.example", "", ""},
          {"Jörg Weiß", "Leopoldstraße 12", "München 80802", "", "", "089 445566", "", "", "", ""}},
         {}},
        {"desktop-client-contacts-fr.csv", "FR",
         {{"Camille Martin", "Martin & Fils", "12 avenue des Champs-Élysées", "75008 Paris", "", "01 23 45 67 89", "",
           "camille@martin.example", "", ""},
          {"Lukas Huber", "Bahnhofstrasse 1", "CH-8001 Zürich", "SWITZERLAND", "", "", "", "", "+41 79 123 45 67", ""}},
         {}},
        // A spreadsheet's list with a header in Spanish: a column nobody
        // takes and a short row are reported.
        {"spreadsheet-es.csv", "ES",
         {{"Ana García", "García SL", "Calle Mayor 1", "28013 Madrid", "", "+34 91 123 4567", "", "ana@garcia.example",
           "", ""},
          {"John Smith", "1 Main St", "AUSTIN, TX 78701", "UNITED STATES", "", "555-0101", "", "", "", ""}},
         {"1 column of the header not imported: Cumpleaños",
          "1 record has more or fewer fields than the header (the first on line 3, with 8 fields)"}},
    };
    for (const Case &c : cases) {
        const Imported imported = importKnown(c.file, c.sender);
        // Stops at once, since an import that was not recognised has no entries and the checks
        // below would only repeat the failure.
        ASSERT_FALSE(imported.description.isEmpty()) << c.file << " not recognised";
        EXPECT_TRUE(imported.count.error.isEmpty()) << c.file;
        for (const QString &sentence : c.reported)
            EXPECT_TRUE(imported.count.report.sentences().contains(sentence))
                << c.file << ": " << imported.count.report.sentences().join(u'\n').toStdString();
        // The sizes must agree before the rows are compared by index.
        ASSERT_EQ(imported.entries.size(), c.entries.size()) << c.file;
        for (qsizetype i = 0; i < c.entries.size(); ++i)
            EXPECT_EQ(fieldsOf(imported.entries[i]), c.entries[i]) << c.file << " entry " << i << " from " << c.sender.toStdString();
    }
}

// Each header is judged on two points that do not depend on each other: what the column holds and
// which address it belongs to.
TEST(KnownExports, headerWordsNameTheirColumnsInEachLanguage)
{
    // "Werkadres, plaats" gives a locality and a business address, while "Kod pocztowy" gives a
    // postcode and names no address, so its kind is Unnamed. Some rows hold a known word and still
    // must give None: "E-Mail-Typ" is not an e-mail address and "Name Assistent" is not the
    // contact's name. "Weiterer Ort" is an address of the kind Other, but "Weitere Vornamen" is a
    // middle name, so the same opening word does not settle the kind.
    const struct {
        const char *header;
        ColumnRole role;
        AddressKind kind;
    } cases[] = {
        {"Straße geschäftlich 2", ColumnRole::Street, AddressKind::Business},
        {"Postleitzahl privat", ColumnRole::Postcode, AddressKind::Home},
        {"Land/Region geschäftlich", ColumnRole::Country, AddressKind::Business},
        {"Bundesland/Kanton privat", ColumnRole::Region, AddressKind::Home},
        {"Weiterer Ort", ColumnRole::Locality, AddressKind::Other},
        {"Weitere Vornamen", ColumnRole::MiddleName, AddressKind::Unnamed},
        {"E-Mail-Typ", ColumnRole::None, AddressKind::Unnamed},
        {"Name Assistent", ColumnRole::None, AddressKind::Unnamed},
        {"Dép/Région (domicile)", ColumnRole::Region, AddressKind::Home},
        {"Pays/Région (bureau)", ColumnRole::Country, AddressKind::Business},
        {"Récepteur de radiomessagerie", ColumnRole::None, AddressKind::Unnamed},
        {"Calle del trabajo", ColumnRole::Street, AddressKind::Business},
        {"Código postal del domicilio", ColumnRole::Postcode, AddressKind::Home},
        {"CAP (uff.)", ColumnRole::Postcode, AddressKind::Business},
        {"Cognome", ColumnRole::FamilyName, AddressKind::Unnamed},
        {"Werkadres, plaats", ColumnRole::Locality, AddressKind::Business},
        {"E-mailadres", ColumnRole::Email, AddressKind::Unnamed},
        {"CEP Residencial", ColumnRole::Postcode, AddressKind::Home},
        {"Telefon komórkowy", ColumnRole::Mobile, AddressKind::Unnamed},
        {"Kod pocztowy", ColumnRole::Postcode, AddressKind::Unnamed},
        {"Gatuadress, hem", ColumnRole::Street, AddressKind::Home},
        {"E-postadress", ColumnRole::Email, AddressKind::Unnamed},
        {"ZIP", ColumnRole::Postcode, AddressKind::Unnamed},
        {"Birthday", ColumnRole::None, AddressKind::Unnamed},
    };
    for (const auto &c : cases) {
        const ColumnMeaning m = meaningOfHeader(QString::fromUtf8(c.header));
        // Compared as numbers, so that a failure prints two plain integers beside the header.
        EXPECT_EQ(int(m.role), int(c.role)) << c.header;
        EXPECT_EQ(int(m.kind), int(c.kind)) << c.header;
    }
}
