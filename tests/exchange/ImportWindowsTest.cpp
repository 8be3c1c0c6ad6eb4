// The two import steps with the dialog seam answering: the format found and
// changed, the fields mapped, and the entries written into a new book or
// appended to the current one.
#include "addressbook/UnicodeBookNotice.h"
#include "addressbook/AddressBookFile.h"
#include "addressbook/ui/NoDBFform.h"
#include "exchange/ui/ColumnBreakRuler.h"
#include "exchange/ui/GetImportFieldsForm.h"
#include "exchange/ui/ImportFieldLists.h"
#include "exchange/ui/ImportForm.h"
#include "exchange/ui/SourceViewForm.h"
#include "support/AddressFixtures.h"
#include "support/ContextFixture.h"
#include "support/FileBytes.h"
#include "support/Screenshots.h"
#include "support/WhenModal.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace envelopia;
using namespace envelopia::test;

namespace {

// Runs the import forms against a data folder holding CLUB.ADD with two entries, which is also the
// configured book. A test queues its answers with dialogs.answerWith before the call that asks,
// then checks dialogs.requests or dialogs.messages, and reads the written book back from disk with
// entriesOf. Counts after an append therefore start from 2, as in 2 + 97.
class ImportWindows : public ContextFixture {
protected:
    ImportWindows()
    {
        // The folder is made first, since the book written below goes into it.
        QDir().mkpath(folders.dataFolder);
        book = folders.dataFile(QStringLiteral("CLUB.ADD"));
        writeAddressFile(book, {entry({"Mary Smith"}), entry({"Bob Brown"})}, AddressCaptions::defaults().list());
        // The defaults replace the settings as a whole, so the book name has to be set after them
        // or it would be lost.
        context.settings = AppConfig::defaults(folders.dataFolder);
        context.settings.addressFileName = book;
    }
    // The format stays as ImportSource makes it and the encoding is fixed at UTF-8, with nothing
    // detected from the file. A test that needs the detected values copies them over from the
    // format form, as the contact export test does. The sender "US" decides which addresses count
    // as foreign.
    ImportSource csvSource(const QString &path) const
    {
        ImportSource source;
        source.path = path;
        source.encoding = TextEncoding::Utf8;
        source.sender = QStringLiteral("US");
        return source;
    }
    // A file that does not open and one that readAddressRecords rejects both give an empty list,
    // so a wrong size here can also mean that the book was not written at all.
    QList<AddressRecord> entriesOf(const QString &path) const
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return readAddressRecords(file.readAll()).value_or(QList<AddressRecord>{});
    }
    QString book;
};

} // namespace

