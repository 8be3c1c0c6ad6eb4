// Files holding text in any script: Western European files stay byte for
// byte what they were, others are kept whole in their Unicode form (a
// marked book, marked slots in the envelope and label records), and the
// user hears about that form once.
#include "addressbook/AddressBookDocument.h"
#include "addressbook/AddressBookFile.h"
#include "addressbook/ReturnAddressList.h"
#include "addressbook/UnicodeBookNotice.h"
#include "common/Cp1252.h"
#include "common/FixedText.h"
#include "contentlists/ListFiles.h"
#include "contentlists/BuiltinLists.h"
#include "envelope/EnvelopeData.h"
#include "labels/LabelData.h"
#include "support/AddressFixtures.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"
#include "support/ContextFixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace envelopia;
using namespace envelopia::test;

namespace {

QByteArray fixture(const char *name)
{
    return testFile(QStringLiteral("common/fixtures/") + QLatin1String(name));
}

// A data file's bytes read as the program reads the file.
template <class Read>
auto readFromBytes(QByteArray bytes, Read read)
{
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    return read(file, false);
}

// The header's captions and form, read as the program reads them.
struct Header {
    AddressCaptions captions;
    TextForm form = TextForm::Cp1252;
};
Header headerOf(QByteArray bytes)
{
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    AddressBookReader reader(device);
    EXPECT_TRUE(reader.readHeader());
    return {reader.captions(), reader.form()};
}

const QList<AddressRecord> kFourScripts = {
    entry({"Łukasz Żółkiewski", "ul. Piotrkowska 12", "90-001 Łódź", "Polska"}),
    entry({"Antonín Dvořák", "Žitná 14", "110 00 Praha 1", "Česko"}),
    entry({"Γιώργος Παπαδόπουλος", "Οδός Αθηνάς 5", "105 51 Αθήνα", "Ελλάδα"}),
    entry({"Иван Иванов", "ул. Тверская 7", "125009 Москва", "Россия"}),
};

} // namespace

TEST(AnyScriptBooks, aWesternBookIsWrittenByteForByteAsBefore)
{
    // Written by an independent writer in the layout books have always had,
    // with every Windows-1252 range: accents, the 0x80-0x9F punctuation and
    // the five bytes the code page leaves undefined.
    const QByteArray before = fixture("western.ADD");
    ASSERT_EQ(before.size(), 410 * 4);
    const auto entries = readAddressRecords(before);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 3);
    EXPECT_EQ(entries->at(0).fields[0], QStringLiteral("Zoë Ström"));
    EXPECT_EQ(entries->at(0).fields[9], QStringLiteral("Œuvre – “quoted” €5"));
    const Header header = headerOf(before);
    EXPECT_EQ(header.form, TextForm::Cp1252);
    EXPECT_EQ(addressFileBytes(*entries, header.captions.list(), QStringLiteral("10:00:00")), before);
}

TEST(AnyScriptBooks, otherScriptsAreKeptInTheUnicodeFormAndReadBackWhole)
{
    QList<AddressRecord> entries = kFourScripts;
    entries << entry({"Mary Smith", "1212 Elm St"});
    const QStringList captions = {"Телефон:", "Fax:", "E-mail:", "Άλλο:", "Poznámky"};
    const QByteArray bytes = addressFileBytes(entries, captions, QStringLiteral("10:00:00"));
    ASSERT_EQ(bytes.size(), 1210 * 6) << "ten slots of 120 bytes a record";
    EXPECT_EQ(bytes.mid(242, 6), QByteArray("\x05UTF-8")) << "marked in the header's slot 2";
    EXPECT_EQ(bytes.left(15), QByteArray("\x0E" "Envelopia 1.03")) << "the signature's version tells the wide records";
    const QByteArray name = QStringLiteral("Łukasz Żółkiewski").toUtf8();
    EXPECT_EQ(bytes.mid(1210, 1 + name.size()), char(name.size()) + name) << "a length byte and UTF-8";
    const Header header = headerOf(bytes);
    EXPECT_EQ(header.form, TextForm::WideUtf8);
    EXPECT_EQ(header.captions.list(), captions);
    EXPECT_EQ(readAddressRecords(bytes), entries);

    // Back to Western text only: back to the old form, marker gone.
    const QByteArray western = addressFileBytes({entry({"Zoë Ström"})}, {"Phone:"}, QStringLiteral("10:00:00"));
    EXPECT_EQ(western.mid(82, 41), QByteArray(41, '\0'));
    EXPECT_EQ(headerOf(western).form, TextForm::Cp1252);
}

