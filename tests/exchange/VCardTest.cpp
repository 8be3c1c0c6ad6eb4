// vCard files of the three versions into entries, and a book out as vCard
// 3.0 that reads back to the same entries.
#include "addressbook/SortList.h"
#include "exchange/VCard.h"
#include "support/AddressFixtures.h"
#include "support/QtValuePrinting.h"

#include <gtest/gtest.h>

using namespace envelopia;
using namespace envelopia::test;

namespace {

QStringList fieldsOf(const AddressRecord &r)
{
    return QStringList(r.fields.begin(), r.fields.end());
}

} // namespace

TEST(VCard, theThreeVersionsGiveTheSameKindOfEntry)
{
    // Written from the published formats: 2.1 with quoted-printable and a
    // charset, 3.0 with folding and escapes, 4.0 with typed values.
    const QByteArray v21 =
        "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Str\xF6m;Zo\xEB\r\nFN;CHARSET=WINDOWS-1252:Zo\xEB Str\xF6m\r\n"
        "ADR;WORK;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:;;Gr=C3=BCner Weg 1=0D=0A=\r\nHinterhaus;K=C3=B6ln;;50667;Germany\r\n"
        "TEL;WORK;VOICE:+49 221 1234\r\nTEL;FAX:+49 221 9999\r\nEMAIL;INTERNET:zoe@example.org\r\nEND:VCARD\r\n";
    const QByteArray v30 =
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bob Brown\r\nN:Brown;Bob;;;\r\nORG:Brown\\, Sons & Co.\r\n"
        "ADR;TYPE=WORK:;;9 Park Avenue\\, Suite 5;Austin;TX;78701;\r\nNOTE:Calls after\r\n  five\r\n"
        "TEL;TYPE=CELL:555-0102\r\nTEL;TYPE=HOME:555-0101\r\nEND:VCARD\r\n";
    const QByteArray v40 =
        "BEGIN:VCARD\nVERSION:4.0\nN:Lee;Ann;;Dr.;\nADR;TYPE=home:;;7 Oak Rd;Portland;ME;04101;USA\n"
        "TEL;VALUE=uri;TYPE=\"voice,home\":tel:+1-555-0103\nEMAIL:ann@example.org\nEND:VCARD\n";
    const VCardReading reading = readVCards(v21 + v30 + v40);
    EXPECT_EQ(reading.cards, 3);
    EXPECT_FALSE(reading.unfinished);
    ASSERT_EQ(reading.entries.size(), 3);
    EXPECT_EQ(fieldsOf(reading.entries[0]),
              (QStringList{"Zoë Ström", "Grüner Weg 1", "Hinterhaus", "Köln 50667", "Germany", "+49 221 1234",
                           "+49 221 9999", "zoe@example.org", "", ""}));
    EXPECT_EQ(fieldsOf(reading.entries[1]),
              (QStringList{"Bob Brown", "Brown, Sons & Co.", "9 Park Avenue, Suite 5", "Austin, TX 78701", "",
                           "555-0101", "", "", "555-0102", "Calls after five"}));
    EXPECT_EQ(reading.entries[2].fields[0], QStringLiteral("Dr. Ann Lee")) << "from N when there is no FN";
    EXPECT_EQ(reading.entries[2].fields[3], QStringLiteral("USA"));
    EXPECT_EQ(reading.entries[2].fields[5], QStringLiteral("tel:+1-555-0103"));
}

TEST(VCard, aCardWithoutEndOrNameAndABookThatGoesOutAndBackIn)
{
    const VCardReading open = readVCards("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Half Card\r\n");
    EXPECT_TRUE(open.unfinished);
    EXPECT_EQ(open.entries.size(), 1);
    EXPECT_TRUE(readVCards("BEGIN:VCARD\r\nVERSION:3.0\r\nTEL:1\r\nEND:VCARD\r\n").entries.isEmpty());
    EXPECT_EQ(readVCards(QByteArray()).cards, 0);

    TSortList book(QString{});
    book.append(entry({"Mary Smith; Jr.", "1212 Elm St, Apt 2", "Springfield, IL 62704", "", "", "555-0101",
                       "555-0109", "mary@example.org", "555-0199", "Back door\\side"}));
    book.append(entry({"Bob Brown"}));
    const QByteArray cards = writeVCards(book);
    EXPECT_TRUE(cards.startsWith("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Mary Smith\\; Jr.\r\n"));
    const VCardReading back = readVCards(cards);
    ASSERT_EQ(back.entries.size(), 2);
    EXPECT_EQ(back.entries[0], book.record(0));
    EXPECT_EQ(back.entries[1], book.record(1));
}