// Four separate forms take a delimited file, a fixed-width one, a typed path and an 8-bit file, so
// no choice made in one form carries over to the next.
TEST_F(ImportWindows, theFormatStepFindsTheSeparatorOrTheColumnsAndReadsTheFirstLine)
{
    // The text has semicolons and no comma, which is why splitting it at the comma further down
    // leaves a single column.
    const QString csv = dir.write(QStringLiteral("people.csv"), "Name;Street;City\r\nMary;1 Elm;Springfield\r\n");
    TGetImportFieldsForm form(dialogs);
    form.show();
    EXPECT_FALSE(form.nextButton()->isEnabled()) << "no file yet";
    form.setFile(csv);
    EXPECT_TRUE(form.nextButton()->isEnabled());
    EXPECT_EQ(form.format().separator, u';');
    EXPECT_EQ(form.format().lineEnd, LineEnd::CrLf);
    keepScreenshot(form.grab().toImage(), "import-file.png");
    form.NextClick();
    EXPECT_EQ(form.page(), 2);
    EXPECT_EQ(form.grid()->columnCount(), 3);
    // Rows and columns count from 0 and the header line is row 0, so item(1, 2) is the third field
    // of Mary's line.
    EXPECT_EQ(form.grid()->item(1, 2)->text(), QStringLiteral("Springfield"));
    keepScreenshot(form.grab().toImage(), "import-delimited.png");
    form.setSeparator(u',');
    EXPECT_EQ(form.grid()->columnCount(), 1) << "re-split at every change";
    // The semicolon is put back before Next, because the source fields come from the first line as
    // split by the format in force. With the comma there would be one field, "Name;Street;City".
    form.setSeparator(u';');
    form.NextClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.sourceFields(), (QStringList{"Name", "Street", "City"}));

    // A fixed-width report: the columns found, one added with a click.
    const QString report = dir.write(QStringLiteral("report.txt"),
                                     "Mary Smith     1212 Elm St    Springfield\n"
                                     "Bob Brown      9 Park Ave     Austin\n");
    TGetImportFieldsForm fixed(dialogs);
    fixed.show();
    fixed.setFile(report);
    EXPECT_EQ(fixed.format().type, ImportFileType::Fixed);
    fixed.NextClick();
    EXPECT_EQ(fixed.page(), 3);
    // Breaks are character offsets from the line start. "Mary Smith" is 10 letters and 5 blanks,
    // which makes 15, and "1212 Elm St" is 11 and 4, which makes 30. The second line fills its
    // columns to the same offsets, 9 + 6 and then 10 + 5.
    EXPECT_EQ(fixed.ruler()->breaks(), (QList<int>{15, 30}));
    // The click lands two pixels left of the place for offset 40 and still has to give a break at
    // exactly 40, so the ruler must snap to a character boundary.
    QTest::mouseClick(fixed.ruler(), Qt::LeftButton, {}, QPoint(fixed.ruler()->xAfter(40) - 2, 20));
    EXPECT_EQ(fixed.ruler()->breaks(), (QList<int>{15, 30, 40}));
    keepScreenshot(fixed.grab().toImage(), "import-fixed.png");
    fixed.NextClick();
    // The breaks 15, 30 and 40 end the three fields at offsets 14, 29 and 39. "Springfield" has 11
    // letters starting at 30, so its last one, at offset 40, falls outside. The blanks that pad
    // the first two columns stay in the names.
    EXPECT_EQ(fixed.sourceFields(), (QStringList{"Mary Smith     ", "1212 Elm St    ", "Springfiel"}))
        << "what follows the last break is not read";

    // Enter in the path goes on, as Next does; Browse offers address files.
    TGetImportFieldsForm typed(dialogs);
    typed.show();
    QLineEdit *path = typed.findChild<QLineEdit *>(QStringLiteral("edFileName"));
    ASSERT_TRUE(path);
    path->setFocus();
    QTest::keyClicks(path, csv);
    // In a Qt dialog Return may also press a default button. The count is taken right before the
    // key, so a file question caused by Return would show as a difference.
    const qsizetype asked = dialogs.filesAsked.size();
    QTest::keyClick(path, Qt::Key_Return);
    EXPECT_EQ(typed.page(), 2);
    EXPECT_EQ(dialogs.filesAsked.size(), asked) << "Browse was not opened";
    typed.BrowseClick();
    EXPECT_TRUE(dialogs.filesAsked.last().filter.startsWith(QStringLiteral("Address files (*.csv *.txt *.tsv")));

    // An 8-bit file is read as Windows-1252; the choice can be changed.
    const QString latin = dir.write(QStringLiteral("latin.csv"), "Zo\xEB,Str\xF6m\r\n");
    TGetImportFieldsForm encoded(dialogs);
    // This form is not shown; setFile alone is enough to fill the encoding and the preview.
    encoded.setFile(latin);
    EXPECT_EQ(encoded.encoding(), TextEncoding::Windows1252);
    EXPECT_EQ(encoded.preview().value(0), QStringLiteral("Zoë,Ström"));
    // The preview is decoded again from the file's bytes, so the wrong encoding shows at once in
    // the text.
    encoded.setEncoding(TextEncoding::Utf8);
    EXPECT_NE(encoded.preview().value(0), QStringLiteral("Zoë,Ström"));
}