TEST(AnyScriptBooks, aSlotIsCutBetweenWholeCharactersWhenItsBytesRunOut)
{
    struct Cut {
        QString text;
        qsizetype kept; // code units that fit 40 bytes
    };
    const QString greek20 = QString(20, QChar(0x03A9)); // two bytes each: exactly 40
    const QString accented = QStringLiteral("e\u0301");  // a letter and its accent: three bytes, one character
    const QString flag = QStringLiteral("\U0001F1F5\U0001F1F1"); // one character of eight bytes
    // After these marks the toolkit's character finder puts a boundary inside
    // the last character's UTF-16 pair (a fuzzing find): still never cut there.
    const QString marksThenPlane5 = QStringLiteral(
        "\u1AAF\u1A1A\uFFFD\u1A1A\u011A\uD508\u391A\u1A1A\u1A1A\u1A1A\u091A\u1A1A\u1A1A\U00056974");
    for (const Cut &c : {Cut{QString(41, u'a'), 40}, Cut{QString(40, QChar(0xE9)), 40},
                         Cut{greek20, 20}, Cut{greek20 + u'x', 20}, Cut{u'x' + greek20, 20},
                         Cut{accented.repeated(14), 26}, Cut{QString(35, u'a') + flag, 35},
                         Cut{QString(32, u'a') + flag, 36}, Cut{marksThenPlane5, 13}}) {
        const qsizetype kept = slotCharacters(c.text, 40);
        EXPECT_EQ(kept, c.kept) << qPrintable(c.text);
        AddressRecord record;
        record.fields[0] = c.text;
        QByteArray bytes;
        record.write(bytes, 0, fitsCp1252(c.text) ? TextForm::Cp1252 : TextForm::Utf8);
        EXPECT_LE(quint8(bytes[0]), 40);
        EXPECT_EQ(AddressRecord::read(bytes, 0, fitsCp1252(c.text) ? TextForm::Cp1252 : TextForm::Utf8).fields[0],
                  c.text.left(c.kept));
    }
    // Damaged UTF-8 in a marked file reads as replacement characters that
    // still fit their slot, so the entry can be saved again.
    QByteArray damaged(41, '\0');
    damaged[0] = 40;
    damaged.replace(1, 40, QByteArray(40, char(0xFF)));
    const QString read = readFixedText(damaged, 0, 40, TextForm::Utf8);
    EXPECT_LE(read.toUtf8().size(), 40);
    EXPECT_TRUE(read.startsWith(QChar(QChar::ReplacementCharacter)));
}

TEST(AnyScriptRecords, westernEnvelopeAndLabelDataAreWrittenByteForByteAsBefore)
{
    const QByteArray envelopes = fixture("western-envelopes.DAT");
    ASSERT_EQ(envelopes.size(), 4 * TEnvelopeSettings::ByteSize);
    const EnvelopeDataReading envelopeData = readFromBytes(envelopes, readEnvelopeData);
    ASSERT_TRUE(envelopeData.groupFound);
    EXPECT_EQ(envelopeData.records[0].ReturnName, QStringLiteral("Zoë Ström"));
    EXPECT_EQ(envelopeData.records[0].NoteText, QStringLiteral("Œuvre – “Café” €5"));
    EXPECT_EQ(envelopeDataBytes(envelopeData.records), envelopes);

    const QByteArray labels = fixture("western-labels.DAT");
    ASSERT_EQ(labels.size(), 8 * TLabelSettings::ByteSize);
    const LabelDataReading labelData = readFromBytes(labels, readLabelData);
    ASSERT_TRUE(labelData.groupFound);
    EXPECT_EQ(labelDataBytes(labelData.records), labels);
}

TEST(AnyScriptRecords, otherScriptsInARecordSlotAreMarkedUtf8AndReadBackWhole)
{
    TEnvelopeSettings r = TEnvelopeSettings::read(fixture("western-envelopes.DAT"));
    r.ReturnName = QStringLiteral("Γιώργος Παπαδόπουλος");
    r.NoteText = QStringLiteral("ΕΠΕΙΓΟΝ – СРОЧНО");
    r.ReturnFont.Name = QStringLiteral("文泉驿正黑");
    const QByteArray bytes = r.toBytes();
    ASSERT_EQ(bytes.size(), TEnvelopeSettings::ByteSize) << "the same layout";
    const QByteArray note = QByteArray("\xEF\xBB\xBF") + r.NoteText.toUtf8();
    EXPECT_EQ(bytes.mid(736, 1 + note.size()), char(note.size()) + note) << "the slot marks itself";
    EXPECT_EQ(bytes.mid(221, 25), TEnvelopeSettings::read(fixture("western-envelopes.DAT")).toBytes().mid(221, 25))
        << "a Western slot beside it stays Windows-1252";
    EXPECT_EQ(TEnvelopeSettings::read(bytes), r);

    // A slot's bytes count: 100 bytes less the mark hold 48 two-byte letters.
    r.NoteText = QString(60, QChar(0x0416));
    EXPECT_EQ(TEnvelopeSettings::read(r.toBytes()).NoteText, QString(48, QChar(0x0416)));
    // Western text that happens to begin with the mark's own characters is
    // marked too, so it reads back as it was.
    r.NoteText = QStringLiteral("ï»¿ note");
    EXPECT_EQ(TEnvelopeSettings::read(r.toBytes()).NoteText, r.NoteText);

    TLabelSettings label;
    label.ReturnName = QStringLiteral("Иван Иванов");
    EXPECT_EQ(TLabelSettings::read(label.toBytes()).ReturnName, label.ReturnName);
}

