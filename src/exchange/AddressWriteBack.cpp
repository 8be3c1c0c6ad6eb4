/*
 * Carries edits made to an address entry's lines back into the address's separate parts, and sorts
 * freshly typed lines into parts. To learn which line shows which part, the old address is
 * composed again with one part at a time replaced by a marker, and the lines that change are the
 * ones showing it. The edited lines are then compared with the old ones, and the parts behind the
 * differing lines are changed in a copy. An edit that can't be assigned to parts gives nullopt,
 * not a half-changed address.
 */
#include "exchange/AddressWriteBack.h"

#include "exchange/ImportMapping.h"

#include <QList>
#include <algorithm>
#include <functional>
#include <QSet>

namespace envelopia {
namespace {

// The order matters: isPlace() takes DependentLocality and everything after it as place parts.
enum class Kind { Name, Organisation, Street, DependentLocality, Locality, Region, Postcode, SortingCode };

struct Part {
    Kind kind;
    int street = 0; // for Kind::Street

    bool isPlace() const { return kind >= Kind::DependentLocality; }
    bool operator==(const Part &) const = default;
};

// The reference points into `a`, so one lookup serves reading, marking and writing. For
// Kind::Street, p.street must be a valid index.
QString &partOf(PostalAddress &a, const Part &p)
{
    switch (p.kind) {
    case Kind::Name: return a.name;
    case Kind::Organisation: return a.organisation;
    case Kind::Street: return a.streets[p.street];
    case Kind::DependentLocality: return a.dependentLocality;
    case Kind::Locality: return a.locality;
    case Kind::Region: return a.region;
    case Kind::Postcode: return a.postcode;
    case Kind::SortingCode: return a.sortingCode;
    }
    return a.name;
}

// Streets come last and in index order, so first() and last() of a streets-only line are its
// lowest and highest street. The country isn't listed.
QList<Part> partsPresent(const PostalAddress &a)
{
    QList<Part> parts;
    // Kind::Street is left out here because partOf would index streets[0] even when there are no
    // streets.
    for (const Kind kind : {Kind::Name, Kind::Organisation, Kind::DependentLocality, Kind::Locality, Kind::Region,
                            Kind::Postcode, Kind::SortingCode}) {
        PostalAddress copy = a;
        if (!partOf(copy, {kind}).isEmpty())
            parts << Part{kind};
    }
    for (int k = 0; k < a.streets.size(); ++k)
        parts << Part{Kind::Street, k};
    return parts;
}

QStringList compacted(QStringList lines)
{
    lines.removeAll(QString());
    return lines;
}

// Which parts each line shows: a part set to a marker changes the lines
// that show it. The country's line is the last one of a foreign address.
QList<QList<Part>> partsShown(const PostalAddress &old, const QStringList &lines, const QString &sender)
{
    QList<QList<Part>> shown(lines.size());
    for (const Part &part : partsPresent(old)) {
        PostalAddress marked = old;
        partOf(marked, part) = QStringLiteral("Zq%1x").arg(int(part.kind) * 10 + part.street);
        const QStringList changed = compacted(entryLinesOf(marked, sender));
        // With another number of lines, index i no longer means the same line in both lists, so
        // the part is left without a line.
        if (changed.size() != lines.size())
            continue;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (changed[i] != lines[i])
                shown[i] << part;
        }
    }
    return shown;
}

bool onlyStreets(const QList<Part> &parts)
{
    // all_of is true for an empty list, so a line with no known parts has to be ruled out first.
    return !parts.isEmpty() && std::all_of(parts.cbegin(), parts.cend(), [](const Part &p) { return p.kind == Kind::Street; });
}

} // namespace

// Empty when the address can't be fitted into an entry; otherwise five lines, blank ones included.
QStringList entryLinesOf(const PostalAddress &address, const QString &sender)
{
    QStringList lines;
    if (const std::optional<AddressRecord> entry = fitEntry(composedDraft(address, sender))) {
        for (int i = 0; i < 5; ++i)
            lines << entry->fields[std::size_t(i)];
    }
    return lines;
}