// One form goes through a refused import, the mapping, the limit of a line and the import itself,
// so each step works on the lists the previous one left.
TEST_F(ImportWindows, fieldsAreMappedAndANewBookIsWritten)
{
    TNoDBFform window(context);
    const QString csv = dir.write(QStringLiteral("people.csv"),
                                  "Mary Lou,,1 Elm,Springfield,555-0101\r\nBob,,9 Park,Austin,555-0102\r\n");
    // The file has no header, so its first record also serves as the list of field names. The
    // empty second value still needs a name the user can pick, which the next check looks at.
    TImportForm form(context, window, csvSource(csv), {"Mary Lou", "", "1 Elm", "Springfield", "555-0101"});
    form.show();
    EXPECT_EQ(form.sourceNames().value(1), QStringLiteral("Empty Field 1"));
    // The answer is queued before chooseTarget, which asks about the missing header. After No the
    // first line counts as data, and that is why two records are saved below.
    dialogs.answerWith({DialogAnswer::No});
    ASSERT_TRUE(form.chooseTarget(ImportTarget::NewBook));
    EXPECT_EQ(dialogs.requests.last().heading, QStringLiteral("No header record"));

    // Nothing is mapped yet, so the import stops with a message. The form stays usable, and the
    // same call succeeds once the lists are filled.
    form.BeginImportClick(QStringLiteral("NEWBOOK"));
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("Select fields/Select fields to use"));
    form.sourceList()->setCurrentRow(0);
    form.addToLine(0);
    // Row 1 is the empty field and is passed over, so rows 0, 2 and 3 go to the first three
    // address lines.
    form.sourceList()->setCurrentRow(2);
    form.addToLine(1);
    form.sourceList()->setCurrentRow(3);
    form.addToLine(2);
    form.setMisc(0, QStringLiteral("555-0101"));
    EXPECT_EQ(form.sampleText(), QStringLiteral("Mary Lou\n1 Elm\nSpringfield"));
    // The current row is still 3, so the same field is added five times: a line accepts duplicates
    // and limits only their number. The sixth is refused with a message and the count stays at 5.
    for (int i = 0; i < 5; ++i)
        form.addToLine(4);
    form.addToLine(4);
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("Too many fields/An address line takes at most five fields."));
    EXPECT_EQ(form.lineList(4)->count(), 5);
    // Without this the fifth address line would carry the city five times into the new book.
    form.lineList(4)->clear();
    keepScreenshot(form.grab().toImage(), "import-mapping.png");

    ASSERT_TRUE(form.BeginImportClick(QStringLiteral("NEWBOOK")));
    const QString created = folders.dataFile(QStringLiteral("NEWBOOK.ADD"));
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("Records saved/2 records Saved to: ") + created);
    const QList<AddressRecord> entries = entriesOf(created);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[1].fields[0], QStringLiteral("Bob"));
    // The five address lines take fields 0 to 4, so the first misc field, set with setMisc(0,
    // ...), is fields[5].
    EXPECT_EQ(entries[1].fields[5], QStringLiteral("555-0102"));
    EXPECT_EQ(window.currentBook(), created) << "the new book is shown";
    EXPECT_EQ(context.settings.addressFileName, book) << "the configured book stays";
}

