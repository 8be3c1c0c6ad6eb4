// vCard files of the three versions into entries, and a book out as vCard
// 3.0 that reads back to the same entries.
#include "addressbook/SortList.h"
#include "exchange/BookImport.h"
#include "exchange/VCard.h"
#include "support/AddressFixtures.h"
#include "support/QtValuePrinting.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

using namespace envelopia;
using namespace envelopia::test;

namespace {

// Checks the vCard reader and writer from outside, by bytes in and records out. Most tests hand
// literal card text to readVCards and look at the entries, the count of cards, the report of what
// was changed or left out, and the error. Others fill a book, write it with writeVCards and read
// the bytes back. In an entry, fields 0 to 4 are the address lines and 5 to 9 the optional fields,
// so an index in an assertion also says where a property must land.
QStringList fieldsOf(const AddressRecord &r)
{
    // One list lets a single assertion compare the whole record, empty fields included, so a value
    // in the wrong slot fails as well as a wrong value.
    return QStringList(r.fields.begin(), r.fields.end());
}

} // namespace

// The three cards are joined and read in one call, so version, line ends and character set have to
// be settled without spoiling the neighbouring cards. The raw F6 and EB bytes of the first card
// are Windows-1252, while its address is quoted-printable UTF-8. In that address =0D=0A is a line
// break in the text and gives a second street line, but the "=" after it only joins the next
// physical line on.
TEST(VCard, theThreeVersionsGiveTheSameKindOfEntry)
{
    // Written from the published formats: 2.1 with quoted-printable and a
    // charset, 3.0 with folding and escapes, 4.0 with typed values.
    const QByteArray v21 =
        "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Str\xF6m;Zo\xEB\r\nFN;CHARSET=WINDOWS-1252:Zo\xEB Str\xF6m\r\n"
        "ADR;WORK;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:;;Gr=C3=BCner Weg 1=0D=0A=\r\nHinterhaus;K=C3=B6ln;;50667;Germany\r\n"
        "TEL;WORK;VOICE:+49 221 1234\r\nTEL;FAX:+49 221 9999\r\nEMAIL;INTERNET:zoe@example.org\r\nEND:VCARD\r\n";
    // Unfolding takes away the line break and one blank. The second blank before "five" is text,
    // which gives "Calls after five". The mobile number comes before the home number here, so the
    // fields must be filled by type and not by order.
    const QByteArray v30 =
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bob Brown\r\nN:Brown;Bob;;;\r\nORG:Brown\\, Sons & Co.\r\n"
        "ADR;TYPE=WORK:;;9 Park Avenue\\, Suite 5;Austin;TX;78701;\r\nNOTE:Calls after\r\n  five\r\n"
        "TEL;TYPE=CELL:555-0102\r\nTEL;TYPE=HOME:555-0101\r\nEND:VCARD\r\n";
    // This card ends its lines with a bare LF and has no FN, so the name is put together from N as
    // prefix, given name, family name.
    const QByteArray v40 =
        "BEGIN:VCARD\nVERSION:4.0\nN:Lee;Ann;;Dr.;\nADR;TYPE=home:;;7 Oak Rd;Portland;ME;04101;USA\n"
        "TEL;VALUE=uri;TYPE=\"voice,home\":tel:+1-555-0103\nEMAIL:ann@example.org\nEND:VCARD\n";
    const VCardReading reading = readVCards(v21 + v30 + v40);
    EXPECT_EQ(reading.cards, 3);
    EXPECT_TRUE(reading.report.isEmpty());
    // An ASSERT ends the test here, because the indexing below would run past the end of a shorter
    // list.
    ASSERT_EQ(reading.entries.size(), 3);
    EXPECT_EQ(fieldsOf(reading.entries[0]),
              (QStringList{"Zoë Ström", "Grüner Weg 1", "Hinterhaus", "50667 Köln", "GERMANY", "+49 221 1234",
                           "+49 221 9999", "zoe@example.org", "", ""}));
    // ORG becomes the line under the name, and the escaped commas come back as plain ones without
    // splitting the value.
    EXPECT_EQ(fieldsOf(reading.entries[1]),
              (QStringList{"Bob Brown", "Brown, Sons & Co.", "9 Park Avenue, Suite 5", "Austin, TX 78701", "",
                           "555-0101", "", "", "555-0102", "Calls after five"}));
    EXPECT_EQ(reading.entries[2].fields[0], QStringLiteral("Dr. Ann Lee")) << "from N when there is no FN";
    EXPECT_EQ(reading.entries[2].addressText(), (QStringList{"Dr. Ann Lee", "7 Oak Rd", "Portland, ME 04101"}))
        << "the user's own country is not written";
    EXPECT_EQ(reading.entries[2].fields[5], QStringLiteral("+1-555-0103")) << "the tel: of a URI value goes";
}

