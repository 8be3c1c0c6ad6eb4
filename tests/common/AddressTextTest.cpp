/*
 * Fixes the rules for address text by calling the functions directly on tables of input and
 * expected result. They cover picking the bar code digits out of an address, changing the case of
 * a line, and putting a title in front of a name. Each table row stands alone and prints its input
 * when it fails, and no state is shared between the tests.
 */
#include "common/AddressText.h"

#include <gtest/gtest.h>

#include "support/QtValuePrinting.h"

using namespace envelopia;

namespace {
// Decodes each text as UTF-8, so that letters such as "Ł" arrive as one character and not as two.
QStringList lines(std::initializer_list<const char *> texts)
{
    QStringList out;
    for (const char *t : texts)
        out << QString::fromUtf8(t);
    return out;
}
} // namespace

TEST(AddressRules, barcodeDigits)
{
    // The flag asks for two more digits taken from the street line. Empty digits mean that the
    // address yields no bar code.
    struct Case { QStringList address; bool deliveryPoint; const char *digits; };
    // Lines are searched from the last one upward. With nine ZIP digits, the last two digits of
    // the house number on the line above are added: "1212 Elm St" turns 62704-1234 into
    // 62704-123412, and "7 Elm St" gives 07. A five-digit ZIP gets no such addition, nor does a
    // street line without a number.
    const Case cases[] = {
        {lines({"Mary Smith", "1212 Elm St", "Springfield, IL 62704-1234"}), true, "62704-123412"},
        {lines({"Mary Smith", "1212 Elm St", "Springfield, IL 62704-1234"}), false, "62704-1234"},
        {lines({"Mary Smith", "7 Elm St", "Springfield, IL 627041234"}), true, "62704123407"},
        {lines({"Mary Smith", "Elm St", "Springfield, IL 62704-1234"}), true, "62704-1234"},
        {lines({"Mary Smith", "1212 Elm St", "Springfield, IL 62704"}), true, "62704"},
        // 8 characters is no ZIP shape: the search goes on upward
        {lines({"Mary Smith", "PO Box 62705", "Springfield, IL 62704-12"}), true, "62705"},
        {lines({"Mary Smith", "1212 Elm St", "Springfield, IL 62704-12"}), true, ""},
        {lines({"Mary Smith", "1212 Elm St", "Springfield, IL 62704-1234", "USA"}), true, "62704-123412"},
        {lines({"Mary Smith", "1212 Elm St", "Springfield 62704-1234-56"}), true, "62704-1234-56"},
        {lines({"62704"}), true, ""},
        {lines({"62704", "Mary Smith"}), true, ""}, // the first line is never examined
        {lines({}), true, ""},
        {lines({"Mary Smith", "Springfield  62704  \t"}), true, "62704"},
        {lines({"A", "x 1234567890"}), true, ""},                // 10 characters without the hyphen
        {lines({"A", "x 12345-6789-"}), true, "12345-6789-"},    // 11 characters, any hyphens
        {lines({"A", "x 12345678901"}), true, "12345678901"},    // 11 digits
        {lines({"A", "x 1234567890-12"}), true, ""},             // 13 without a hyphen as 6th character
        {lines({"A", "Zip 12345-67890"}), true, "12345-67890"},  // 11 characters, ten digits: no delivery point
        {lines({"A", "no-12345"}), true, "12345"},               // a hyphen at 2 empties the run
        {lines({"A", "1-2-3"}), true, ""},
        // Only ASCII digits make a bar code: Arabic-Indic or full-width digits do not.
        {lines({"A", "\u0666\u0662\u0667\u0660\u0664"}), true, ""},
        {lines({"A", "Springfield \uFF16\uFF12\uFF17\uFF10\uFF14"}), true, ""},
        {lines({"Łukasz", "ul. Piotrkowska 12", "90-001 Łódź"}), true, ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(BarcodeDigits(c.address, c.deliveryPoint), QString::fromLatin1(c.digits))
            << qPrintable(c.address.join(QStringLiteral(" | ")));
    }
}

TEST(AddressRules, caseRules)
{
    // One input line with the result expected from each of the three conversions.
    struct Case { const char *line; const char *caps; const char *lower; const char *mixed; };
    // In mixed case a letter is raised at the start of a word and after an apostrophe, hyphen or
    // full stop, but not after a digit: "O'NEIL" becomes "O'Neil" while "12TH" becomes "12th".
    // There is no special rule for names, so "MCDONALD" gives "Mcdonald". Spaces are kept as they
    // are, leading, double and trailing.
    const Case cases[] = {
        {"JOHN O'NEIL, 12TH ST.", "JOHN O'NEIL, 12TH ST.", "john o'neil, 12th st.", "John O'Neil, 12th St."},
        {"P.O. BOX 7", "P.O. BOX 7", "p.o. box 7", "P.O. Box 7"},
        {"MCDONALD", "MCDONALD", "mcdonald", "Mcdonald"},
        {"ANNE-MARIE", "ANNE-MARIE", "anne-marie", "Anne-Marie"},
        {"élise ÇAĞLAR", "ÉLISE ÇAĞLAR", "élise çağlar", "Élise Çağlar"},
        {"", "", "", ""},
        {"  mary  smith ", "  MARY  SMITH ", "  mary  smith ", "  Mary  Smith "},
        // Letters of other scripts change case as well.
        {"łódź", "ŁÓDŹ", "łódź", "Łódź"},
        {"ANTONÍN DVOŘÁK", "ANTONÍN DVOŘÁK", "antonín dvořák", "Antonín Dvořák"},
        {"γιώργος παπαδόπουλος", "ΓΙΏΡΓΟΣ ΠΑΠΑΔΌΠΟΥΛΟΣ", "γιώργος παπαδόπουλος", "Γιώργος Παπαδόπουλος"},
        {"иван иванов, ул. тверская", "ИВАН ИВАНОВ, УЛ. ТВЕРСКАЯ", "иван иванов, ул. тверская", "Иван Иванов, Ул. Тверская"},
        {"ŞAHIN ÖDÖN", "ŞAHIN ÖDÖN", "şahin ödön", "Şahin Ödön"},
    };
    for (const Case &c : cases) {
        const QString line = QString::fromUtf8(c.line);
        EXPECT_EQ(ToAllCaps(line), QString::fromUtf8(c.caps)) << c.line;
        EXPECT_EQ(ToLowerCase(line), QString::fromUtf8(c.lower)) << c.line;
        EXPECT_EQ(ToMixedCase(line), QString::fromUtf8(c.mixed)) << c.line;
    }
    // The conversion is passed in as a function and applied to each line separately, so the number
    // and order of lines stay the same.
    EXPECT_EQ(convertLines(lines({"mary smith", "1 elm st"}), ToMixedCase), lines({"Mary Smith", "1 Elm St"}));
}

TEST(AddressRules, prefixGoesOnTheCaretLineOnlyForTheFirstTwoLines)
{
    const QStringList address = lines({"Mary Smith", "John Smith", "1 Elm St", "Springfield"});
    struct Case { int caret; int line; const char *text; };
    const Case cases[] = {{0, 0, "Dr Mary Smith"}, {1, 1, "Dr John Smith"}, {3, 0, "Dr Mary Smith"},
                          {-1, 0, "Dr Mary Smith"}};
    for (const Case &c : cases) {
        // The result is the index of the changed line and its new text, not a whole address, so
        // the caller has to put the line back.
        const PrefixInsertion insertion = InsertPrefix(address, c.caret, QStringLiteral("Dr"));
        EXPECT_EQ(insertion.line, c.line) << c.caret;
        EXPECT_EQ(insertion.text, QString::fromLatin1(c.text)) << c.caret;
    }
    // With no line to put it on, the prefix becomes the text by itself and keeps its separating
    // space.
    EXPECT_EQ(InsertPrefix({}, 0, QStringLiteral("Mr & Mrs")).text, QStringLiteral("Mr & Mrs "));
    EXPECT_EQ(InsertPrefix(lines({"Only"}), 1, QStringLiteral("Ms")).line, 0);
    // This variant takes the whole address as one text with line breaks and returns it whole, with
    // the lines that did not get the prefix unchanged.
    EXPECT_EQ(textWithPrefix(QStringLiteral("Mary Smith\nJohn Smith\n1 Elm St\nTown"), 3, QStringLiteral("Dr")),
              QStringLiteral("Dr Mary Smith\nJohn Smith\n1 Elm St\nTown"));
    EXPECT_EQ(textWithPrefix(QString(), 0, QStringLiteral("Rev.")), QStringLiteral("Rev. "));
}
