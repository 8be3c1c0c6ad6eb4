#include "addressbook/LastWordKey.h"

#include <QStringList>

namespace envelopia {
namespace {

QString trimBlanksAndControls(const QString &line)
{
    qsizetype start = 0;
    qsizetype end = line.size();
    while (start < end && line[start].unicode() <= 0x20)
        ++start;
    while (end > start && line[end - 1].unicode() <= 0x20)
        --end;
    return line.mid(start, end - start);
}

// Upper case for the letters a to z only.
QString upperAscii(QString text)
{
    for (QChar &c : text) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    }
    return text;
}

bool isSuffix(const QString &word, LastWordVariant variant)
{
    static const QStringList kLong = {"JR", "SR", "JR.", "SR.", "INC", "INC.", "CO", "III", "II", "CORP", "MD", "M.D.", ","};
    static const QStringList kShort = {"JR", "SR", "JR.", "SR.", "INC", "CO", "III", "II"};
    const bool longList = variant == LastWordVariant::AddressBook;
    return (longList ? kLong : kShort).contains(upperAscii(word.left(longList ? 4 : 3)));
}

} // namespace

QString lastWordKey(const QString &line, LastWordVariant variant)
{
    const QString s = variant == LastWordVariant::AddressBook ? trimBlanksAndControls(line) : line;
    QString result = s;
    for (qsizetype p = s.size(); p >= 1; --p) {
        if (s[p - 1] != u' ')
            continue;
        const QString w = s.mid(p).left(6);
        result = w;
        if (isSuffix(w, variant))
            continue;
        return w + s.left(p);
    }
    return result;
}

} // namespace envelopia
