// The catalogue of label sheets by product code: the shipped sheets, the
// distribution's label templates, the user's own, searching, choosing one in
// the sheet definition window, and printing with one from the command line.
#include "labels/LabelData.h"
#include "labels/LabelPrinter.h"
#include "labels/SheetCatalogue.h"
#include "common/FileError.h"
#include "labels/LabelSizeQuery.h"
#include "labels/SheetCatalogueText.h"
#include "labels/SheetTemplates.h"
#include "support/SheetFixtures.h"
#include "labels/ui/LabelCustomizeForm.h"
#include "labels/ui/LabelTypeButtons.h"
#include "labels/ui/SheetChooserForm.h"
#include "addressbook/AddressBookFile.h"
#include "support/AddressFixtures.h"
#include "support/FileBytes.h"
#include "support/MainWindowFixture.h"
#include "support/PdfProbe.h"
#include "support/ProgramRun.h"
#include "support/Screenshots.h"
#include "support/TempFolder.h"
#include "support/WhenModal.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QSet>
#include <QtTest/QTest>
#include <QLabel>
#include <QMap>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace envelopia;
using namespace envelopia::test;

namespace {

// The directory macro has to be a string literal, because it is joined to the slash at compile
// time inside QStringLiteral.
QByteArray programFile(const char *name)
{
    return fileBytes(QStringLiteral(ENVELOPIA_PROGRAM_DIR "/") + QLatin1String(name));
}

} // namespace

// Reads the real shipped file, so a bad line added to it fails here with the reader's own problem
// text.
TEST(SheetCatalogue, theShippedSheetsAllFitTheirPaper)
{
    const SheetTextReading shipped = readSheetText(programFile(kShippedSheetsFile), QStringLiteral("SHEETS.TXT"));
    EXPECT_EQ(shipped.skipped, 0) << qPrintable(shipped.problems.join(u'\n'));
    // A lower bound and not an exact count, so sheets can be added without editing the test.
    EXPECT_GE(shipped.entries.size(), 150);
    QSet<QString> names;
    QSet<QString> papers;
    for (const SheetEntry &e : shipped.entries) {
        EXPECT_EQ(sheetEntryProblem(e), QString());
        EXPECT_GE(e.labels(), 1);
        // 80 is also the limit of the template reader, which skips bigger sheets as "over 80
        // labels".
        EXPECT_LE(e.labels(), 80) << qPrintable(e.name());
        // Names are compared in upper case, so two entries that differ only in letter case count
        // as a repeat.
        EXPECT_FALSE(names.contains(e.name().toUpper())) << "listed once: " << qPrintable(e.name());
        names.insert(e.name().toUpper());
        papers.insert(e.paper);
    }
    // Comparing whole sets asks for both papers to be present and for no third one.
    EXPECT_EQ(papers, (QSet<QString>{"Letter", "A4"}));

    // The file reads back to what the generator wrote, lengths exact.
    const auto find = [&](const char *name) {
        return *std::find_if(shipped.entries.begin(), shipped.entries.end(),
                             [&](const SheetEntry &e) { return e.name() == QLatin1String(name); });
    };
    const SheetEntry letter = find("Avery 5160");
    EXPECT_DOUBLE_EQ(letter.labelWidth, 2.625);
    EXPECT_DOUBLE_EQ(letter.left, 0.1875);
    // Columns and rows are packed into one number to check both at once: 3 columns and 10 rows
    // give 310.
    EXPECT_EQ(letter.columns * 100 + letter.rows, 310);
    const SheetEntry a4 = find("Avery L7163");
    // Lengths are held in inches, so a metric sheet is multiplied back by 25.4 and compared with a
    // tiny tolerance, while the inch sizes above can be compared as equal doubles.
    EXPECT_NEAR(a4.labelWidth * 25.4, 99.1, 1e-9);
    EXPECT_NEAR(a4.top * 25.4, 15.15, 1e-9);
}

// Every shipped sheet is what its description says: the label count and
// the label size, and the two sheets once shipped wrong are as their maker
// sells them.
TEST(SheetCatalogue, theShippedSheetsAreWhatTheirDescriptionsSay)
{
    const SheetTextReading shipped = readSheetText(programFile(kShippedSheetsFile), QStringLiteral("SHEETS.TXT"));
    // The first capture is the size and the second the count. From a text like 1" x 2-5/8", 30 per
    // sheet it takes the size up to the comma, then 30. Digits, points, slashes, spaces and
    // hyphens are allowed in each length, so mixed fractions match too.
    static const QRegularExpression described(QStringLiteral(R"(([\d./ -]+"? x [\d./ -]+"?(?: mm)?), (\d+) per sheet)"));
    for (const SheetEntry &e : shipped.entries) {
        const QRegularExpressionMatch m = described.match(e.description);
        if (!m.hasMatch())
            continue; // a full-sheet label names no count
        // The description goes through the same parser as a size typed into the search, so every
        // size matched here is also one that a user could type.
        const auto size = parseLabelSize(m.captured(1));
        // An ASSERT, because the next line dereferences the optional and must not run without a
        // value.
        ASSERT_TRUE(size) << qPrintable(e.name() + u' ' + m.captured(1));
        EXPECT_TRUE(labelSizeMatches(e, *size)) << qPrintable(e.name() + u' ' + e.description);
        EXPECT_EQ(e.labels(), m.captured(2).toInt()) << qPrintable(e.name());
    }
    const auto find = [&](const char *name) {
        const auto it = std::find_if(shipped.entries.begin(), shipped.entries.end(),
                                     [&](const SheetEntry &e) { return e.name() == QLatin1String(name); });
        // A missing sheet gives a default entry, so the geometry checks below fail with numbers
        // instead of reading past the list.
        return it == shipped.entries.end() ? SheetEntry{} : *it;
    };
    const SheetEntry z3659 = find("Avery Zweckform 3659");
    // 2 columns of 6 rows, the 12 labels that the command line test later counts on a printed
    // page.
    EXPECT_EQ(z3659.columns * 100 + z3659.rows, 206);
    EXPECT_NEAR(z3659.left * 25.4, 8, 1e-9);
    EXPECT_NEAR(z3659.top * 25.4, 21.2, 1e-9);
    EXPECT_NEAR(z3659.labelHeight * 25.4, 42.3, 1e-9);
    const SheetEntry clear = find("Avery 5663");
    EXPECT_DOUBLE_EQ(clear.labelWidth, 4.25);
    EXPECT_DOUBLE_EQ(clear.left, 0);
    // The pitch equals the label width and the left margin is 0, so the two columns touch and span
    // 2 x 4.25 = 8.5 inches, the full width of Letter paper.
    EXPECT_DOUBLE_EQ(clear.pitchX, 4.25);
    EXPECT_EQ(clear.columns * 100 + clear.rows, 205);
}

