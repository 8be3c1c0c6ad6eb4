#include "exchange/ServerCardEdit.h"

#include "exchange/AddressWriteBack.h"
#include "exchange/CardLines.h"
#include "exchange/VCard.h"

#include <algorithm>
#include <array>
#include <functional>

namespace envelopia {
namespace {

constexpr int kAddressLines = 5;

QStringList addressLines(const AddressRecord &entry)
{
    QStringList lines;
    for (int i = 0; i < kAddressLines; ++i)
        lines << entry.fields[std::size_t(i)];
    return lines;
}

// One component of a structured value changed, the others as written.
QByteArray withComponent(const QByteArray &value, int index, const QString &text)
{
    QList<QByteArray> parts = rawCardComponents(value);
    if (unescapedCardText(parts.value(index)) == text)
        return value;
    while (parts.size() <= index)
        parts << QByteArray();
    parts[index] = escapedCardText(text);
    return parts.join(';');
}

// The value a changed telephone or e-mail takes: a "tel:" or "mailto:"
// scheme stays.
QByteArray contactValue(const QByteArray &old, const QString &text, bool escape)
{
    for (const QByteArray &scheme : {QByteArray("tel:"), QByteArray("mailto:")}) {
        if (old.toLower().startsWith(scheme))
            return old.left(scheme.size()) + text.toUtf8();
    }
    return escape ? escapedCardText(text) : text.toUtf8();
}

// A field no property gave, added as the book's default caption says.
void addField(CardLines &card, int field, const QString &text)
{
    static const struct {
        const char *name;
        const char *params;
    } kinds[] = {{"TEL", ";TYPE=VOICE"}, {"TEL", ";TYPE=FAX"}, {"EMAIL", ";TYPE=INTERNET"}, {"TEL", ""}, {"NOTE", ""}};
    const auto &kind = kinds[field];
    const bool note = QByteArray(kind.name) == "NOTE";
    card.add(kind.name, kind.params, note ? escapedCardText(text) : text.toUtf8());
}

void writeOptionalFields(CardLines &card, const CardOrigin &origin, const AddressRecord &before,
                         const AddressRecord &after)
{
    // Each field's line is found before anything changes: a line taken away
    // would move the count of the properties of its name after it.
    std::array<int, 5> lines{};
    for (int field = 0; field < 5; ++field) {
        const CardOrigin::Source &source = origin.misc[std::size_t(field)];
        lines[std::size_t(field)] = card.find(source.property, source.ordinal);
    }
    QList<int> removed;
    QList<int> added;
    for (int field = 0; field < 5; ++field) {
        const QString &was = before.fields[std::size_t(5 + field)];
        const QString &now = after.fields[std::size_t(5 + field)];
        const int line = lines[std::size_t(field)];
        if (was == now)
            continue;
        if (line < 0) {
            if (!now.isEmpty())
                added << field;
            continue;
        }
        if (now.isEmpty()) {
            removed << line;
            continue;
        }
        const QByteArray &property = origin.misc[std::size_t(field)].property;
        const QByteArray old = card.at(line).value;
        if (property == "NOTE") {
            // A note longer than its field keeps what the field did not show.
            const QString whole = unescapedCardText(old);
            const QString kept = whole.trimmed().startsWith(was) ? whole.trimmed().mid(was.size()) : QString();
            card.setValue(line, escapedCardText(now + kept));
        } else {
            card.setValue(line, contactValue(old, now, property != "TEL"));
        }
    }
    // Taken away from the last line up, so the places found stay right.
    std::sort(removed.begin(), removed.end(), std::greater<>());
    for (const int line : std::as_const(removed))
        card.remove(line);
    for (const int field : std::as_const(added))
        addField(card, field, after.fields[std::size_t(5 + field)]);
}

// The name's parts as N holds them: family;given;additional;prefix;suffix.
// A changed name keeps the prefix and suffix; of the rest, the family name
// stays when the new name still ends with it, the given name when it still
// starts with it, else the last word is the family name.
QByteArray editedStructuredName(const QByteArray &value, const QString &name)
{
    const QList<QByteArray> raw = rawCardComponents(value);
    QStringList n;
    for (int i = 0; i < 5; ++i)
        n << unescapedCardText(raw.value(i));
    QStringList words = name.split(u' ', Qt::SkipEmptyParts);
    if (!n[3].isEmpty() && words.join(u' ').startsWith(n[3] + u' '))
        words = n[3].split(u' ', Qt::SkipEmptyParts).size() <= words.size()
                    ? words.mid(n[3].split(u' ', Qt::SkipEmptyParts).size())
                    : words;
    else
        n[3].clear();
    if (!n[4].isEmpty() && words.join(u' ').endsWith(u' ' + n[4]))
        words = words.mid(0, words.size() - n[4].split(u' ', Qt::SkipEmptyParts).size());
    else
        n[4].clear();
    const QString core = words.join(u' ');
    QStringList given = {n[1], n[2]};
    given.removeAll(QString());
    if (core == QStringList({given.join(u' '), n[0]}).join(u' ').trimmed())
        return withComponent(withComponent(value, 3, n[3]), 4, n[4]);
    if (!n[0].isEmpty() && core.endsWith(u' ' + n[0])) {
        n[1] = core.chopped(n[0].size() + 1);
        n[2].clear();
    } else if (!n[1].isEmpty() && core.startsWith(n[1] + u' ')) {
        n[0] = core.mid(n[1].size() + 1);
    } else {
        n[0] = words.isEmpty() ? QString() : words.last();
        n[1] = words.mid(0, qMax(0, int(words.size()) - 1)).join(u' ');
        n[2].clear();
    }
    QByteArray out = value;
    for (int i = 0; i < 5; ++i)
        out = withComponent(out, i, n[i]);
    return out;
}

// ORG's components (the organisation, its units) are shown joined by ", ":
// the units stay when the line still ends with them, each component takes
// its part when the line still has as many, else the line is the
// organisation alone.
QByteArray editedOrganisation(const QByteArray &value, const QString &line)
{
    QList<QByteArray> raw = rawCardComponents(value);
    QStringList parts;
    for (const QByteArray &part : raw)
        parts << unescapedCardText(part);
    QStringList units = parts.mid(1);
    units.removeAll(QString());
    const QString shownUnits = units.join(QStringLiteral(", "));
    if (!shownUnits.isEmpty() && line.endsWith(QStringLiteral(", ") + shownUnits))
        return withComponent(value, 0, line.chopped(shownUnits.size() + 2));
    const QStringList given = line.split(QStringLiteral(", "));
    if (given.size() == units.size() + 1) {
        QByteArray out = withComponent(value, 0, given[0]);
        int next = 1;
        for (int c = 1; c < raw.size(); ++c) {
            if (!parts[c].isEmpty())
                out = withComponent(out, c, given[next++]);
        }
        return out;
    }
    return escapedCardText(line);
}

// The ADR's street components (PO box, extended, street) with the new
// streets: each old street line stays in the component it was read from;
// when their number changed, the street component takes them all.
QByteArray editedStreets(const QByteArray &value, const QStringList &before, const QStringList &after)
{
    if (before == after)
        return value;
    const QList<QByteArray> raw = rawCardComponents(value);
    if (before.size() == after.size()) {
        QByteArray out = value;
        int street = 0;
        for (int c = 0; c < 3; ++c) {
            QStringList lines = unescapedCardText(raw.value(c)).split(u'\n');
            bool changed = false;
            for (QString &line : lines) {
                if (line.trimmed().isEmpty())
                    continue;
                if (street < after.size() && after[street] != line.trimmed()) {
                    line = after[street];
                    changed = true;
                }
                ++street;
            }
            if (changed)
                out = withComponent(out, c, lines.join(u'\n'));
        }
        return out;
    }
    QByteArray out = withComponent(value, 1, QString());
    out = withComponent(out, 0, QString());
    return withComponent(out, 2, after.join(u'\n'));
}

// The LABEL parameter of a 4.0 ADR, or the 3.0 LABEL property: the address
// as it is printed, so it follows the new parts.
QString labelText(const PostalAddress &address, const QString &sender)
{
    PostalAddress unnamed = address;
    unnamed.name.clear();
    unnamed.organisation.clear();
    QStringList lines = entryLinesOf(unnamed, sender);
    lines.removeAll(QString());
    return lines.join(u'\n');
}

QByteArray withLabelParameter(const QByteArray &params, const QString &label)
{
    const qsizetype at = params.toUpper().indexOf(";LABEL=");
    if (at < 0)
        return params;
    qsizetype end = at + 7;
    if (end < params.size() && params[end] == '"') {
        end = params.indexOf('"', end + 1);
        end = end < 0 ? params.size() : end + 1;
    } else {
        while (end < params.size() && params[end] != ';')
            ++end;
    }
    QByteArray text = label.toUtf8();
    text.replace('\\', "\\\\").replace('\n', "\\n").replace('"', "'");
    return params.left(at) + ";LABEL=\"" + text + '"' + params.mid(end);
}

void writeAddress(CardLines &card, const CardOrigin &origin, const AddressRecord &before, const AddressRecord &after,
                  const QString &sender)
{
    const QStringList lines = addressLines(after);
    if (lines == addressLines(before))
        return;
    PostalAddress old = origin.address;
    std::optional<PostalAddress> next;
    if (origin.composed)
        next = editedAddressParts(old, lines, sender);
    if (!next && !origin.composed) {
        // Lines from the name, organisation and label: line by line.
        PostalAddress parts = old;
        parts.name = lines.value(0);
        QStringList rest = lines.mid(1);
        rest.removeAll(QString());
        if (!old.organisation.isEmpty() && !rest.isEmpty())
            parts.organisation = rest.takeFirst();
        parts.streets = rest;
        next = parts;
    }
    if (!next) {
        next = partsOfTypedLines(lines, sender, old.organisation);
        // What the lines do not show stays as the card had it.
        if (next->country.isEmpty() && destinationOf(old, sender) == sender.toUpper())
            next->country = old.country;
    }

    if (next->name != old.name) {
        if (const int fn = card.find("FN", origin.fn); fn >= 0)
            card.setValue(fn, escapedCardText(next->name));
        else
            card.add("FN", {}, escapedCardText(next->name));
        if (const int n = card.find("N", origin.n); n >= 0)
            card.setValue(n, editedStructuredName(card.at(n).value, next->name));
    }
    if (next->organisation != old.organisation) {
        const int org = card.find("ORG", origin.org);
        if (org >= 0 && next->organisation.isEmpty() && rawCardComponents(card.at(org).value).size() <= 1)
            card.remove(org);
        else if (org >= 0)
            card.setValue(org, editedOrganisation(card.at(org).value, next->organisation));
        else if (!next->organisation.isEmpty())
            card.add("ORG", {}, escapedCardText(next->organisation));
    }
    const bool placeChanged = next->streets != old.streets || next->locality != old.locality
                              || next->region != old.region || next->postcode != old.postcode
                              || next->country != old.country || next->dependentLocality != old.dependentLocality;
    if (!placeChanged)
        return;
    const int adr = card.find("ADR", origin.adr);
    if (adr < 0) {
        if (!origin.composed && card.find("LABEL", origin.label) >= 0) {
            card.setValue(card.find("LABEL", origin.label), escapedCardText(next->streets.join(u'\n')));
            return;
        }
        QByteArray value = ";;" + escapedCardText(next->streets.join(u'\n'));
        for (const QString &part : {next->locality, next->region, next->postcode, next->country})
            value += ';' + escapedCardText(part);
        card.add("ADR", {}, value);
        return;
    }
    QByteArray value = editedStreets(card.at(adr).value, old.streets, next->streets);
    const QString locality = next->dependentLocality.isEmpty() || next->dependentLocality == old.dependentLocality
                                 ? next->locality
                                 : QStringList({next->dependentLocality, next->locality}).join(QStringLiteral(", "));
    value = withComponent(value, 3, locality);
    value = withComponent(value, 4, next->region);
    value = withComponent(value, 5, next->postcode);
    value = withComponent(value, 6, next->country);
    card.setValue(adr, value);
    card.setParams(adr, withLabelParameter(card.at(adr).params, labelText(*next, sender)));
    if (const int label = card.find("LABEL", origin.label); label >= 0 && !card.isVersion4())
        card.setValue(label, escapedCardText(labelText(*next, sender)));
}

} // namespace

QByteArray newServerCard(const AddressRecord &entry, const QString &uid, const QString &sender)
{
    const PostalAddress parts = partsOfTypedLines(addressLines(entry), sender);
    QStringList words = parts.name.split(u' ', Qt::SkipEmptyParts);
    const QString family = words.isEmpty() ? QString() : words.takeLast();
    CardLines card("BEGIN:VCARD\r\nVERSION:3.0\r\nEND:VCARD\r\n");
    card.add("UID", {}, uid.toUtf8());
    card.add("FN", {}, escapedCardText(parts.name));
    card.add("N", {}, escapedCardText(family) + ';' + escapedCardText(words.join(u' ')) + ";;;");
    if (!parts.organisation.isEmpty())
        card.add("ORG", {}, escapedCardText(parts.organisation));
    if (!parts.streets.isEmpty() || !parts.locality.isEmpty() || !parts.postcode.isEmpty()) {
        QByteArray value = ";;" + escapedCardText(parts.streets.join(u'\n'));
        for (const QString &part : {parts.locality, parts.region, parts.postcode, parts.country})
            value += ';' + escapedCardText(part);
        card.add("ADR", {}, value);
        card.add("LABEL", {}, escapedCardText(labelText(parts, sender)));
    }
    for (int field = 0; field < 5; ++field) {
        if (!entry.fields[std::size_t(5 + field)].isEmpty())
            addField(card, field, entry.fields[std::size_t(5 + field)]);
    }
    return card.bytes();
}

QByteArray editedServerCard(const QByteArray &stored, const AddressRecord &before, const AddressRecord &after,
                            const QString &sender)
{
    if (before.fields == after.fields)
        return stored;
    const std::optional<CardOrigin> origin = readCardOrigin(stored, sender);
    CardLines card(stored);
    if (!origin) {
        // A card that gives no entry: nothing of it is known to be shown.
        return stored;
    }
    writeAddress(card, *origin, before, after, sender);
    writeOptionalFields(card, *origin, before, after);
    return card.bytes();
}

} // namespace envelopia
