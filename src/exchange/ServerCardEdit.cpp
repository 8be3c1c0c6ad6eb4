#include "exchange/ServerCardEdit.h"

#include "addressbook/SortList.h"
#include "exchange/VCard.h"

#include <QHash>
#include <QList>
#include <QSet>

namespace envelopia {
namespace {

// A card's lines as the server wrote them, each logical line with its
// folded continuations kept whole.
QList<QByteArray> logicalLines(const QByteArray &card)
{
    QList<QByteArray> lines;
    for (const QByteArray &physical : card.split('\n')) {
        if (physical.isEmpty())
            continue;
        const QByteArray line = physical + '\n';
        if ((line.startsWith(' ') || line.startsWith('\t')) && !lines.isEmpty())
            lines.last() += line;
        else
            lines << line;
    }
    return lines;
}

// "item1.ADR;TYPE=HOME:…" gives "ADR".
QByteArray propertyName(const QByteArray &line)
{
    qsizetype end = 0;
    while (end < line.size() && line[end] != ':' && line[end] != ';')
        ++end;
    QByteArray name = line.left(end).toUpper();
    if (const qsizetype dot = name.lastIndexOf('.'); dot >= 0)
        name = name.mid(dot + 1);
    return name;
}

// "item1." of "item1.ADR;…"; empty for a property in no group.
QByteArray groupOf(const QByteArray &line)
{
    qsizetype end = 0;
    while (end < line.size() && line[end] != ':' && line[end] != ';')
        ++end;
    const qsizetype dot = line.left(end).lastIndexOf('.');
    return dot < 0 ? QByteArray() : line.left(dot + 1);
}

QByteArray cardOf(const AddressRecord &entry, const QString &sender)
{
    TSortList one{QString()};
    one.append(entry);
    return writeVCards(one, sender);
}

} // namespace

QByteArray newServerCard(const AddressRecord &entry, const QString &uid, const QString &sender)
{
    QByteArray card = cardOf(entry, sender);
    card.replace("VERSION:3.0\r\n", "VERSION:3.0\r\nUID:" + uid.toUtf8() + "\r\n");
    return card;
}

QByteArray editedServerCard(const QByteArray &stored, const AddressRecord &before, const AddressRecord &after,
                            const QString &sender)
{
    QSet<QByteArray> renewed;
    bool addressChanged = false;
    bool fieldsChanged = false;
    for (int i = 0; i < 10; ++i) {
        if (before.fields[std::size_t(i)] != after.fields[std::size_t(i)])
            (i < 5 ? addressChanged : fieldsChanged) = true;
    }
    if (addressChanged)
        renewed << "FN" << "N" << "ADR" << "LABEL";
    if (fieldsChanged)
        renewed << "TEL" << "EMAIL" << "NOTE";
    QList<QByteArray> fresh;
    for (const QByteArray &line : logicalLines(cardOf(after, sender))) {
        if (renewed.contains(propertyName(line)))
            fresh << line;
    }
    // A property written anew stays in the group its first stored one was in
    // (item1.ADR with its item1.X-ABLabel), so the group's other lines still
    // belong to it.
    QHash<QByteArray, QByteArray> groupFor;
    for (const QByteArray &line : logicalLines(stored)) {
        const QByteArray name = propertyName(line);
        if (renewed.contains(name) && !groupFor.contains(name))
            groupFor.insert(name, groupOf(line));
    }
    for (QByteArray &line : fresh) {
        const QByteArray name = propertyName(line);
        if (groupOf(line).isEmpty() && !groupFor.value(name).isEmpty())
            line.prepend(groupFor.take(name));
    }
    QByteArray out;
    bool placed = false;
    for (const QByteArray &line : logicalLines(stored)) {
        const QByteArray name = propertyName(line);
        if (renewed.contains(name)) {
            // The new properties go where the first old one was.
            if (!placed) {
                for (const QByteArray &f : fresh)
                    out += f;
                placed = true;
            }
            continue;
        }
        if (name == "END" && !placed) {
            for (const QByteArray &f : fresh)
                out += f;
            placed = true;
        }
        out += line;
    }
    return out;
}

} // namespace envelopia