// A size finds the sheets of that size first, typed as people type it.
TEST(SheetCatalogue, aLabelSizeFindsItsSheetsInEitherOrientationFirst)
{
    SheetSources sources;
    // With just the shipped file named, the user's own sheets cannot change which entry comes
    // first.
    sources.shippedFile = QStringLiteral(ENVELOPIA_PROGRAM_DIR "/SHEETS.TXT");
    const SheetCatalogue catalogue = SheetCatalogue::load(sources);
    struct Case {
        const char *text;
        const char *first;
    };
    // The cases cover missing spaces, swapped sides, inch marks, mixed fractions with a hyphen or
    // a space, decimal commas and an attached unit. Without a unit, 2x4 has to be understood as
    // inches and 63.5x38.1 as millimetres.
    const Case cases[] = {{"2x4", "Avery 5163"},          {"2 x 4", "Avery 5163"},         {"4 x 2 in", "Avery 5163"},
                          {"1\" x 2-5/8\"", "Avery 5160"}, {"2 5/8 x 1", "Avery 5160"},      {"63.5x38.1", "Avery L7160"},
                          {"63.5 x 38.1 mm", "Avery L7160"}, {"38,1 x 63,5mm", "Avery L7160"}};
    for (const Case &c : cases) {
        const QList<SheetEntry> found = catalogue.search(QString::fromUtf8(c.text));
        ASSERT_FALSE(found.isEmpty()) << c.text;
        EXPECT_EQ(found.first().name(), QLatin1String(c.first)) << c.text;
        const auto size = parseLabelSize(QString::fromUtf8(c.text));
        ASSERT_TRUE(size) << c.text;
        // Every sheet of the size comes before any other.
        const auto firstOther = std::find_if(found.begin(), found.end(),
                                             [&](const SheetEntry &e) { return !labelSizeMatches(e, *size); });
        // Finds the first sheet of another size and requires that no matching one follows it,
        // which makes the matches one block at the front. If every sheet found matches, the
        // remaining range is empty and the check holds.
        EXPECT_TRUE(std::all_of(firstOther, found.end(), [&](const SheetEntry &e) { return !labelSizeMatches(e, *size); }))
            << c.text;
    }
    // A written unit is binding: the same numbers that found sheets as inches find nothing in
    // millimetres, and the search does not fall back to inches.
    EXPECT_TRUE(catalogue.search(QStringLiteral("2x4 mm")).isEmpty()) << "no label is 2 by 4 millimetres";
    // One number, a lone x, a missing second side and a plain word are no sizes, which leaves such
    // texts to be searched as codes or words.
    for (const char *words : {"5160", "x", "2x", "shipping"})
        EXPECT_FALSE(parseLabelSize(QString::fromLatin1(words))) << words;
}

// The distribution's templates call a maker by another of its names: the
// sheet is there once, so its code names one sheet.
TEST(SheetCatalogue, aMakersBrandNamesAreOneBrand)
{
    SheetCatalogue catalogue;
    SheetEntry shipped = sheet("Avery Zweckform", "3474", "A4");
    shipped.description = QStringLiteral("shipped");
    SheetEntry fromTemplates = sheet("Zweckform", "3474", "A4");
    fromTemplates.description = QStringLiteral("from the templates");
    // The order of the add calls matters: the sheet added first stays, and a later one with the
    // same code and brand family is dropped. The descriptions tell which of the two survived.
    catalogue.add({shipped});
    // The last two sheets arrive in one call, so repeats have to be found within a single list as
    // well as against what the catalogue already holds.
    catalogue.add({fromTemplates, sheet("Avery Dennison", "5160"), sheet("Avery", "5160")});
    ASSERT_EQ(catalogue.named(QStringLiteral("3474")).size(), 1);
    EXPECT_EQ(catalogue.named(QStringLiteral("3474")).first().description, QStringLiteral("shipped"));
    // The dropped entry's brand name still leads to the sheet that was kept.
    EXPECT_EQ(catalogue.named(QStringLiteral("Zweckform 3474")).value(0).description, QStringLiteral("shipped"));
    EXPECT_EQ(catalogue.named(QStringLiteral("5160")).size(), 1);
    // Outer spaces and letter case play no part in a brand's family.
    EXPECT_EQ(brandFamily(QStringLiteral("  ZWECKFORM ")), brandFamily(QStringLiteral("Avery Zweckform")));
    // A shared word is not enough to join two names: these stay separate families although one
    // brand's full name contains both words.
    EXPECT_NE(brandFamily(QStringLiteral("Zweckform")), brandFamily(QStringLiteral("Avery")));
}