// The first half covers cards that give no entry, the second a round trip. The finished card
// before the broken one must survive, so a missing END costs only the card it belongs to.
TEST(VCard, aCardWithoutEndOrNameAndABookThatGoesOutAndBackIn)
{
    const VCardReading open =
        readVCards("BEGIN:VCARD\r\nFN:Whole\r\nEND:VCARD\r\nBEGIN:VCARD\r\nVERSION:3.0\r\nFN:Half Card\r\n");
    EXPECT_EQ(open.cards, 1);
    ASSERT_EQ(open.entries.size(), 1) << "half a card is not imported";
    EXPECT_EQ(open.entries[0].fields[0], QStringLiteral("Whole"));
    EXPECT_EQ(open.report.count(ImportChange::CardUnfinished), 1);
    EXPECT_EQ(open.report.firstLine(ImportChange::CardUnfinished), 4);
    EXPECT_TRUE(readVCards("BEGIN:VCARD\r\nVERSION:3.0\r\nTEL:1\r\nEND:VCARD\r\n").entries.isEmpty());
    EXPECT_EQ(readVCards(QByteArray()).cards, 0);

    // The braces matter: with QString() in their place this line would declare a function and not
    // a book.
    TSortList book(QString{});
    // The semicolon, the comma and the backslash all have a meaning in vCard, so this entry comes
    // back equal only if writing and reading escape alike. Its three telephone numbers must also
    // return to fields 5, 6 and 8, each to its own.
    book.append(entry({"Mary Smith; Jr.", "1212 Elm St, Apt 2", "Springfield, IL 62704", "", "", "555-0101",
                       "555-0109", "mary@example.org", "555-0199", "Back door\\side"}));
    book.append(entry({"Bob Brown"}));
    const QByteArray cards = writeVCards(book);
    EXPECT_TRUE(cards.startsWith("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Mary Smith\\; Jr.\r\n"));
    const VCardReading back = readVCards(cards);
    ASSERT_EQ(back.entries.size(), 2);
    // Whole records are compared, so one optional field that moved to another slot is enough to
    // fail.
    EXPECT_EQ(back.entries[0], book.record(0));
    EXPECT_EQ(back.entries[1], book.record(1));
}

