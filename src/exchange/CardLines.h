#pragma once
// A vCard's content lines as another client stored them, each kept byte for
// byte (folding, line end, parameters, group) until the program changes it:
// only a changed line is written anew, folded at 75 octets with the card's
// own line end.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace envelopia {

struct CardLine {
    QByteArray raw;    // as stored: folded, with its line end; empty once changed
    QByteArray group;  // "item1." or empty
    QByteArray name;   // upper case, without the group
    QByteArray params; // as written, each with its leading ';'
    QByteArray value;  // unfolded, escaped as on the card
};

class CardLines {
public:
    explicit CardLines(const QByteArray &card);
    QByteArray bytes() const;

    // The index of the `ordinal`-th property called `name` (0 the first);
    // -1 for none.
    int find(const QByteArray &name, int ordinal) const;
    const CardLine &at(int index) const { return m_lines[index]; }
    int size() const { return int(m_lines.size()); }
    // A new value (escaped), the group, name and parameters kept.
    void setValue(int index, const QByteArray &value);
    void setParams(int index, const QByteArray &params);
    void remove(int index);
    // A new property, after the last one of its name or else before END.
    void add(const QByteArray &name, const QByteArray &params, const QByteArray &value);
    bool isVersion4() const;

private:
    bool isMark(int index, const char *which) const;
    std::pair<int, int> firstCard() const;
    // The card's properties called `name`, by their places.
    QList<int> cardProperties(const QByteArray &name) const;

    QList<CardLine> m_lines;
    QByteArray m_lineEnd = "\r\n";
};

// Text as a vCard value: backslash, line break, comma and semicolon escaped,
// other control characters left out; as UTF-8 for a content line.
QString escapedCardString(QString value);
QByteArray escapedCardText(const QString &text);
// One content line (UTF-8) folded at 75 octets, never inside a character,
// ended by `lineEnd`.
QByteArray foldedCardLine(const QByteArray &line, const QByteArray &lineEnd = "\r\n");
// A value's text with its escapes undone.
QString unescapedCardText(const QByteArray &value);
// A structured value's components (N, ADR, ORG), split at unescaped ";",
// each still escaped as written so an unchanged one goes back as it came.
QList<QByteArray> rawCardComponents(const QByteArray &value);

} // namespace envelopia
