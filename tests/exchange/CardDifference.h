#pragma once
// Two texts of one card compared line by line, as a user would compare the
// card before and after an edit: the lines (unfolded) the second has and
// the first has not, and the other way round.
#include <QByteArray>
#include <QList>
#include <utility>

namespace envelopia::test {

inline QList<QByteArray> unfoldedCardLines(const QByteArray &card)
{
    QList<QByteArray> lines;
    for (QByteArray line : card.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.startsWith(' ') && !lines.isEmpty())
            lines.last() += line.mid(1);
        else if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

// {added, gone}
inline std::pair<QList<QByteArray>, QList<QByteArray>> cardDifference(const QByteArray &before, const QByteArray &after)
{
    const QList<QByteArray> was = unfoldedCardLines(before);
    const QList<QByteArray> now = unfoldedCardLines(after);
    QList<QByteArray> added;
    QList<QByteArray> gone;
    for (const QByteArray &line : now)
        if (!was.contains(line))
            added << line;
    for (const QByteArray &line : was)
        if (!now.contains(line))
            gone << line;
    return {added, gone};
}

} // namespace envelopia::test
