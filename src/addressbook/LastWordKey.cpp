/*
 * Scans a name line backwards from blank to blank, tests the text after each blank against a
 * suffix list, and puts the first text that is no suffix at the front of the key.
 */
#include "addressbook/LastWordKey.h"

#include "common/AddressText.h"

#include <QStringList>

namespace envelopia {
namespace {

bool isSuffix(const QString &word, LastWordVariant variant)
{
    static const QStringList kLong = {"JR", "SR", "JR.", "SR.", "INC", "INC.", "CO", "III", "II", "CORP", "MD", "M.D.", ","};
    static const QStringList kShort = {"JR", "SR", "JR.", "SR.", "INC", "CO", "III", "II"};
    const bool longList = variant == LastWordVariant::AddressBook;
    // Cutting before the lookup lets longer words match: "Corporation" becomes "CORP" for the long
    // list, "INC." becomes "INC" for the short one.
    return (longList ? kLong : kShort).contains(upperAsciiLetters(word.left(longList ? 4 : 3)));
}

} // namespace

QString lastWordKey(const QString &line, LastWordVariant variant)
{
    const QString s = variant == LastWordVariant::AddressBook ? trimBlanks(line) : line;
    QString result = s;
    for (qsizetype p = s.size(); p >= 1; --p) {
        if (s[p - 1] != u' ')
            continue;
        const QString w = s.mid(p).left(6);
        result = w;
        if (isSuffix(w, variant))
            continue;
        // "John Smith Jr." passes over "Jr.", stops at "Smith " and gives "Smith John ".
        return w + s.left(p);
    }
    return result;
}

} // namespace envelopia