TEST(SheetCatalogue, labelTemplatesOfTheDistributionAreReadLeniently)
{
    // Each case gives a whole file, the names expected in order, the number of templates passed
    // over, and whether the file itself is reported as damaged.
    struct Case {
        const char *what;
        QByteArray xml;
        QStringList names; // the entries read
        int skipped;
        bool problem;
    };
    const QByteArray head = "<?xml version=\"1.0\"?>\n<Glabels-templates>\n";
    const QByteArray tail = "</Glabels-templates>\n";
    // A complete, valid template reused by several cases. It must end in exactly the closing tag
    // and one line end, since the alias case cuts off its last 12 characters to put an Alias
    // inside the element.
    const QByteArray inches =
        "<Template brand=\"Avery\" part=\"5160\" size=\"US-Letter\" _description=\"Address Labels\">"
        "<Meta category=\"label\"/><Label-rectangle id=\"0\" width=\"2.625in\" height=\"1in\" round=\"0.0625in\">"
        "<Markup-margin size=\"0.0625in\"/><Layout nx=\"3\" ny=\"10\" x0=\"0.1875in\" y0=\"0.5in\" dx=\"2.75in\" "
        "dy=\"1in\"/></Label-rectangle></Template>\n";
    // Checks after the loop pick cases by position (1, 3, 5 and 7), so a new case belongs at the
    // end or those numbers must follow. A template that cannot be used counts as skipped and
    // reading goes on; broken XML sets the problem but keeps the templates read before it. An
    // equivalent that names an unknown part is skipped, while a chain is followed even when
    // written before its target.
    const Case cases[] = {
        {"inches", head + inches + tail, {"Avery 5160"}, 0, false},
        {"millimetres, centimetres and points",
         head + "<Template brand=\"Avery\" part=\"L7163\" size=\"A4\" description=\"Address\">"
                "<Label-rectangle width=\"99.1mm\" height=\"3.81cm\"><Layout nx=\"2\" ny=\"7\" x0=\"13.181pt\" "
                "y0=\"15.15mm\" dx=\"101.6mm\" dy=\"38.1mm\"/></Label-rectangle></Template>\n" + tail,
         {"Avery L7163"}, 0, false},
        {"an alias and an equivalent",
         head + inches.chopped(12) + "<Alias brand=\"Avery\" part=\"8160\"/></Template>\n"
             + "<Template brand=\"Avery\" part=\"5960\" equiv=\"5160\"/>\n" + tail,
         {"Avery 5160", "Avery 8160", "Avery 5960"}, 0, false},
        {"a round label",
         head + "<Template brand=\"Avery\" part=\"5294\" size=\"US-Letter\"><Label-round radius=\"1.25in\">"
                "<Layout nx=\"3\" ny=\"4\" x0=\"0.5in\" y0=\"0.5in\" dx=\"2.5in\" dy=\"2.5in\"/></Label-round></Template>\n"
             + inches + tail,
         {"Avery 5160"}, 1, false},
        {"two layouts",
         head + "<Template brand=\"X\" part=\"1\" size=\"A4\"><Label-rectangle width=\"50mm\" height=\"20mm\">"
                "<Layout nx=\"2\" ny=\"2\" x0=\"10mm\" y0=\"10mm\" dx=\"60mm\" dy=\"30mm\"/><Layout nx=\"1\" ny=\"1\" "
                "x0=\"10mm\" y0=\"100mm\" dx=\"0\" dy=\"0\"/></Label-rectangle></Template>\n" + tail,
         {}, 1, false},
        {"more than 80 labels and another paper",
         head + "<Template brand=\"X\" part=\"2\" size=\"A4\"><Label-rectangle width=\"20mm\" height=\"10mm\">"
                "<Layout nx=\"9\" ny=\"10\" x0=\"5mm\" y0=\"5mm\" dx=\"22mm\" dy=\"12mm\"/></Label-rectangle></Template>\n"
                "<Template brand=\"X\" part=\"3\" size=\"A5\"><Label-rectangle width=\"20mm\" height=\"10mm\">"
                "<Layout nx=\"2\" ny=\"2\" x0=\"5mm\" y0=\"5mm\" dx=\"22mm\" dy=\"12mm\"/></Label-rectangle></Template>\n"
             + tail,
         {}, 2, false},
        {"a file damaged after its first template", head + inches + "<Template brand=\"Avery\" part=\"5161\" <<<", {"Avery 5160"}, 0,
         true},
        {"labels overlapping by a rounding error, and by more",
         head + "<Template brand=\"X\" part=\"4\" size=\"A4\"><Label-rectangle width=\"63.5mm\" height=\"38.1mm\">"
                "<Layout nx=\"3\" ny=\"7\" x0=\"7.2mm\" y0=\"15.1mm\" dx=\"63.3mm\" dy=\"38.1mm\"/></Label-rectangle>"
                "</Template>\n<Template brand=\"X\" part=\"5\" size=\"A4\"><Label-rectangle width=\"63.5mm\" "
                "height=\"38.1mm\"><Layout nx=\"3\" ny=\"7\" x0=\"7.2mm\" y0=\"15.1mm\" dx=\"60mm\" dy=\"38.1mm\"/>"
                "</Label-rectangle></Template>\n" + tail,
         {"X 4"}, 1, false},
        {"a chain of equivalents, written before what they name",
         head + "<Template brand=\"Avery\" part=\"8860\" equiv=\"5960\"/>\n"
                "<Template brand=\"Avery\" part=\"5960\" equiv=\"5160\"/>\n" + inches
             + "<Template brand=\"Avery\" part=\"9999\" equiv=\"1234\"/>\n" + tail,
         {"Avery 5160", "Avery 5960", "Avery 8860"}, 1, false},
        {"an empty number attribute is 0",
         head + "<Template brand=\"X\" part=\"6\" size=\"US-Letter\"><Label-rectangle width=\"8.5in\" height=\"11in\">"
                "<Layout nx=\"1\" ny=\"1\" x0=\"\" y0=\"0in\"/></Label-rectangle></Template>\n" + tail,
         {"X 6"}, 0, false},
        {"no XML at all", "\x89PNG\r\n\x1a\n", {}, 0, true},
    };
    for (const Case &c : cases) {
        const SheetTemplateReading reading = readSheetTemplates(c.xml, QStringLiteral("avery.xml"));
        QStringList names;
        for (const SheetEntry &e : reading.entries)
            names << e.name();
        // The order counts too: in the chain case the sheet with the geometry comes first, then
        // 5960, then 8860, although the file lists them the other way round.
        EXPECT_EQ(names, c.names) << c.what;
        EXPECT_EQ(reading.skipped, c.skipped) << c.what;
        EXPECT_EQ(!reading.problem.isEmpty(), c.problem) << c.what << ": " << qPrintable(reading.problem);
    }
    // The pitch is taken as written; the labels then touch.
    const SheetEntry touching = readSheetTemplates(cases[7].xml, QStringLiteral("x.xml")).entries.value(0);
    EXPECT_NEAR(touching.pitchX * 25.4, 63.3, 1e-9);
    // The label was written 63.5 mm wide on a pitch of 63.3 mm. An overlap of 0.2 mm is taken as
    // rounding and the label is narrowed to the pitch; the second template in that case overlaps
    // by 3.5 mm and is skipped.
    EXPECT_DOUBLE_EQ(touching.labelWidth, touching.pitchX);
    // Two complete documents joined together are not one well-formed file, so just the round label
    // from the first is checked here; the second one's reasons are counted from its own text
    // below.
    const QMap<QString, int> reasons = readSheetTemplates(cases[3].xml + cases[5].xml, QStringLiteral("x.xml")).skippedFor;
    EXPECT_EQ(reasons.value(QStringLiteral("not rectangular")), 1) << "the round label";
    const QMap<QString, int> others = readSheetTemplates(cases[5].xml, QStringLiteral("x.xml")).skippedFor;
    // 9 columns of 10 rows make 90 labels, above the limit of 80.
    EXPECT_EQ(others.value(QStringLiteral("over 80 labels")), 1);
    EXPECT_EQ(others.value(QStringLiteral("another paper")), 1);
    EXPECT_EQ(readSheetTemplates(cases[7].xml, QStringLiteral("x.xml")).skippedFor.value(QStringLiteral("overlapping labels")), 1);
    const SheetEntry a4 = readSheetTemplates(cases[1].xml, QStringLiteral("a.xml")).entries.value(0);
    EXPECT_NEAR(a4.labelHeight * 25.4, 38.1, 1e-9) << "3.81 cm";
    // 13.181 points are 13.181 / 72 x 25.4, about 4.65 mm; the wider tolerance allows for the
    // points having been rounded to three decimals.
    EXPECT_NEAR(a4.left * 25.4, 4.65, 0.001) << "13.181 points";
    EXPECT_EQ(a4.paper, QStringLiteral("A4"));
    // Each text means one inch, and a bare number is read as points, so "72" belongs here. An
    // unreadable text would turn into 0 and fail.
    for (const char *text : {"1in", "25.4mm", "2.54cm", "72pt", "6pc", "72", " 1 in"})
        EXPECT_NEAR(templateLengthInches(QString::fromLatin1(text)).value_or(0), 1.0, 1e-12) << text;
    EXPECT_FALSE(templateLengthInches(u"wide"));
    // An empty length is 0 and not an error, unlike the unreadable word above. The template with
    // an empty x0 attribute depends on this.
    EXPECT_EQ(templateLengthInches(u""), 0.0);
}