TEST(VCard, realFilesMarksQuotedParametersAndCardsInsideCards)
{
    // The quoted parameters hold colons and a comma. The value starts at the first colon outside
    // quotes; a split at the first colon of all would cut the line inside "geo:12.3,78.9". The fax
    // number stands first, yet it must go to field 6 and the work number to field 5.
    const QByteArray card = "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:J\xC3\xB6rg Ng\r\n"
                            "ADR;GEO=\"geo:12.3,78.9\";LABEL=\"123 Main Street\\nAny Town: CA\":;;123 Main Street;Any Town;CA;91921;\r\n"
                            "TEL;TYPE=\"fax,work\";VALUE=uri:tel:+1-555-0199\r\nTEL;TYPE=work:+1-555-0100\r\nEND:VCARD\r\n";
    const QString text = QString::fromUtf8(card);
    // An encoder keeps state and puts the mark before its first output only, so each one is used
    // for a single case.
    QStringEncoder le(QStringConverter::Utf16LE, QStringEncoder::Flag::WriteBom);
    QStringEncoder be(QStringConverter::Utf16BE, QStringEncoder::Flag::WriteBom);
    struct Case { QByteArray bytes; const char *what; };
    const Case cases[] = {
        {card, "no mark"},
        {"\xEF\xBB\xBF" + card, "a UTF-8 byte-order mark"},
        {QByteArray(le(text)), "UTF-16 little-endian with its mark"},
        {QByteArray(be(text)), "UTF-16 big-endian with its mark"},
    };
    for (const Case &c : cases) {
        const VCardReading reading = readVCards(c.bytes);
        ASSERT_EQ(reading.entries.size(), 1) << c.what;
        EXPECT_EQ(fieldsOf(reading.entries[0]),
                  (QStringList{"Jörg Ng", "123 Main Street", "Any Town, CA 91921", "", "", "+1-555-0100",
                               "+1-555-0199", "", "", ""}))
            << c.what;
    }
    // Version 2.1 names a fax bare or as a list; 3.0 without quotes.
    for (const char *tel : {"TEL;WORK;FAX:1", "TEL;TYPE=WORK,FAX:1", "TEL;TYPE=work;TYPE=fax:1"}) {
        // These small cards carry no VERSION line, so the fax type has to be recognised by its
        // spelling alone.
        const VCardReading reading = readVCards(QByteArray("BEGIN:VCARD\r\nFN:A\r\n") + tel + "\r\nEND:VCARD\r\n");
        ASSERT_EQ(reading.entries.size(), 1) << tel;
        EXPECT_EQ(reading.entries[0].fields[6], QStringLiteral("1")) << tel;
    }

    // An agent's card inside a card: the outer card whole, the inner one
    // reported with its line.
    const VCardReading nested = readVCards("BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Boss\r\nAGENT:\r\nBEGIN:VCARD\r\n"
                                           "FN:Assistant\r\nEND:VCARD\r\nTEL:555\r\nEND:VCARD\r\n");
    // The inner END must close only the inner card. If it closed the outer one, TEL:555 would be
    // lost, and the inner FN must not replace "Boss".
    ASSERT_EQ(nested.entries.size(), 1);
    EXPECT_EQ(nested.entries[0].fields[0], QStringLiteral("Boss"));
    EXPECT_EQ(nested.entries[0].fields[5], QStringLiteral("555"));
    EXPECT_EQ(nested.report.count(ImportChange::CardNested), 1);
    EXPECT_EQ(nested.report.firstLine(ImportChange::CardNested), 5);

    // More than five address lines: the street lines are joined, the
    // country kept, and that is reported.
    const VCardReading tall = readVCards("BEGIN:VCARD\r\nFN:Ann\r\nORG:Co\r\nADR:;Floor 3;1 Elm\\nBlock B;Town;;1234567;Chile\r\n"
                                         "END:VCARD\r\n");
    ASSERT_EQ(tall.entries.size(), 1);
    // Name, company, floor, two street lines, town and country make seven lines for five places.
    // Joining the three street parts with commas gives exactly five, so nothing is left out.
    EXPECT_EQ(tall.entries[0].addressText(),
              (QStringList{"Ann", "Co", "Floor 3, 1 Elm, Block B", "1234567 Town", "CHILE"}));
    EXPECT_EQ(tall.report.count(ImportChange::StreetsJoined), 1);
    EXPECT_EQ(tall.report.count(ImportChange::LinesLeftOut), 0);
}