// Three records without a name check that the count in the report, the entries in the file and the
// rows in the window all agree.
TEST_F(ImportWindows, appendingKeepsABackupAndCountsTheEntriesMade)
{
    QByteArray lines;
    for (int i = 0; i < 100; ++i)
        lines += (i % 33 == 5 ? QByteArray() : "Member " + QByteArray::number(i)) + ",Street\r\n";
    const QString csv = dir.write(QStringLiteral("members.csv"), lines);
    TNoDBFform window(context);
    TImportForm form(context, window, csvSource(csv), {"Member 0", "Street"});
    ASSERT_TRUE(form.chooseTarget(ImportTarget::Append));
    form.sourceList()->setCurrentRow(0);
    // The name is the only field mapped. A record with an empty name has no first address line,
    // even though its street is filled in.
    form.addToLine(0);
    dialogs.answerWith({DialogAnswer::Ok});
    ASSERT_TRUE(form.BeginImportClick());
    // One question, naming the backup copy, and then the report.
    ASSERT_EQ(dialogs.requests.size(), 2);
    EXPECT_TRUE(dialogs.requests[0].text.endsWith(QStringLiteral("?\n\nA backup copy of CLUB.ADD will be called: CLUB.BAK")))
        << qPrintable(dialogs.requests[0].text);
    EXPECT_EQ(dialogs.messages().last(),
              QStringLiteral("Records appended/97 records appended to: ") + book +
                  QStringLiteral("\n\nChanged or left out:\n3 records without a first address line not imported (the "
                                 "first on line 6)"));
    EXPECT_EQ(entriesOf(book).size(), 2 + 97);
    // The copy holds the book as it was before the append, with the two entries of the fixture.
    EXPECT_EQ(entriesOf(folders.dataFile(QStringLiteral("CLUB.BAK"))).size(), 2);
    EXPECT_EQ(window.rowCount(), 99);
}

// The same form and file are used twice, cancelled and then not, which also shows that a cancelled
// reader can start again.
TEST_F(ImportWindows, aLongImportReadsInTheBackgroundAndACancelLeavesTheBookAsItWas)
{
    // The many cards keep the reading going long enough for a progress signal to arrive and be
    // answered with a cancel before the end.
    QByteArray cards;
    for (int i = 0; i < 20000; ++i)
        cards += "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Member " + QByteArray::number(i)
                 + "\r\nADR:;;1 Elm St;Austin;TX;78701;\r\nEND:VCARD\r\n";
    const QString vcf = dir.write(QStringLiteral("members.vcf"), cards);
    // The raw bytes are kept, not the entries, so a book rewritten with the same content in
    // another form would also be noticed.
    const QByteArray before = test::fileBytes(book);
    TNoDBFform window(context);
    // No field names are given: a vCard file brings its own fields, and nothing is mapped in this
    // test.
    TImportForm form(context, window, csvSource(vcf), {});
    ASSERT_TRUE(form.chooseTarget(ImportTarget::Append));
    // Cancel as soon as the reading reports that it has started: the window's
    // own loop runs meanwhile, so the signal arrives while the file is read.
    int reports = 0;
    // The connection outlives the first import and is still there for the second one. Only the
    // report that finds the counter at 0 cancels.
    QObject::connect(form.reader(), &BackgroundImport::progressed, [&] {
        if (reports++ == 0)
            form.reader()->cancel();
    });
    dialogs.answerWith({DialogAnswer::Ok});
    EXPECT_FALSE(form.BeginImportClick());
    EXPECT_GE(reports, 1);
    EXPECT_EQ(dialogs.messages().last(),
              QStringLiteral("Import cancelled/The import was cancelled; nothing was imported."));
    EXPECT_EQ(test::fileBytes(book), before) << "the book untouched";
    EXPECT_EQ(window.rowCount(), 2);

    // Not cancelled, the same file comes in whole.
    reports = 1;
    dialogs.answerWith({DialogAnswer::Ok});
    ASSERT_TRUE(form.BeginImportClick());
    const QList<AddressRecord> entries = entriesOf(book);
    EXPECT_EQ(entries.size(), 2 + 20000);
    // The card with the highest number proves that the reading reached the end of the file,
    // wherever the entry stands in the book. Its ADR has no country, so with the sender "US" the
    // last line reads "Austin, TX 78701" and no country follows.
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const AddressRecord &e) {
        return e.addressText() == QStringList{"Member 19999", "1 Elm St", "Austin, TX 78701"};
    }));
}