// The user's own file holds notes and lines this version cannot read (a
// later version's, a typo): adding a sheet keeps every one of them as it
// stands and replaces only the sheet of the same brand and code.
TEST(SheetCatalogue, addingASheetKeepsEveryLineTheProgramDidNotWrite)
{
    TempFolder dir;
    const QString path = dir.path(QStringLiteral("MYSHEETS.TXT"));
    SheetEntry old = sheet("Avery", "5160");
    old.description = QStringLiteral("old measurement");
    // The entry is the second line of the generated text, hence value(1); the first line is not a
    // sheet.
    const QByteArray oldLine = sheetText({old}).split('\n').value(1);
    // Each line tests something different: a note with a Windows line end, too few fields, the
    // entry to be replaced, an unknown unit, a blank line, and a last line with no line end.
    const QByteArray foreign = "# my labels, measured by hand\r\n"
                               "Acme\tX1\tthree fields short\r\n"
                               + oldLine + "\n"
                               "Acme\tX2\tDesc\tLetter\tfurlongs\t1\t1\t0\t2\t2\t0\t0\t1\t1\n"
                               "\n"
                               "Acme\tX3\tno line end at the end";
    dir.write(QStringLiteral("MYSHEETS.TXT"), foreign);
    // The three Acme lines count as skipped; the note and the blank line do not.
    ASSERT_EQ(readSheetText(foreign, path).skipped, 3);

    // The brand is in lower case here, so the old entry is replaced only if brands are compared
    // without regard to case.
    SheetEntry mine = sheet("avery", "5160");
    mine.description = QStringLiteral("new measurement");
    addUserSheet(path, mine);
    const QByteArray after = dir.read(QStringLiteral("MYSHEETS.TXT"));
    QByteArray expected = foreign;
    // The expected bytes are the original with the old entry and its line end cut out. Everything
    // else, the Windows line end included, has to stay byte for byte.
    expected.replace(oldLine + "\n", QByteArray());
    // The line end in front closes the last foreign line, which had none. Without it the new sheet
    // would run on from that line and neither could be read.
    expected += '\n' + sheetText({mine}).split('\n').value(1) + '\n';
    EXPECT_EQ(after, expected);
    const SheetTextReading reading = readSheetText(after, path);
    ASSERT_EQ(reading.entries.size(), 1);
    EXPECT_EQ(reading.entries.first().description, QStringLiteral("new measurement"));
    EXPECT_EQ(reading.skipped, 3);

    // A file that cannot be read is not replaced by one of the new sheet.
    const QString folder = dir.path(QStringLiteral("FOLDER.TXT"));
    // A folder at the file's path makes reading fail for any user, where file permissions might
    // not stop an administrator.
    QDir().mkpath(folder);
    EXPECT_THROW(addUserSheet(folder, mine), FileError);
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST(SheetCatalogue, searchingByCodeBrandDescriptionAndPaperAndTheUsersOwnFirst)
{
    TempFolder dir;
    SheetEntry mine = sheet("Avery", "5160");
    mine.description = QStringLiteral("my own measurement");
    // The file does not exist yet, so the first call has to create it and the second to add to it.
    addUserSheet(dir.path(QStringLiteral("MYSHEETS.TXT")), mine);
    addUserSheet(dir.path(QStringLiteral("MYSHEETS.TXT")), sheet("Staples", "5160"));
    SheetSources sources;
    sources.userFile = dir.path(QStringLiteral("MYSHEETS.TXT"));
    sources.shippedFile = QStringLiteral(ENVELOPIA_PROGRAM_DIR "/SHEETS.TXT");
    const SheetCatalogue catalogue = SheetCatalogue::load(sources);

    struct Find {
        const char *text;
        const char *first; // the first entry found
        int count;         // -1: at least one
    };
    // The cases try a code in either letter case, a brand word with a code, and a description word
    // with a paper. The words of one search may be found in different fields of an entry.
    for (const Find &f : {Find{"L7163", "Avery L7163", 1}, Find{"l7163", "Avery L7163", 1},
                          Find{"zweckform 3422", "Avery Zweckform 3422", 1}, Find{"shipping a4", nullptr, -1},
                          Find{"5160", "Avery 5160", -1}, Find{"no such sheet", nullptr, 0}}) {
        // value(0) is used on the result below, so an empty list gives a default entry and a
        // failed comparison.
        const QList<SheetEntry> found = catalogue.search(QString::fromLatin1(f.text));
        if (f.count >= 0) {
            EXPECT_EQ(found.size(), f.count) << f.text;
        } else {
            EXPECT_FALSE(found.isEmpty()) << f.text;
        }
        if (f.first) {
            EXPECT_EQ(found.value(0).name(), QLatin1String(f.first)) << f.text;
        }
    }
    for (const SheetEntry &e : catalogue.search(QStringLiteral("shipping a4")))
        EXPECT_EQ(e.paper, QStringLiteral("A4"));
    EXPECT_EQ(catalogue.named(QStringLiteral("Avery 5160")).value(0).description, QStringLiteral("my own measurement"))
        << "the user's own entry wins over the shipped one";
    // The user's entry takes the place of the shipped one of the same brand, so with the second
    // brand there are two and not three.
    EXPECT_EQ(catalogue.named(QStringLiteral("5160")).size(), 2) << "two brands sell a 5160";
    EXPECT_EQ(catalogue.named(QStringLiteral("L7163")).size(), 1);
    EXPECT_TRUE(catalogue.named(QStringLiteral("9999")).isEmpty());

    // A geometry becomes a label type's sheet: gaps from the pitch.
    TLabelSettings record;
    // A value unrelated to the sheet, set beforehand to show that applySheet leaves the rest of
    // the record as it was.
    record.ReturnName = QStringLiteral("kept");
    applySheet(catalogue.named(QStringLiteral("L7163")).value(0), record);
    EXPECT_EQ(record.Columns, 2);
    EXPECT_EQ(record.Rows, 7);
    // The gap is the pitch less the label size: 101.6 - 99.1 = 2.5 mm across, and 38.1 - 38.1 = 0
    // down.
    EXPECT_NEAR(record.GapX * 25.4, 2.5, 1e-4);
    EXPECT_NEAR(record.GapY, 0.0, 1e-6);
    EXPECT_EQ(record.ReturnName, QStringLiteral("kept"));
}

namespace {

// Gives the window tests a loaded LabelData over the fixture's folder. Forms work on this object,
// and tests load a second one from the same folder to see what was stored.
class SheetCatalogueWindow : public MainWindowFixture {
protected:
    // The base class is built first, so its folders and dialogs are ready when `labels` takes
    // them.
    SheetCatalogueWindow() : labels(folders.dataFolder, dialogs)
    {
        qputenv("ENVELOPIA_SHEET_TEMPLATES", ""); // the machine's own templates play no part
        labels.LoadLabelData(false);
    }
    // The environment belongs to the whole process, so the variable is removed again for the tests
    // that run afterwards.
    ~SheetCatalogueWindow() override { qunsetenv("ENVELOPIA_SHEET_TEMPLATES"); }
    LabelData labels;
};

} // namespace

TEST_F(SheetCatalogueWindow, aSheetChosenByItsCodeFillsTheFieldsAndIsSavedOnlyOnSave)
{
    // The form's two callbacks do nothing here, since no other window has to hear about changes.
    TLabelCustomizeForm form(context, labels, [] {}, [](int) {});
    form.show();
    form.typeButtons()->button(2)->click();
    // Switched before the sheet is chosen, so the fields checked below hold millimetres.
    form.setMillimetres(true);
    // A copy, not a reference; a reference would follow any change and the later comparison could
    // not fail.
    const TLabelSettings before = labels.type(2);
    whenModal<TSheetChooserForm>([](TSheetChooserForm *chooser) {
        QTest::keyClicks(chooser->searchField(), QStringLiteral("L7163"));
        EXPECT_EQ(chooser->results()->count(), 1);
        EXPECT_TRUE(chooser->sizeText().contains(QStringLiteral("99.1 x 38.1 mm"))) << qPrintable(chooser->sizeText());
        keepScreenshot(chooser->grab().toImage(), "sheet-chooser.png");
        QTest::keyClick(chooser->searchField(), Qt::Key_Return); // Enter chooses the sheet found
    });
    form.FromCatalogueClick();
    EXPECT_EQ(form.entry(QStringLiteral("edColumns"))->text(), QStringLiteral("2"));
    EXPECT_EQ(form.entry(QStringLiteral("edRows"))->text(), QStringLiteral("7"));
    EXPECT_EQ(form.entry(QStringLiteral("edWidth"))->text(), QStringLiteral("99.10"));
    EXPECT_EQ(form.entry(QStringLiteral("edTop"))->text(), QStringLiteral("15.15"));
    // 101.6 - 99.1, shown like the other lengths with two decimals.
    EXPECT_EQ(form.entry(QStringLiteral("edGapX"))->text(), QStringLiteral("2.50"));
    EXPECT_EQ(labels.type(2), before) << "nothing is stored before Save";

    // Cancel leaves the fields alone.
    form.entry(QStringLiteral("edRows"))->setText(QStringLiteral("5"));
    whenModal<TSheetChooserForm>([](TSheetChooserForm *chooser) { chooser->reject(); });
    form.FromCatalogueClick();
    EXPECT_EQ(form.entry(QStringLiteral("edRows"))->text(), QStringLiteral("5"));

    // The fields as they stand go into the user's own sheets under a name.
    dialogs.textAnswers = {QStringLiteral("Club badges")};
    form.AddToCatalogueClick();
    const SheetTextReading mine =
        readSheetText(dir.read(QStringLiteral("Envelopia/") + QLatin1String(kUserSheetsFile)), QStringLiteral("mine"));
    ASSERT_EQ(mine.entries.size(), 1) << qPrintable(mine.problems.join(u'\n'));
    EXPECT_EQ(mine.entries[0].name(), QStringLiteral("Mine Club badges"));
    EXPECT_EQ(mine.entries[0].rows, 5);
    // The pitch is rebuilt from the fields as 99.10 + 2.50 = 101.6 mm. The tolerance is wider here
    // because the fields carry two decimals.
    EXPECT_NEAR(mine.entries[0].pitchX * 25.4, 101.6, 0.01);
}

// In USA mode an A4 sheet from the catalogue is taken with its paper: the
// window checks it against A4 and says so, Save keeps it, the record's
// bytes keep their layout and the paper is stored beside them.
TEST_F(SheetCatalogueWindow, aSheetOfTheOtherPaperIsKeptWithItsPaper)
{
    TLabelCustomizeForm form(context, labels, [] {}, [](int) {});
    form.show();
    form.typeButtons()->button(1)->click();
    // Looks the label up on each call, so it gives the text shown at that moment, before and after
    // the choice.
    const auto paperShown = [&form] { return form.findChild<QLabel *>(QStringLiteral("lblPaper"))->text(); };
    EXPECT_EQ(paperShown(), QStringLiteral("Letter"));
    whenModal<TSheetChooserForm>([](TSheetChooserForm *chooser) {
        QTest::keyClicks(chooser->searchField(), QStringLiteral("L7163"));
        QTest::keyClick(chooser->searchField(), Qt::Key_Return);
    });
    form.FromCatalogueClick();
    EXPECT_EQ(paperShown(), QStringLiteral("A4"));
    dialogs.answerWith({DialogAnswer::Cancel}); // no text adjustment now
    form.SaveClick();
    EXPECT_FALSE(dialogs.messages().join(u'\n').contains(QStringLiteral("Too big"))) << qPrintable(dialogs.messages().join(u'\n'));
    // 2 columns and 7 rows, packed as columns x 100 + rows.
    EXPECT_EQ(labels.type(1).Columns * 100 + labels.type(1).Rows, 207);
    // The paper is stored as a number: 9 for the A4 sheet just saved and 1 for a type still on
    // Letter.
    EXPECT_EQ(labels.paperOf(1), 9);
    EXPECT_EQ(labels.paperOf(2), 1) << "the other types keep the mode's paper";
    // The size of eight whole records shows that the paper was not written into this file; it has
    // one of its own, named by papersFilePath().
    EXPECT_EQ(QFileInfo(labels.dataFilePath()).size(), 8 * TLabelSettings::ByteSize) << "the records keep their layout";

    // A second object has to find the paper on disk, since the first would still have it in
    // memory.
    LabelData again(folders.dataFolder, dialogs);
    again.LoadLabelData(false);
    EXPECT_EQ(again.paperOf(1), 9) << "read back from " << qPrintable(again.papersFilePath());

    // A Letter sheet that does not fit A4's height is refused on A4 alone.
    form.typeButtons()->button(1)->click();
    // 8 rows of 38.1 mm need 304.8 mm, more than the 297 mm of A4 even before the top margin is
    // added.
    form.entry(QStringLiteral("edRows"))->setText(QStringLiteral("8"));
    form.SaveClick();
    EXPECT_TRUE(dialogs.messages().last().contains(QStringLiteral("an A4 sheet"))) << qPrintable(dialogs.messages().last());
}

TEST(SheetCatalogueCommands, printsOnACatalogueSheetForTheRunAndListsTheCatalogue)
{
    TempFolder home;
    QDir().mkpath(home.path(QStringLiteral("Documents/Envelopia")));
    const QString book = home.path(QStringLiteral("CLUB.ADD"));
    QList<AddressRecord> entries;
    for (int i = 1; i <= 14; ++i)
        entries << entry({qPrintable(QStringLiteral("Member%1").arg(i, 2, 10, QChar(u'0'))), "1 Main St"});
    writeAddressFile(book, entries, AddressCaptions::defaults().list());
    QProcessEnvironment env = childProgramEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    env.insert(QStringLiteral("ENVELOPIA_SHEET_TEMPLATES"), QString());

    // L7163 in a USA-mode configuration: A4 paper and the sheet's geometry
    // for this run; 14 addresses fill its 2 x 7 labels.
    const QString pdf = home.path(QStringLiteral("l7163.pdf"));
    const ProgramRun run = runProgram({"--print-labels", "--sheet", "Avery L7163", "--book", book, "--pdf", pdf}, env);
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
    EXPECT_TRUE(pdfPageSize(pdf).contains(QStringLiteral("595"))) << qPrintable(pdfPageSize(pdf));
    QList<PdfWord> words = pdfWords(pdf);
    const auto at = [&](const char *text) {
        const auto w = std::find_if(words.begin(), words.end(), [&](const PdfWord &p) { return p.text == QLatin1String(text); });
        return w == words.end() ? QPointF(-1, -1) : w->box.topLeft() / 72.0;
    };
    // Where the type's address sits inside its label, the first label's
    // corner and the last one's from the sheet's geometry.
    ScriptedDialogs quiet;
    LabelData data(home.path(QStringLiteral("Documents/Envelopia/")), quiet);
    data.LoadLabelData(false);
    const TLabelSettings type1 = data.type(1);
    const double mm = 1 / 25.4;
    const QPointF first = at("Member01");
    const QPointF last = at("Member14");
    ASSERT_GE(first.x(), 0) << "the first address is on the page";
    ASSERT_GE(last.x(), 0) << "the last address is on the page";
    EXPECT_NEAR(last.x() - first.x(), 101.6 * mm, 0.01);
    EXPECT_NEAR(last.y() - first.y(), 6 * 38.1 * mm, 0.01);
    EXPECT_NEAR(first.x() - 4.65 * mm, type1.AddressLeft, 0.05) << "inside the first label";

    EXPECT_EQ(type1.Columns, 3) << "the stored type keeps its own sheet";

    const ProgramRun inspect = runProgram({"--list-sheets", "L7163"}, env);
    EXPECT_EQ(inspect.exitCode, 0);
    EXPECT_TRUE(QString::fromUtf8(inspect.out).startsWith(QStringLiteral("Avery\tL7163\tA4\t2 x 7\t99.1 x 38.1 mm")))
        << inspect.out.constData();
    EXPECT_EQ(runProgram({"--list-sheets", "no such sheet"}, env).exitCode, 1);

    // Unknown and ambiguous names exit 2, the ambiguous ones listed.
    const ProgramRun unknown = runProgram({"--print-labels", "--sheet", "9999", "--book", book, "--pdf", pdf}, env);
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("no sheet in the catalogue is called 9999"))) << qPrintable(unknown.err);
    addUserSheet(home.path(QStringLiteral("Documents/Envelopia/MYSHEETS.TXT")), sheet("Staples", "5160"));
    const ProgramRun ambiguous = runProgram({"--print-labels", "--sheet", "5160", "--book", book, "--pdf", pdf}, env);
    EXPECT_EQ(ambiguous.exitCode, 2);
    EXPECT_TRUE(ambiguous.err.contains(QStringLiteral("Staples\t5160"))) << qPrintable(ambiguous.err);
    EXPECT_TRUE(ambiguous.err.contains(QStringLiteral("Avery\t5160"))) << qPrintable(ambiguous.err);
    EXPECT_EQ(runProgram({"--print-labels", "--sheet", "Avery 5160", "--book", book, "--pdf", pdf}, env).exitCode, 0);

    // The user's catalogue unreadable (a pipe, a link loop in its place):
    // its name and the reason come with the sheet that was not found.
    const QString mine = home.path(QStringLiteral("Documents/Envelopia/MYSHEETS.TXT"));
    const std::pair<std::function<void()>, const char *> unreadable[] = {
        {[&] { ::mkfifo(QFile::encodeName(mine).constData(), 0600); }, "is not a regular file"},
        {[&] { QFile::link(mine, mine); }, "Too many levels of symbolic links"},
    };
    for (const auto &[make, reason] : unreadable) {
        SCOPED_TRACE(reason);
        QFile::remove(mine);
        make();
        const ProgramRun run = runProgram({"--print-labels", "--sheet", "Staples 5160", "--book", book, "--pdf", pdf}, env);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains(mine)) << qPrintable(run.err);
        EXPECT_TRUE(run.err.contains(QLatin1String(reason))) << qPrintable(run.err);
    }
}