TEST(AnyScriptRecords, noteAndPrefixListsKeepAnyScriptAndWesternListsStayAsBefore)
{
    const QStringList western = {QStringLiteral("NONE"), QStringLiteral("PAR AVION – ÉTÉ")};
    EXPECT_EQ(listFileBytes(western), QByteArray("NONE\r\nPAR AVION \x96 \xC9T\xC9\r\n"));
    const QStringList other = {QStringLiteral("NONE"), QStringLiteral("ΕΠΕΙΓΟΝ"), QStringLiteral("Pan")};
    const QByteArray bytes = listFileBytes(other);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBFNONE\r\n"));
    TempFolder dir;
    EXPECT_EQ(readListFile(dir.write(QStringLiteral("NOTELIST.TXT"), bytes)), other);
    EXPECT_EQ(readListFile(dir.write(QStringLiteral("TITLES.TXT"), listFileBytes(western))), western);
}

namespace {

class UnicodeNotice : public ContextFixture {
protected:
    UnicodeNotice()
    {
        QDir().mkpath(folders.dataFolder);
        context.settings = AppConfig::defaults(folders.dataFolder);
        context.settings.addressFileName = folders.dataFile(QStringLiteral("CLUB.ADD"));
        writeAddressFile(context.settings.addressFileName, {entry({"Mary Smith"})}, AddressCaptions::defaults().list());
    }
};

} // namespace

TEST_F(UnicodeNotice, isShownTheFirstTimeABookTakesOtherScriptsAndRememberedAfter)
{
    {
        AddressBookDocument document(context);
        document.open(context.settings.addressFileName);
        document.save();
        EXPECT_TRUE(dialogs.requests.isEmpty()) << "a Western book says nothing";
        document.list().append(kFourScripts[0]);
        document.save();
        ASSERT_EQ(dialogs.requests.size(), 1);
        EXPECT_EQ(dialogs.requests[0].heading, unicodeBookNoticeHeading());
        EXPECT_TRUE(dialogs.requests[0].text.contains(QStringLiteral("Older versions")));
        document.list().append(kFourScripts[2]);
        document.save();
        EXPECT_EQ(dialogs.requests.size(), 1) << "once";
    }
    AppConfig again = AppConfig::defaults(folders.dataFolder);
    context.config.read(again);
    EXPECT_TRUE(again.unicodeNoticeShown) << "remembered in the configuration file";

    // The next start reads the remembered answer: the book saves in silence.
    context.settings = again;
    AddressBookDocument next(context);
    next.open(context.settings.addressFileName);
    EXPECT_EQ(next.list().count(), 3);
    next.save();
    EXPECT_EQ(dialogs.requests.size(), 1);
}

TEST_F(UnicodeNotice, theReturnAddressFileKeepsOtherScriptsAndTellsOnceToo)
{
    ReturnAddressList &list = ReturnAddressList::shared(context);
    const QStringList lines = ReturnAddressList::fiveLines(QStringLiteral("Γιώργος Παπαδόπουλος\nΟδός Αθηνάς 5\n")
                                                           + QString(45, QChar(0x0416)));
    EXPECT_EQ(lines.value(2), QString(40, QChar(0x0416))) << "a line keeps 40 letters of any script";
    list.append(lines);
    ASSERT_TRUE(list.save(dialogs));
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests[0].heading, unicodeBookNoticeHeading());
    ASSERT_TRUE(list.save(dialogs));
    EXPECT_EQ(dialogs.requests.size(), 1) << "once";

    ReturnAddressList again(list.fileName());
    again.load(dialogs);
    EXPECT_EQ(again.lines(again.count() - 1).mid(0, 3), lines.mid(0, 3));
}