std::optional<PostalAddress> editedAddressParts(const PostalAddress &old, const QStringList &afterLines,
                                                const QString &sender)
{
    const QStringList before = compacted(entryLinesOf(old, sender));
    const QStringList after = compacted(afterLines);
    if (before.isEmpty() || after.isEmpty())
        return std::nullopt;
    const QList<QList<Part>> shown = partsShown(old, before, sender);
    const bool foreign = !old.country.isEmpty() && destinationOf(old, sender) != sender.toUpper();
    const qsizetype countryLine = foreign ? before.size() - 1 : -1;
    PostalAddress next = old;

    if (before.size() != after.size()) {
        // Street lines added or taken away: the lines around them are the
        // same, and what differs between them shows only streets.
        qsizetype head = 0;
        while (head < before.size() && head < after.size() && before[head] == after[head])
            ++head;
        qsizetype tail = 0;
        // The bounds keep the tail from overlapping the head when lines repeat: A, B edited to A,
        // B, B gives head 2 and tail 0, leaving the second B as the new line.
        while (tail < before.size() - head && tail < after.size() - head
               && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
            ++tail;
        QList<int> streets; // the old streets the differing lines showed
        for (qsizetype i = head; i < before.size() - tail; ++i) {
            if (!onlyStreets(shown[i]))
                return std::nullopt;
            for (const Part &p : shown[i])
                if (!streets.contains(p.street))
                    streets << p.street;
        }
        // Where the new lines go among the streets: in place of the old
        // ones, or after the street shown above them, or before the one below.
        int at = streets.isEmpty() ? -1 : *std::min_element(streets.cbegin(), streets.cend());
        // No old line differs, so lines were only added. With name, street 0 and town, a line
        // added after the street gives head 2 and tail 1, and `at` becomes 1.
        if (at < 0) {
            if (head > 0 && onlyStreets(shown[head - 1]))
                at = shown[head - 1].last().street + 1;
            else if (before.size() - tail < before.size() && onlyStreets(shown[before.size() - tail]))
                at = shown[before.size() - tail].first().street;
            else if (old.streets.isEmpty() && head > 0 && !shown[head - 1].isEmpty()
                     && !shown[head - 1].first().isPlace())
                at = 0;
            else
                return std::nullopt;
        }
        // Highest index first, so each removal leaves the indexes still to be removed valid.
        std::sort(streets.begin(), streets.end(), std::greater<>());
        for (int k : std::as_const(streets))
            next.streets.removeAt(k);
        // Inserted last to first at the same index, which leaves them in typed order.
        for (qsizetype i = after.size() - tail - 1; i >= head; --i)
            next.streets.insert(at, after[i]);
        return next;
    }

    const PostalAddress split = splitAddress(after, sender);
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (before[i] == after[i])
            continue;
        if (i == countryLine && shown[i].isEmpty()) {
            next.country = after[i];
            continue;
        }
        const QList<Part> &parts = shown[i];
        if (parts.size() == 1 && !parts.first().isPlace()) {
            partOf(next, parts.first()) = after[i];
            continue;
        }
        if (onlyStreets(parts)) {
            // Streets joined to fit five lines: each takes its piece again,
            // or the first takes the whole line when the pieces are not as many.
            const QStringList pieces = after[i].split(QStringLiteral(", "));
            // Two streets shown as "Flat 2, 1 High St" and edited to "Flat 3, 1 High St" take one
            // piece each; edited to "1 High St", the first takes it and the second becomes empty.
            for (qsizetype k = 0; k < parts.size(); ++k)
                partOf(next, parts[k]) = pieces.size() == parts.size() ? pieces[k] : k == 0 ? after[i] : QString();
            continue;
        }
        if (parts.isEmpty() || !std::all_of(parts.cbegin(), parts.cend(), [](const Part &p) { return p.isPlace(); }))
            return std::nullopt; // streets joined on one line, or a line of several kinds
        // A place line is read by the destination's format; its parts only.
        PostalAddress read = split;
        bool any = false;
        for (const Part &p : parts) {
            partOf(next, p) = partOf(read, p);
            any = any || !partOf(read, p).isEmpty();
        }
        // Nothing was recognised for this line's parts, so the edit is refused rather than the
        // place wiped.
        if (!any)
            return std::nullopt;
    }
    // Emptied streets are dropped only now, because the street indexes in `shown` must hold
    // throughout the loop.
    next.streets.removeAll(QString());
    return next;
}

// The first line becomes the name. An organisation line is taken out before the split, so it isn't
// read as another part.
PostalAddress partsOfTypedLines(const QStringList &typed, const QString &sender, const QString &knownOrganisation)
{
    QStringList lines = compacted(typed);
    QString organisation;
    if (lines.size() > 1) {
        qsizetype at = -1;
        for (qsizetype i = 1; i < lines.size() && !knownOrganisation.isEmpty(); ++i) {
            if (lines[i].compare(knownOrganisation, Qt::CaseInsensitive) == 0)
                at = i;
        }
        const auto hasDigit = [](const QString &line) {
            return std::any_of(line.cbegin(), line.cend(), [](QChar c) { return c.isDigit(); });
        };
        // Guessed only when no organisation is known: in "Ann", "Acme", "12 High St", "Town" the
        // second line has no digit and the third has one, so "Acme" is taken. A known organisation
        // that matches no line leaves the field empty.
        if (at < 0 && knownOrganisation.isEmpty() && lines.size() >= 4 && !hasDigit(lines[1]) && hasDigit(lines[2]))
            at = 1;
        if (at > 0)
            organisation = lines.takeAt(at);
    }
    PostalAddress parts = splitAddress(lines, sender);
    parts.name = lines.value(0);
    parts.organisation = organisation;
    return parts;
}

} // namespace envelopia