// The command line with the distribution's templates installed: a size
// lists its sheets first, a maker's other brand name is no second sheet,
// and Zweckform 3659 holds 12 labels.
TEST(SheetCatalogueCommands, sizesBrandNamesAndTheMendedSheetsOnTheCommandLine)
{
    TempFolder home;
    QDir().mkpath(home.path(QStringLiteral("Documents/Envelopia")));
    // Builds a template of 3 x 8 labels for the given code. For 3659 this differs from the shipped
    // 2 x 6, so the page count at the end tells which entry was printed.
    const auto zweckform = [](const char *part) {
        // Starting with a QByteArray makes each + join text; two plain literals cannot be added.
        return QByteArray("<Template brand=\"Zweckform\" part=\"") + part
               + "\" size=\"A4\" _description=\"Etiketten\"><Label-rectangle id=\"0\" width=\"70mm\" height=\"37mm\">"
                 "<Layout nx=\"3\" ny=\"8\" x0=\"0mm\" y0=\"0.5mm\" dx=\"70mm\" dy=\"37mm\"/></Label-rectangle></Template>\n";
    };
    // The round label is there to be skipped, so the summary has one reason to report.
    home.write(QStringLiteral("templates/zweckform-iso-templates.xml"),
               "<?xml version=\"1.0\"?>\n<Glabels-templates>\n" + zweckform("3474") + zweckform("3659")
                   + "<Template brand=\"X\" part=\"R\" size=\"A4\"><Label-round radius=\"10mm\"><Layout nx=\"2\" "
                     "ny=\"2\" x0=\"5mm\" y0=\"5mm\" dx=\"30mm\" dy=\"30mm\"/></Label-round></Template>\n"
                   + "</Glabels-templates>\n");
    // Broken on its first line, to show that one damaged file is reported and does not stop the
    // listing.
    home.write(QStringLiteral("templates/broken.xml"), "<Glabels-templates><Template <<<");
    QProcessEnvironment env = childProgramEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    env.insert(QStringLiteral("ENVELOPIA_SHEET_TEMPLATES"), home.path(QStringLiteral("templates")));

    const ProgramRun sizes = runProgram({"--list-sheets", "2x4"}, env);
    EXPECT_EQ(sizes.exitCode, 0);
    // The problems go to the error output, so the list on standard output starts with the first
    // sheet found.
    EXPECT_TRUE(QString::fromUtf8(sizes.out).startsWith(QStringLiteral("Avery\t5163\t"))) << sizes.out.constData();
    // The summary names each reason with its count and each damaged file.
    EXPECT_TRUE(sizes.err.contains(QStringLiteral("1 not rectangular"))) << qPrintable(sizes.err);
    EXPECT_TRUE(sizes.err.contains(QStringLiteral("broken.xml: line 1"))) << qPrintable(sizes.err);

    const QString book = home.path(QStringLiteral("CLUB.ADD"));
    QList<AddressRecord> entries;
    // 13 addresses, one more than the 12 labels of a sheet, so the last must go on a second page.
    for (int i = 1; i <= 13; ++i)
        entries << entry({qPrintable(QStringLiteral("Member%1").arg(i, 2, 10, QChar(u'0'))), "1 Main St"});
    writeAddressFile(book, entries, AddressCaptions::defaults().list());
    const QString pdf = home.path(QStringLiteral("labels.pdf"));
    // The code stands in both the shipped file and the templates, under two names of one brand
    // family. Exit code 0 shows it was not taken as ambiguous, which would give 2.
    const ProgramRun z3474 = runProgram({"--print-labels", "--sheet", "3474", "--book", book, "--pdf", pdf}, env);
    EXPECT_EQ(z3474.exitCode, 0) << qPrintable(z3474.err);
    const ProgramRun z3659 = runProgram({"--print-labels", "--sheet", "3659", "--book", book, "--pdf", pdf}, env);
    ASSERT_EQ(z3659.exitCode, 0) << qPrintable(z3659.err);
    QMap<int, int> onPage;
    // Each address has one word beginning with "Member", so counting those words counts labels.
    // Pages are numbered from 0, and a page seen for the first time starts at 0 in the map.
    for (const PdfWord &w : pdfWords(pdf)) {
        if (w.text.startsWith(QLatin1String("Member")))
            ++onPage[w.page];
    }
    // The templates' geometry has 24 labels and would have held all 13 addresses on one page.
    EXPECT_EQ(onPage.value(0), 12) << "the first sheet";
    EXPECT_EQ(onPage.value(1), 1) << "the second sheet";
}