// Ł and ź do not exist in Windows-1252, so this name would be damaged by any step that passed the
// text through that encoding.
TEST_F(ImportWindows, namesInOtherScriptsAreImportedWhole)
{
    // The literal is split before the d because a hex escape takes every hex digit that follows:
    // "\xB3d" would be read as one escape and not as the byte B3 and a letter.
    const QString csv = dir.write(QStringLiteral("pl.csv"), "\xC5\x81\xC3\xB3""d\xC5\xBA,Piotrkowska\r\n");
    TNoDBFform window(context);
    TImportForm form(context, window, csvSource(csv), {"x", "y"});
    ASSERT_TRUE(form.chooseTarget(ImportTarget::Append));
    form.sourceList()->setCurrentRow(0);
    form.addToLine(0);
    dialogs.answerWith({DialogAnswer::Ok});
    EXPECT_TRUE(form.BeginImportClick());
    EXPECT_EQ(entriesOf(book).last().fields[0], QStringLiteral("Łódź"));
    // A message is recorded as heading, slash and text. The notice is looked for among all of
    // them, since the report of the import is a message too.
    EXPECT_TRUE(dialogs.messages().contains(unicodeBookNoticeHeading() + u'/' + unicodeBookNotice()));

    // The viewer gets a path and no encoding, so it has to tell by itself that the file is UTF-8.
    TSourceViewForm viewer(csv, dialogs);
    EXPECT_TRUE(viewer.text().startsWith(QStringLiteral("Łódź")));
}

// The card passes through both steps without a separator, a column or a mapping being set.
TEST_F(ImportWindows, vCardsGoStraightToTheTargetWithTheirOwnFields)
{
    const QString cards = dir.write(QStringLiteral("friends.vcf"),
                                    "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Lee\r\nTEL:555-0103\r\nEND:VCARD\r\n");
    TGetImportFieldsForm format(dialogs);
    format.setFile(cards);
    // One Next accepts the form from its first page, where a delimited or fixed-width file first
    // goes to page 2 or 3.
    format.NextClick();
    EXPECT_EQ(format.result(), QDialog::Accepted) << "no separator or columns to set";
    TNoDBFform window(context);
    TImportForm form(context, window, csvSource(cards), format.sourceFields());
    ASSERT_TRUE(form.chooseTarget(ImportTarget::Append));
    dialogs.answerWith({DialogAnswer::Ok});
    // No list was filled, yet the import does not stop with "Select fields" as it does for a comma
    // file. The phone number reaches fields[5] through the card's own TEL.
    ASSERT_TRUE(form.BeginImportClick());
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("Records appended/1 records appended to: ") + book);
    EXPECT_EQ(entriesOf(book).last().fields[5], QStringLiteral("555-0103"));
}