// The first half is about reading a very long value, the second about how writing folds lines and
// what it does with control characters.
TEST(VCard, quotedPrintableJoinsStayLinearAndLinesAreFoldedAt75Octets)
{
    // A megabyte of soft line breaks reads in one pass.
    QByteArray note = "BEGIN:VCARD\r\nFN:Long\r\nNOTE;ENCODING=QUOTED-PRINTABLE:";
    // The pieces join to 800,000 characters. A reader that copied the text so far at every soft
    // break would move about 8 × 100,000² / 2 bytes, some 40 GB.
    for (int i = 0; i < 100000; ++i)
        note += "abcdefgh=\r\n";
    note += "end\r\nEND:VCARD\r\n";
    const VCardReading reading = readVCards(note);
    ASSERT_EQ(reading.entries.size(), 1);
    EXPECT_EQ(reading.entries[0].fields[9], QStringLiteral("abcdefgh").repeated(5)) << "cut to the field's 40";
    EXPECT_EQ(reading.report.count(ImportChange::FieldCut), 1);

    TSortList book(QString{});
    AddressRecord longNote = entry({"Ana \u00c5ngstr\u00f6m-\u00d8stergaard Fitzgerald", "1 Elm\tSt"});
    // Each round holds a two-byte character, a control character and a line break. Written out, é
    // and the escaped break take four octets, so even twenty pairs after "NOTE:" make 85 and must
    // be folded, with a chance of the cut falling inside an é.
    longNote.fields[9] = QStringLiteral("\u00e9\u0001\n").repeated(30);
    book.append(longNote);
    const QByteArray cards = writeVCards(book);
    // Splitting at LF leaves the CR on each line, hence a limit of 76 and not 75.
    for (const QByteArray &line : cards.split('\n')) {
        EXPECT_LE(line.size(), 76) << line.constData() << " (75 octets and the CR)";
        EXPECT_FALSE(line.contains('\x01'));
        // Never cut inside a UTF-8 character: every physical line decodes.
        EXPECT_FALSE(QString::fromUtf8(line).contains(QChar::ReplacementCharacter)) << line.constData();
    }
    // The last word of the name goes out as the family name and the words before it as the given
    // name.
    EXPECT_TRUE(cards.contains("\r\nN:Fitzgerald;Ana \xC3\x85ngstr"));
    EXPECT_TRUE(cards.contains("\r\n ")) << "the note is long enough to be folded";
    // The tab is kept as it is, unlike the control character 1, which must not appear in the
    // output.
    EXPECT_TRUE(cards.contains("\r\nLABEL:1 Elm\tSt\r\n"));
    const VCardReading back = readVCards(cards);
    ASSERT_EQ(back.entries.size(), 1);
    EXPECT_EQ(back.entries[0].fields[0], book.record(0).fields[0]);
    // Without the control character the note is 30 pairs, or 60 characters. The field holds 40,
    // which leaves 20 pairs.
    EXPECT_EQ(back.entries[0].fields[9], QStringLiteral("\u00e9\n").repeated(20)) << "the control character went";
}

