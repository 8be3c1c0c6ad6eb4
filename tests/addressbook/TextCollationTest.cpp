// The address lists' one comparison and the sort keys made from it: keys
// order texts exactly as the comparison does, and both keep the order the
// toolkit's own locale collation gives (the order books always had).
#include "addressbook/TextCollation.h"

#include <QCollator>
#include <QLocale>
#include <gtest/gtest.h>

using namespace envelopia;

namespace {

// Reduces a comparison result to -1, 0 or 1, because only its direction means anything: 7 and 1
// both become 1, -3 becomes -1. Without this, two comparisons that agree on the order but return
// different sizes would fail as unequal.
int sign(int value)
{
    return (value > 0) - (value < 0);
}

} // namespace

TEST(TextCollation, keysOrderAsTheComparisonAndTheToolkitsCollationDo)
{
    // The two forty-character texts differ only in their last place, so a key cut short would make
    // them tie. The two spellings of Ångström are the same word with a combining ring and with a
    // single character.
    const QStringList words = {
        "", " ", "apple", "Apple", "APPLE", "apples", "Äpfel", "Zebra", "zebra", "éclair", "eclair", "Eclairs",
        "Łukasz", "Lucyna", "Śliwa", "Szymon", "Chrudim", "Hradec", "Řehoř", "Rudolf", "Straße", "Strasse",
        "Ωμέγα", "άλφα", "Βήτα", "Яков", "Антон", "İstanbul", "Istanbul", "ıspanak", "10 Elm", "9 Elm",
        "O'Brien", "OBrien", "Mary A Smith", "Mary A Smithers", "Mary A Smith Jr.", "Mary B Smith",
        "Member Number 100000", "Member Number 10000", "Member Number 99999", "Mary A Smith",
        QString(40, u'x'), QString(39, u'x') + u'y', "日本", "中国",
        QStringLiteral("e\u0301clair"), QStringLiteral("A\u030angstr\u00f6m"), QStringLiteral("\u00c5ngstr\u00f6m"),
    };
    // A QLocale made without arguments takes the current default. It is kept because the default
    // is shared by the whole process, and the loop would otherwise leave Turkish set for later
    // tests.
    const QLocale pinned;
    for (const QLocale &locale :
         {QLocale(QLocale::C), QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany),
          QLocale(QLocale::Polish, QLocale::Poland), QLocale(QLocale::Czech, QLocale::CzechRepublic),
          QLocale(QLocale::Swedish, QLocale::Sweden), QLocale(QLocale::Greek, QLocale::Greece),
          QLocale(QLocale::Russian, QLocale::Russia), QLocale(QLocale::Turkish, QLocale::Turkey)}) {
        // Neither the keys nor compareText is handed a locale, so the default has to be set before
        // either is used.
        QLocale::setDefault(locale);
        // The C locale sorts by the root collation, which English follows.
        QCollator toolkit(locale.language() == QLocale::C ? QLocale(QLocale::English) : locale);
        toolkit.setCaseSensitivity(Qt::CaseInsensitive);
        const CollationKeys keys(words.size(), [&](qsizetype i) { return words[i]; });
        for (qsizetype i = 0; i < words.size(); ++i) {
            // Both (i, j) and (j, i) are compared, and i with itself.
            for (qsizetype j = 0; j < words.size(); ++j) {
                const int compared = sign(compareText(words[i], words[j]));
                EXPECT_EQ(sign(keys.compare(i, j)), compared)
                    << qPrintable(locale.name()) << ": " << qPrintable(words[i]) << " / " << qPrintable(words[j]);
                const int before = sign(toolkit.compare(words[i], words[j]));
                EXPECT_EQ(compared, before)
                    << qPrintable(locale.name()) << ": " << qPrintable(words[i]) << " / " << qPrintable(words[j]);
            }
        }
    }
    QLocale::setDefault(pinned);
}

TEST(TextCollation, noKeysForNoTexts)
{
    const CollationKeys none(0, [](qsizetype) { return QString(); });
    EXPECT_TRUE(none.empty());
    const CollationKeys one(1, [](qsizetype) { return QStringLiteral("Ann"); });
    EXPECT_FALSE(one.empty());
    EXPECT_EQ(one.compare(0, 0), 0);
}
