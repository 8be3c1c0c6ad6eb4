#pragma once
// Rules that act on address text: the case changes, the name prefix, the
// line limits of the address boxes and the POSTNET digits of an address.
#include <QString>
#include <QStringList>

namespace envelopia {

// Enter adds no line to a box that already holds this many.
constexpr int kMaxDeliveryLinesByEnter = 6;
constexpr int kMaxReturnLinesByEnter = 5;
// Return-address lines shown from an entry of the return-address list.
constexpr int kMaxReturnLinesShown = 5;

QString ToAllCaps(const QString &line);
QString ToLowerCase(const QString &line);
// Every run of letters and digits starts with a capital: "JOHN O'NEIL, 12TH
// ST." becomes "John O'Neil, 12th St.".
QString ToMixedCase(const QString &line);

// Applies one of the case rules to every line.
QStringList convertLines(const QStringList &lines, QString (*rule)(const QString &));

// Where a prefix goes: the line holding the caret when that is the first or
// second line, otherwise the first line; it becomes prefix + " " + line.
struct PrefixInsertion {
    int line = 0;
    QString text;
};
PrefixInsertion InsertPrefix(const QStringList &lines, int caretLine, const QString &prefix);
// The whole text of an address box with the prefix inserted.
QString textWithPrefix(const QString &text, int caretLine, const QString &prefix);

// Blanks and control characters at both ends removed.
QString trimBlanks(const QString &line);
// Upper case for the letters a to z only.
QString upperAsciiLetters(QString text);

// The POSTNET text of an address: the ZIP code (5, 9 or 11 digits, hyphens
// where a ZIP code has them) found from the last line up to the second, and,
// for a nine-digit ZIP code when asked for, the last two leading digits of
// the line above it. Empty when no line qualifies.
QString BarcodeDigits(const QStringList &lines, bool useDeliveryPoint);

} // namespace envelopia