// Photos and other media are skipped whatever their size: a 1.2 MB photo,
// folded or on one line, no longer refuses the whole file.
TEST(VCard, picturesSoundsAndKeysOfAnySizeAreSkipped)
{
    const QByteArray photo(1200 * 1024, 'Q');
    QByteArray folded;
    // The first piece has no leading blank; each later one has a blank and up to 74 characters, so
    // no continuation line is longer than 75 octets.
    for (qsizetype at = 0; at < photo.size(); at += 74)
        folded += (at == 0 ? QByteArray() : QByteArray("\r\n ")) + photo.mid(at, 74);
    // Each media property stands in a card of its own, folded or on one line, one of them behind a
    // group prefix ("item1."). The last card has none and shows that reading goes on normally
    // after the skipping.
    const QByteArray file = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Lee\r\nPHOTO;ENCODING=b;TYPE=JPEG:" + folded
                            + "\r\nADR:;;5 Oak Road;Springfield;IL;62701;\r\nEND:VCARD\r\n"
                              "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Bob Brown\r\nitem1.LOGO:data:image/png;base64,"
                            + photo
                            + "\r\nEND:VCARD\r\n"
                              "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Cy Dee\r\nKEY;ENCODING=b:" + photo.left(2000)
                            + "\r\nEND:VCARD\r\n"
                              "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Di Eve\r\nSOUND;ENCODING=b:" + photo.left(5000)
                            + "\r\nEND:VCARD\r\n"
                              "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ed Fox\r\nNOTE:kept apart\r\nEND:VCARD\r\n";
    const VCardReading reading = readVCards(file);
    EXPECT_TRUE(reading.error.isEmpty()) << qPrintable(reading.error);
    ASSERT_EQ(reading.entries.size(), 5);
    EXPECT_EQ(reading.entries[0].fields[0], QStringLiteral("Ann Lee"));
    EXPECT_EQ(reading.entries[0].fields[1], QStringLiteral("5 Oak Road")) << "what follows the photo is read";
    EXPECT_EQ(reading.entries[4].fields[0], QStringLiteral("Ed Fox"));

    // A line of another property that long is still no address file.
    EXPECT_FALSE(readVCards("BEGIN:VCARD\r\nFN:" + photo + "\r\nEND:VCARD\r\n").error.isEmpty());
}

// Every address of a card is looked at: the preferred one is taken (else
// the first) and the others are said, not dropped in silence.
TEST(VCard, thePreferredAddressOfACardIsTakenAndTheOthersReported)
{
    // The preferred address stands second in the first and third cards, so taking the first one
    // found would fail there.
    const QByteArray file =
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Lee\r\nADR;TYPE=work:;;1 Office Park;Austin;TX;78701;\r\n"
        "ADR;TYPE=home,pref:;;5 Oak Road;Springfield;IL;62701;\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Bob Brown\r\nADR;HOME:;;9 Park Ave;Austin;TX;78701;\r\n"
        "ADR;WORK:;;2 Mill St;Austin;TX;78702;\r\nADR;POSTAL:;;PO Box 7;Austin;TX;78703;\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Cy Dee\r\nADR;PREF=2:;;3 Elm St;Boston;MA;02108;\r\n"
        "ADR;PREF=1:;;4 Pine St;Boston;MA;02109;\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Di Eve\r\nADR:;;6 Ash St;Salem;OR;97301;\r\nEND:VCARD\r\n";
    const VCardReading reading = readVCards(file);
    ASSERT_EQ(reading.entries.size(), 4);
    EXPECT_EQ(reading.entries[0].fields[1], QStringLiteral("5 Oak Road")) << "TYPE=pref wins over the first";
    EXPECT_EQ(reading.entries[1].fields[1], QStringLiteral("9 Park Ave")) << "none preferred: the first";
    // In PREF the lower number wins, so 1 beats the 2 that comes before it.
    EXPECT_EQ(reading.entries[2].fields[1], QStringLiteral("4 Pine St")) << "PREF=1 of version 4";
    EXPECT_EQ(reading.entries[3].fields[1], QStringLiteral("6 Ash St"));
    // One is left over from the first card, two from the second, one from the third and none from
    // the last: 1 + 2 + 1 + 0 = 4.
    EXPECT_EQ(reading.report.count(ImportChange::AddressesLeftOut), 4);
    EXPECT_TRUE(reading.report.sentences().join(u'\n').contains(QStringLiteral("4 further addresses")))
        << qPrintable(reading.report.sentences().join(u'\n'));
}