TEST_F(SheetCatalogueWindow, aTypeSavedWithACatalogueSheetNamesItOnItsFace)
{
    TLabelCustomizeForm form(context, labels, [] {}, [](int) {});
    form.show();
    form.typeButtons()->button(2)->click();
    whenModal<TSheetChooserForm>([](TSheetChooserForm *chooser) {
        QTest::keyClicks(chooser->searchField(), QStringLiteral("5163"));
        // Enter takes the first result, so the exact code has to be at the top even if other
        // sheets also match. The space after the code keeps a longer code that begins the same
        // from passing.
        EXPECT_TRUE(chooser->results()->item(0)->text().startsWith(QStringLiteral("Avery 5163 "))) << "the exact code first";
        QTest::keyClick(chooser->searchField(), Qt::Key_Return);
    });
    form.FromCatalogueClick();
    dialogs.answerWith({DialogAnswer::Cancel}); // no text margins now
    form.SaveClick();
    // The sheet is checked in a new object read from the folder, so it has to have been stored by
    // SaveClick.
    LabelData reread(folders.dataFolder, dialogs);
    reread.LoadLabelData(false);
    EXPECT_EQ(reread.type(2).Columns, 2);
    EXPECT_EQ(reread.type(2).Rows, 5);
    EXPECT_NEAR(reread.type(2).LabelHeight, 2.0, 1e-6);
    // The sheet's name is the last line of the button's text, after whatever the face showed
    // before it.
    EXPECT_TRUE(form.typeButtons()->button(2)->text().endsWith(QStringLiteral("\nAvery 5163")))
        << qPrintable(form.typeButtons()->button(2)->text());
    QTest::qWait(20); // the buttons' layout takes the second line
    const QToolButton *face = form.typeButtons()->button(2);
    // The second line makes the button need more height; its size hint is what the whole text
    // requires.
    EXPECT_GE(face->height(), face->sizeHint().height()) << "the code is not cut off";
    keepScreenshot(form.grab().toImage(), "label-sheet-catalogue-face.png");
}