// askNewBookName returns only when its dialog closes, so the steps for the open dialog are handed
// to whenModal before each call.
TEST_F(ImportWindows, theNewBookNameTakesEightLettersAndDigitsAndAsksBeforeOverwriting)
{
    whenModal<GradientDialog>([](GradientDialog *dialog) {
        auto *field = dialog->findChild<QLineEdit *>();
        // The hyphen and the underscore are dropped, which leaves "myclub2024x". In capitals and
        // cut after eight characters that is MYCLUB20.
        QTest::keyClicks(field, QStringLiteral("my-club_2024x"));
        EXPECT_EQ(field->text(), QStringLiteral("MYCLUB20")) << "letters in capitals, eight at most";
        dialog->findChild<QPushButton *>()->click();
    });
    EXPECT_EQ(askNewBookName(context, nullptr), QStringLiteral("MYCLUB20"));

    // The name of an existing book: asked, and Cancel keeps the dialog open.
    dialogs.answerWith({DialogAnswer::Cancel, DialogAnswer::Yes});
    whenModal<GradientDialog>([this](GradientDialog *dialog) {
        auto *field = dialog->findChild<QLineEdit *>();
        QTest::keyClicks(field, QStringLiteral("club"));
        dialog->findChild<QPushButton *>()->click();
        EXPECT_TRUE(dialog->isVisible());
        // "club" becomes CLUB in the field, which is the name of the fixture's book, so the
        // question carries that book's full path.
        EXPECT_EQ(dialogs.requests.last().text, QStringLiteral("Overwrite existing ") + book + u'?');
        dialog->findChild<QPushButton *>()->click();
    });
    EXPECT_EQ(askNewBookName(context, nullptr), QStringLiteral("CLUB"));

    // No name: "Enter a name", and Yes gives up.
    dialogs.answerWith({DialogAnswer::Yes});
    whenModal<GradientDialog>([](GradientDialog *dialog) { dialog->findChild<QPushButton *>()->click(); });
    // Giving up returns an empty name, which is how the caller tells it from a chosen one.
    EXPECT_TRUE(askNewBookName(context, nullptr).isEmpty());
    EXPECT_EQ(dialogs.requests.last().heading, QStringLiteral("Enter a name"));
}

// dropFrom acts by where the fields come from and where they land: from the source to a line
// copies, from line to line moves, and from a line to the source removes.
TEST_F(ImportWindows, droppedFieldsAreCopiedFromTheSourceAndMovedBetweenLines)
{
    TNoDBFform window(context);
    const QString csv = dir.write(QStringLiteral("p.csv"), "a,b,c\r\n");
    TImportForm form(context, window, csvSource(csv), {"First", "Last", "Street"});
    SourceFieldList *source = form.sourceList();
    source->item(0)->setSelected(true);
    source->item(1)->setSelected(true);
    form.lineList(0)->dropFrom(source, 0);
    EXPECT_EQ(form.lineList(0)->names(), (QStringList{"First", "Last"})) << "in source order";
    EXPECT_EQ(source->count(), 3) << "the source keeps its fields";

    // Row 1 is "Last", so that field alone moves and "First" stays behind.
    form.lineList(0)->setCurrentRow(1);
    form.lineList(1)->dropFrom(form.lineList(0), 0);
    EXPECT_EQ(form.lineList(0)->names(), QStringList{"First"});
    EXPECT_EQ(form.lineList(1)->names(), QStringList{"Last"}) << "moved from line 1 to line 2";

    form.lineList(1)->setCurrentRow(0);
    source->dropFrom(form.lineList(1));
    EXPECT_TRUE(form.lineList(1)->names().isEmpty()) << "dropped back on the source: gone";
    EXPECT_EQ(form.sampleText(), QStringLiteral("First"));

    // The keyboard: Delete removes the selected field.
    form.lineList(0)->setCurrentRow(0);
    QTest::keyClick(form.lineList(0), Qt::Key_Delete);
    EXPECT_EQ(form.lineList(0)->count(), 0);
}