// Quoted-printable as phones write it: a soft break before a blank keeps
// the blank, and bytes without a charset are UTF-8 when valid, else the
// Windows text older phones write.
TEST(VCard, quotedPrintableSoftBreaksAndUnnamedCharsets)
{
    // The file is plain ASCII, so its own encoding says nothing about the names; the choice can
    // only be made on the decoded bytes. C3 9F is valid UTF-8 for ß, while FC can't occur in UTF-8
    // and is read as the Windows-1252 ü. In ordinary unfolding the blank before "Lee" would go and
    // leave "AnnLee".
    const QByteArray file = "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;ENCODING=QUOTED-PRINTABLE:Ann=\r\n Lee\r\n"
                            "ADR;ENCODING=QUOTED-PRINTABLE:;;Gro=C3=9Fe Stra=C3=9Fe 1;K=C3=B6ln;;50667;\r\nEND:VCARD\r\n"
                            "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;ENCODING=QUOTED-PRINTABLE:J=FCrgen M=FCller\r\nEND:VCARD\r\n";
    const VCardReading reading = readVCards(file);
    ASSERT_EQ(reading.entries.size(), 2);
    EXPECT_EQ(reading.entries[0].fields[0], QStringLiteral("Ann Lee")) << "the blank after the soft break stays";
    EXPECT_EQ(reading.entries[0].fields[1], QStringLiteral("Große Straße 1"));
    EXPECT_EQ(reading.entries[1].fields[0], QStringLiteral("Jürgen Müller")) << "not UTF-8: Windows-1252";

    const QString utf16Text = QStringLiteral("BEGIN:VCARD\r\n");
    // The size is in 16-bit units, so 13 characters are 26 bytes. utf16() gives them in the
    // machine's own byte order, which agrees with the FF FE mark on a little-endian machine.
    const QByteArray utf16 = QByteArray("\xFF\xFE")
                             + QByteArray(reinterpret_cast<const char *>(utf16Text.utf16()), utf16Text.size() * 2);
    // Blank lines after the mark and a lower-case "begin" must not hide a card.
    for (const QByteArray &head : {QByteArray("BEGIN:VCARD\r\n"), QByteArray("\xEF\xBB\xBF\r\n\r\nbegin:vcard\n"), utf16})
        EXPECT_TRUE(startsAsVCard(head)) << head.toHex().constData();
    EXPECT_FALSE(startsAsVCard("Name,Street,City\r\n"));
}

// The captions are passed in the order of fields 5 to 9 and decide the property. No property is
// written for the birthday, so it goes into the note with its caption in front, after the note's
// own text.
TEST(VCard, theBooksCaptionsSayWhichPropertyEachOptionalFieldBecomes)
{
    TSortList book(QString{});
    // "80331 München" is one line in the book but has to be split into postal code and town for
    // ADR.
    AddressRecord ann = entry({"Ann Lee", "Marienplatz 8", "80331 München", "GERMANY"});
    ann.fields[5] = QStringLiteral("555-0101");
    ann.fields[6] = QStringLiteral("1 May 1980");
    ann.fields[7] = QStringLiteral("ann@example.org");
    ann.fields[8] = QStringLiteral("0170 1234");
    ann.fields[9] = QStringLiteral("Met at the fair");
    book.append(ann);
    const QByteArray cards =
        writeVCards(book, QStringLiteral("US"), {"Telefon:", "Birthday:", "E-Mail:", "Mobile:", "Notes:"});
    EXPECT_TRUE(cards.contains("\r\nTEL;TYPE=VOICE:555-0101\r\n"));
    EXPECT_FALSE(cards.contains("TEL;TYPE=VOICE:1 May")) << "a birthday is no telephone";
    EXPECT_TRUE(cards.contains("\r\nEMAIL:ann@example.org\r\n"));
    EXPECT_TRUE(cards.contains("\r\nTEL;TYPE=CELL:0170 1234\r\n"));
    EXPECT_TRUE(cards.contains("\r\nNOTE:Met at the fair\\nBirthday: 1 May 1980\r\n"));
    // The address in its parts, read by its country's format.
    EXPECT_TRUE(cards.contains("\r\nADR:;;Marienplatz 8;München;;80331;GERMANY\r\n")) << cards.constData();
}
