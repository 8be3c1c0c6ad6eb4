/*
 * Turns LDIF bytes into address book entries in one pass over the physical lines. Folded lines are
 * joined into a pending logical line, which is split into a name and a decoded value and filed in
 * the current record. A blank line or the end of the data closes the record, which is then drafted
 * as address lines and optional fields and fitted to an entry. Lookups must use lower-case names,
 * because names are stored that way.
 */
#include "exchange/Ldif.h"

#include "common/PostalAddress.h"
#include "exchange/ImportMapping.h"
#include "exchange/TextEncodingDetection.h"

#include <QHash>
#include <optional>

namespace envelopia {
namespace {

enum Misc { Phone = 0, Fax = 1, Email = 2, OtherPhone = 3, Comments = 4 };

// One record: its attributes, names case folded, values in file order.
struct LdifRecord {
    QHash<QByteArray, QStringList> values;
    qint64 line = 0;

    // A missing attribute gives an empty string; of several values only the first in the file
    // counts, even when it is blank.
    QString first(const char *name) const { return values.value(QByteArray(name)).value(0).trimmed(); }
};

// LDIF is UTF-8; a program that wrote its own code page is read as Windows
// text, as every other import is.
QString decoded(const QByteArray &bytes)
{
    return decodeText(bytes, detectTextEncoding(bytes));
}

// "attr;option: value", "attr:: base64", "attr:< url" (no address holds one).
void takeLine(LdifRecord &record, const QByteArray &line)
{
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0)
        return;
    QByteArray name = line.left(colon).trimmed().toLower();
    // "cn;lang-en" is filed under "cn", so values that differ only in their options share one
    // list.
    if (const qsizetype option = name.indexOf(';'); option >= 0)
        name.truncate(option);
    QByteArray value = line.mid(colon + 1);
    if (value.startsWith(':')) {
        // A second colon marks base64: "cn:: QW5u" stores "Ann".
        value = QByteArray::fromBase64(value.mid(1).trimmed());
    } else if (value.startsWith('<')) {
        return;
    } else if (value.startsWith(' ')) {
        value.remove(0, 1);
    }
    record.values[name] << decoded(value);
}

// A postal address written in one value: lines separated by "$".
QStringList postalLines(const QString &value)
{
    QStringList lines;
    for (const QString &line : value.split(u'$'))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    return lines;
}

// One of the record's addresses in its parts; none when it has neither
// street nor locality.
std::optional<PostalAddress> addressOf(const LdifRecord &r, const char *street, const char *street2,
                                       const char *locality, const char *region, const char *postcode,
                                       const char *country)
{
    PostalAddress a;
    for (const char *name : {street, street2})
        a.streets << postalLines(r.first(name));
    a.locality = r.first(locality);
    a.region = r.first(region);
    a.postcode = r.first(postcode);
    a.country = r.first(country);
    // A postcode alone makes an address, but a region or country alone does not, so the caller can
    // go on to the home attributes.
    if (a.streets.isEmpty() && a.locality.isEmpty() && a.postcode.isEmpty())
        return std::nullopt;
    return a;
}

EntryDraft draftOf(const LdifRecord &r, const QString &sender)
{
    EntryDraft d;
    QString name = r.first("cn");
    if (name.isEmpty())
        name = (r.first("givenname") + u' ' + r.first("sn")).trimmed();
    QString organisation = r.first("o");
    // Without a personal name the organisation takes the name line; when both are the same text it
    // is moved there, so "Acme" does not fill two lines.
    if (name.isEmpty() || name == organisation)
        name = std::exchange(organisation, QString());
    std::optional<PostalAddress> address = addressOf(r, "street", "mozillaworkstreet2", "l", "st", "postalcode", "c");
    if (!address)
        address = addressOf(r, "mozillahomestreet", "mozillahomestreet2", "mozillahomelocalityname",
                            "mozillahomestate", "mozillahomepostalcode", "mozillahomecountryname");
    if (address) {
        address->name = name;
        address->organisation = organisation;
        d = composedDraft(*address, sender);
    } else {
        // A postal address written whole keeps its own lines.
        d.lines << name;
        if (!organisation.isEmpty())
            d.lines << organisation;
        QStringList written = postalLines(r.first("postaladdress"));
        if (written.isEmpty())
            written = postalLines(r.first("homepostaladdress"));
        d.lines << written;
    }
    // Set after the address, because the composed draft replaces the whole of d. The home phone
    // stands in only when telephonenumber is empty.
    d.misc[Phone] = r.first("telephonenumber").isEmpty() ? r.first("homephone") : r.first("telephonenumber");
    d.misc[Fax] = r.first("facsimiletelephonenumber");
    d.misc[Email] = r.first("mail");
    d.misc[OtherPhone] = r.first("mobile");
    d.misc[Comments] = r.first("description");
    return d;
}

} // namespace

LdifReading readLdif(const QByteArray &bytes, const QString &sender)
{
    LdifReading reading;
    QByteArray data = bytes;
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    std::optional<LdifRecord> record;
    QByteArray pending; // the logical line being joined
    qint64 number = 0;
    // A logical line is complete only once the next physical line proves not to continue it, so it
    // waits in pending until then.
    const auto finishLine = [&] {
        if (!pending.isEmpty() && record)
            takeLine(*record, pending);
        pending.clear();
    };
    // The pending line goes in first, or the record would lose its last attribute. With no record
    // open nothing happens, so several blank lines in a row end just one record.
    const auto finishRecord = [&] {
        finishLine();
        if (!record)
            return;
        // The "version: 1" line and records without a person are no entry.
        if (!record->values.isEmpty() && !(record->values.size() == 1 && record->values.contains("version"))) {
            // Counted before fitting, which may give no entry, so this can exceed the number of
            // entries.
            ++reading.records;
            if (const auto entry = fitEntry(draftOf(*record, sender), record->line, &reading.report))
                reading.entries << *entry;
        }
        record.reset();
    };
    for (QByteArray line : data.split('\n')) {
        ++number;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.trimmed().isEmpty()) {
            finishRecord();
            continue;
        }
        if (line.startsWith('#'))
            continue;
        if (line.startsWith(' ') && !pending.isEmpty()) {
            // Only the one folding blank is dropped: "cn: Ann" followed by "  Lee" with two blanks
            // gives "cn: Ann Lee".
            pending += line.mid(1);
            continue;
        }
        finishLine();
        // The record takes the number of its first line that is neither blank nor a note.
        if (!record)
            record = LdifRecord{{}, number};
        pending = line;
    }
    finishRecord();
    return reading;
}

bool startsAsLdif(QByteArrayView head)
{
    QByteArray text = head.toByteArray();
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    for (const QByteArray &line : text.split('\n')) {
        const QByteArray trimmed = line.trimmed().toLower();
        if (trimmed.isEmpty() || trimmed.startsWith('#'))
            continue;
        // The first line that is neither blank nor a note decides alone; later lines are not
        // looked at.
        return trimmed.startsWith("dn:") || trimmed.startsWith("version:");
    }
    return false;
}

} // namespace envelopia