// The detected format and encoding, the header and the sample record all pass from the first form
// to the second, as they do when a user goes through both steps.
TEST_F(ImportWindows, aContactExportIsPreviewedRecordByRecordAndMappedByItsHeader)
{
    QFile fixture(QStringLiteral(ENVELOPIA_TEST_SOURCE_DIR "exchange/fixtures/webmail-contacts.csv"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QString csv = dir.write(QStringLiteral("contacts.csv"), fixture.readAll());
    TGetImportFieldsForm format(dialogs);
    format.show();
    format.setFile(csv);
    EXPECT_EQ(format.format().lineEnd, LineEnd::CrLf) << "the line feeds inside quotes are the fields' own";
    EXPECT_EQ(format.preview().size(), 4) << "a header and three contacts, however many lines they take";
    format.NextClick();
    ASSERT_EQ(format.page(), 2);
    ASSERT_EQ(format.grid()->rowCount(), 4);
    // The column is found by its name, so the fixture may gain or reorder columns. An empty
    // preview or a missing name gives -1, and the assertion below then stops the test before the
    // grid is asked for a cell that does not exist.
    const int street = int(format.preview().isEmpty() ? -1 : parseLine(format.format(), format.preview()[0])
                                                                 .indexOf(QStringLiteral("Address 1 - Street")));
    ASSERT_GE(street, 0);
    EXPECT_EQ(format.grid()->item(1, street)->text(), QStringLiteral("Hauptstraße 5\nWohnung 3"));
    keepScreenshot(format.grab().toImage(), "import-contacts-grid.png");
    format.NextClick();
    ASSERT_EQ(format.result(), QDialog::Accepted);

    ImportSource source = csvSource(csv);
    // csvSource detects nothing, so what the first form found is copied in; otherwise the second
    // form would read the file by the defaults.
    source.format = format.format();
    source.encoding = format.encoding();
    TNoDBFform window(context);
    TImportForm form(context, window, source, format.sourceFields(), nullptr);
    form.show();
    ASSERT_TRUE(form.recognised());
    EXPECT_EQ(form.lineList(0)->names(), QStringList{"Name"});
    EXPECT_EQ(form.lineList(3)->names(),
              (QStringList{"Address 1 - City", "Address 1 - Region", "Address 1 - Postal Code"}));
    EXPECT_TRUE(form.skipsHeader());
    EXPECT_TRUE(form.mapping().compose) << "the lists as filled: the export's own composition";
    // The first contact under the field names: which field holds what.
    EXPECT_TRUE(format.sampleRecord().contains(QStringLiteral("Hauptstraße 5\nWohnung 3")));
    // The sample record has to be set before the text and the tooltips below can show the
    // contact's values.
    form.setSampleRecord(format.sampleRecord());
    const QStringList sample = form.sampleRecordText().split(u'\n');
    EXPECT_EQ(sample.value(0), QStringLiteral("Eva Braun"));
    EXPECT_EQ(sample, (QStringList{"Eva Braun", "Hauptstraße 5", "Wohnung 3", "10115 Berlin", "GERMANY"}))
        << "the record as the entry it becomes, in its country's order";
    const QList<QListWidgetItem *> city = form.sourceList()->findItems(QStringLiteral("Address 1 - City"), Qt::MatchExactly);
    ASSERT_EQ(city.size(), 1);
    EXPECT_EQ(city[0]->toolTip(), QStringLiteral("Berlin"));
    keepScreenshot(form.grab().toImage(), "import-contacts-mapping.png");
    dialogs.answerWith({DialogAnswer::No});
    ASSERT_TRUE(form.chooseTarget(ImportTarget::NewBook));
    ASSERT_TRUE(form.BeginImportClick(QStringLiteral("CONTACTS")));
    const QString created = folders.dataFile(QStringLiteral("CONTACTS.ADD"));
    // The preview held four records; without the header three remain to be saved.
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("Records saved/3 records Saved to: ") + created);
    const QList<AddressRecord> entries = entriesOf(created);
    ASSERT_EQ(entries.size(), 3);
    // Only the first five fields are compared, which are the address lines.
    EXPECT_EQ(QStringList(entries[0].fields.begin(), entries[0].fields.begin() + 5),
              (QStringList{"Eva Braun", "Hauptstraße 5", "Wohnung 3", "10115 Berlin", "GERMANY"}));

    // A list changed by the user: the import follows the lists as they are.
    TImportForm changed(context, window, source, format.sourceFields(), nullptr);
    // The new form recognises the same header, so composing starts out on. Clearing one list is
    // enough to turn it off, because the composed address would no longer match what the lists
    // show.
    changed.lineList(4)->clear();
    EXPECT_FALSE(changed.mapping().compose);
    EXPECT_TRUE(changed.mapping().lines[4].isEmpty());
}