TEST(AnyScriptBooks, aBookThatTurnsUnicodeKeepsEveryLetterThatFittedBefore)
{
    // 40 characters of German street, which the Windows form holds whole.
    const QString street = QStringLiteral("Große Bäckerstraße 123, Gebäude Süd 4.OG");
    ASSERT_EQ(street.size(), 40);
    const QString greek = QStringLiteral("Αλεξάνδρα Παπαδοπούλου-Κωνσταντινίδου ΑΕ"); // 40 letters, 2 bytes each
    ASSERT_EQ(greek.size(), 40);
    TempFolder folder;
    const QString path = folder.path(QStringLiteral("MIXED.ADD"));
    AddressRecord jorg = entry({"Jörg Weiß", "", "80331 München"});
    jorg.fields[1] = street;
    const QList<AddressRecord> german = {jorg};
    EXPECT_EQ(writeAddressFile(path, german, AddressCaptions::defaults().list()), TextForm::Cp1252);

    // One Greek card appended: the book turns Unicode and nothing is cut.
    QList<AddressRecord> both = german;
    AddressRecord alexandra = entry({"", "Οδός Ερμού 1", "105 63 Αθήνα"});
    alexandra.fields[0] = greek;
    both << alexandra;
    EXPECT_EQ(writeAddressFile(path, both, AddressCaptions::defaults().list()), TextForm::WideUtf8);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto read = readAddressRecords(file.readAll());
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 2);
    EXPECT_EQ(read->at(0).fields[1], street);
    EXPECT_EQ(read->at(1).fields[0], greek);
    // A slot of any script holds 40 characters, never a 41st.
    EXPECT_EQ(AddressRecord::fitted(greek + u'Ω'), greek);
    EXPECT_EQ(AddressRecord::fitted(QString(41, QChar(0x4E2D))), QString(40, QChar(0x4E2D)));
}

TEST(AnyScriptBooks, theEarlierUnicodeFormOfFortyBytesIsStillRead)
{
    // Written the way books were before: 410-byte records, the slots' 40
    // bytes in UTF-8, the marker alone telling the form.
    QByteArray bytes(410 * 2, '\0');
    writeFixedText(bytes, 0, 40, QString::fromLatin1(kAddressBookSignature));
    writeFixedText(bytes, 41, 40, QStringLiteral("10:00:00"));
    writeFixedText(bytes, 82, 40, QString::fromLatin1(kUnicodeMarker));
    entry({"Αλέξανδρος", "Οδός Ερμού 1"}).write(bytes, 410, TextForm::Utf8);
    EXPECT_EQ(headerOf(bytes).form, TextForm::Utf8);
    const auto read = readAddressRecords(bytes);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 1);
    EXPECT_EQ(read->at(0).addressText(), (QStringList{"Αλέξανδρος", "Οδός Ερμού 1"}));
}

TEST(AnyScriptBooks, aNewBookWrittenEntryByEntryIsTheBookWrittenWhole)
{
    TempFolder folder;
    const QStringList captions = AddressCaptions::defaults().list();
    QList<AddressRecord> entries;
    for (int i = 0; i < 2500; ++i)
        entries << entry({"Member", "12 Main Street", "Springfield, IL 62701"});
    entries[7].fields[0] = QStringLiteral("Zoë Ström");
    // Western text only: the Windows form, the same records as the whole write.
    NewBookWriter western;
    for (const AddressRecord &e : entries)
        western.add(e);
    const QString streamed = folder.path(QStringLiteral("STREAMED.ADD"));
    EXPECT_EQ(western.write(streamed, captions), TextForm::Cp1252);
    const QString whole = folder.path(QStringLiteral("WHOLE.ADD"));
    writeAddressFile(whole, entries, captions);
    QFile a(streamed), b(whole);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    const QByteArray streamedBytes = a.readAll(), wholeBytes = b.readAll();
    ASSERT_EQ(streamedBytes.size(), 410 * 2501);
    EXPECT_EQ(streamedBytes.mid(410), wholeBytes.mid(410)) << "the records byte for byte (the header holds the time)";

    // One Greek entry late in the import: every entry in the Unicode form.
    entries[2400].fields[1] = QStringLiteral("Οδός Ερμού 1, Σύνταγμα, Αθήνα 105 63 ΕΛ");
    NewBookWriter mixed;
    for (const AddressRecord &e : entries)
        mixed.add(e);
    EXPECT_EQ(mixed.write(streamed, captions), TextForm::WideUtf8);
    QFile c(streamed);
    ASSERT_TRUE(c.open(QIODevice::ReadOnly));
    EXPECT_EQ(readAddressRecords(c.readAll()), entries);
}
