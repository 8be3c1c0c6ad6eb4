// LDIF address books as desktop mail programs export them.
#include "addressbook/AddressBookFile.h"
#include "exchange/BookImport.h"
#include "exchange/Ldif.h"
#include "support/ProgramRun.h"
#include "support/QtValuePrinting.h"
#include "support/TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace envelopia;

namespace {

// Two people: one at work (the name in base64, a folded street), one with
// only a home address; notes, a version line and CR LF ends between.
const QByteArray kTwoContacts =
    "version: 1\r\n"
    "\r\n"
    "# exported address book\r\n"
    "dn: cn=J\xC3\xBCrgen M\xC3\xBCller,mail=jm@example.de\r\n"
    "objectclass: top\r\n"
    "objectclass: person\r\n"
    "givenName:: SsO8cmdlbg==\r\n"
    "sn:: TcO8bGxlcg==\r\n"
    "cn:: SsO8cmdlbiBNw7xsbGVy\r\n"
    "mail: jm@example.de\r\n"
    "o: Stadtwerke\r\n"
    "street: Marienpl\r\n"
    " atz 8\r\n"
    "l: M\xC3\xBCnchen\r\n"
    "postalCode: 80331\r\n"
    "c: Germany\r\n"
    "telephoneNumber: +49 89 1234\r\n"
    "\r\n"
    "dn: cn=Ann Lee,mail=ann@example.com\r\n"
    "givenName: Ann\r\n"
    "sn: Lee\r\n"
    "mozillaHomeStreet: 5 Oak Road\r\n"
    "mozillaHomeLocalityName: Springfield\r\n"
    "mozillaHomeState: IL\r\n"
    "mozillaHomePostalCode: 62701\r\n"
    "mobile: 217-555-0100\r\n";

} // namespace

// Covers the forms a value can take in LDIF: plain, in base64 after a double colon, and folded
// over two lines. It also covers the choice between a work and a home address.
TEST(Ldif, twoContactsGiveTwoEntriesWithTheirAddresses)
{
    const LdifReading reading = readLdif(kTwoContacts);
    // The version line, the comment and the blank lines between them do not count as records.
    EXPECT_EQ(reading.records, 2);
    ASSERT_EQ(reading.entries.size(), 2);
    const AddressRecord &jurgen = reading.entries[0];
    EXPECT_EQ(jurgen.fields[0], QStringLiteral("Jürgen Müller")) << "a base64 name";
    EXPECT_EQ(jurgen.fields[1], QStringLiteral("Stadtwerke"));
    // A line that starts with a blank continues the one before, and that one blank is dropped:
    // "Marienpl" and "atz 8" give "Marienplatz 8".
    EXPECT_EQ(jurgen.fields[2], QStringLiteral("Marienplatz 8")) << "a folded line joined";
    EXPECT_EQ(jurgen.fields[3], QStringLiteral("80331 München")) << "in the German order";
    EXPECT_EQ(jurgen.fields[4], QStringLiteral("GERMANY"));
    EXPECT_EQ(jurgen.fields[5], QStringLiteral("+49 89 1234"));
    EXPECT_EQ(jurgen.fields[7], QStringLiteral("jm@example.de"));
    const AddressRecord &ann = reading.entries[1];
    // addressText leaves out the unused lines, so three strings are expected and not five.
    EXPECT_EQ(ann.addressText(), (QStringList{"Ann Lee", "5 Oak Road", "Springfield, IL 62701"}))
        << "the home address when there is no work address";
    EXPECT_EQ(ann.fields[8], QStringLiteral("217-555-0100"));

    EXPECT_TRUE(startsAsLdif(kTwoContacts));
    // A byte order mark and comments may come before the first dn line.
    EXPECT_TRUE(startsAsLdif("\xEF\xBB\xBF# notes first\ndn: cn=x\n"));
    EXPECT_FALSE(startsAsLdif("BEGIN:VCARD\r\n"));
    EXPECT_FALSE(startsAsLdif("Name,Street\r\n"));
}

// The file is told by its content: an LDIF saved as .txt imports as LDIF.
TEST(Ldif, aPostalAddressWrittenWholeIsTakenBeforeTheHomeOne)
{
    // Only a postal address of one line: the home one is not added to it.
    const LdifReading reading = readLdif("dn: cn=Bo Ek\r\ncn: Bo Ek\r\npostalAddress: 1 Elm St$Springfield\r\n"
                                         "homePostalAddress: 9 Home Rd$Shelbyville\r\n\r\n"
                                         "dn: cn=Al Ny\r\ncn: Al Ny\r\npostalAddress: PO Box 7\r\n"
                                         "homePostalAddress: 9 Home Rd\r\n\r\n"
                                         "dn: cn=Cy Oz\r\ncn: Cy Oz\r\nhomePostalAddress: 3 Bay Rd\r\n");
    // A dollar sign separates the lines within one postal address, so "1 Elm St$Springfield"
    // becomes two. The second contact shows that a work address of a single line is not filled up
    // from the home one.
    ASSERT_EQ(reading.entries.size(), 3);
    EXPECT_EQ(reading.entries[0].addressText(), (QStringList{"Bo Ek", "1 Elm St", "Springfield"}));
    EXPECT_EQ(reading.entries[1].addressText(), (QStringList{"Al Ny", "PO Box 7"}));
    EXPECT_EQ(reading.entries[2].addressText(), (QStringList{"Cy Oz", "3 Bay Rd"})) << "the home one without another";
}

// Runs the whole program and not just the reader, so the command line, the detection and the
// writing of the book are tested together.
TEST(Ldif, anLdifFileImportsWhateverItsName)
{
    test::TempFolder dir;
    const QString file = dir.write(QStringLiteral("contacts.txt"), kTwoContacts);
    // The name ends in .txt, so the answer can come only from the content.
    EXPECT_TRUE(bringsOwnFields(file));
    QProcessEnvironment env = test::childProgramEnvironment();
    // The child program gets the temporary folder as its home, which keeps the user's own files
    // under HOME out of the test.
    env.insert(QStringLiteral("HOME"), dir.path());
    // No book exists under this name yet, so the two entries counted below are those of the
    // import.
    const QString book = dir.path(QStringLiteral("OUT.ADD"));
    const test::ProgramRun run = test::runProgram({"--import", file, "--book", book}, env);
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
    QFile out(book);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const auto entries = readAddressRecords(out.readAll());
    // Checked before entries is dereferenced, since a book that cannot be read gives no list at
    // all.
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 2);
    EXPECT_EQ(entries->at(0).fields[3], QStringLiteral("80331 München"));
}
