/*
 * Tells from a file's header which contact program wrote it and builds the mapping that turns its
 * records into entries. Each recogniser returns nothing when the header does not fit, and
 * recogniseExport() takes the first that does. A result carries two mappings: plain position lists
 * to show, and the one to import with, which outside the program's own export also has a compose
 * function. Those functions pick a name, a company, one address and five optional values from a
 * record and pass them to compose(), which lays out the lines. They run long after recognition, so
 * they hold copies of all they need.
 */
#include "exchange/KnownExports.h"

#include "common/PostalAddress.h"
#include "exchange/HeaderWords.h"

#include <QHash>

namespace envelopia {
namespace {

// Trims each part and skips blank ones, so "Anna ", "" and "Berg" give "Anna Berg". An empty
// result also serves as the test that no part holds text.
QString joined(const QStringList &parts)
{
    QStringList kept;
    for (const QString &part : parts) {
        if (!part.trimmed().isEmpty())
            kept << part.trimmed();
    }
    return kept.join(u' ');
}

// Header names to positions; the first of equal names counts.
class Columns {
public:
    explicit Columns(const QStringList &header)
    {
        // Walks backwards because insert() overwrites: with "Phone" at 1 and "phone " at 4,
        // position 1 is stored last and stays.
        for (qsizetype i = header.size() - 1; i >= 0; --i)
            m_positions.insert(header[i].trimmed().toCaseFolded(), int(i));
    }
    // -1 for a name the header lacks; valueAt() turns that into an empty string, so callers need
    // not check.
    int position(const QString &name) const { return m_positions.value(name.toCaseFolded(), -1); }
    bool has(const QString &name) const { return position(name) >= 0; }
    // The first of the names the header has.
    int first(const QStringList &names) const
    {
        for (const QString &name : names) {
            if (has(name))
                return position(name);
        }
        return -1;
    }

private:
    QHash<QString, int> m_positions;
};

QString valueAt(const QStringList &fields, int position)
{
    // Web-mail exports put several values in one field, " ::: " between.
    const QString value = position >= 0 ? fields.value(position) : QString();
    // Takes the first value only: "a ::: b" gives "a", and a field without the separator comes
    // back whole. A record too short to reach the position gives an empty string.
    return value.section(QStringLiteral(" ::: "), 0, 0).trimmed();
}

// One export's fields by meaning; each a list of header names, the first
// the header has is used.
struct Address {
    QStringList streets; // street lines, PO box, extended address
    QString city, region, postalCode, country;
    QString formatted; // the export's own multi-line form, if any
};

struct Shape {
    const char *description;
    QStringList nameParts;    // joined with blanks
    QString fullName;         // preferred over the parts when set
    QString company;
    // In order of preference, as the first address with content is used. The last four names are
    // found by counting from the end, so each must be present even where an address has fewer
    // street names.
    QList<QStringList> addresses; // each: street..., city, region, postal code, country
    QStringList phone, fax, email, otherPhone, note;
};

// Without a full-name column the name is built from its parts. "Home Phone" stands under both
// phone and otherPhone; shapedExport() keeps one number from filling both.
const Shape kDesktopClient{
    "a desktop mail client's contacts export",
    {"Title", "First Name", "Middle Name", "Last Name", "Suffix"},
    {},
    "Company",
    {{"Business Street", "Business Street 2", "Business Street 3", "Business City", "Business State",
      "Business Postal Code", "Business Country/Region"},
     {"Home Street", "Home Street 2", "Home Street 3", "Home City", "Home State", "Home Postal Code",
      "Home Country/Region"},
     {"Other Street", "Other Street 2", "Other Street 3", "Other City", "Other State", "Other Postal Code",
      "Other Country/Region"}},
    {"Business Phone", "Home Phone", "Primary Phone"},
    {"Business Fax", "Home Fax", "Other Fax"},
    {"E-mail Address"},
    {"Mobile Phone", "Home Phone", "Other Phone"},
    {"Notes"}};

// Two street names per address here, against three in the shape above; addressOf() works the
// number out from the length of the list.
const Shape kAddressBookProgram{
    "a desktop mail program's address-book export",
    {"First Name", "Last Name"},
    "Display Name",
    "Organization",
    {{"Work Address", "Work Address 2", "Work City", "Work State", "Work ZipCode", "Work Country"},
     {"Home Address", "Home Address 2", "Home City", "Home State", "Home ZipCode", "Home Country"}},
    {"Work Phone", "Home Phone"},
    {"Fax Number"},
    {"Primary Email", "Secondary Email"},
    {"Mobile Number", "Home Phone", "Pager Number"},
    {"Notes"}};

// Reads an address of a shape: street lines, then city, region, postal code
// and country (the last four of the list).
Address addressOf(const QStringList &names, const Columns &columns, const QStringList &fields)
{
    Address a;
    // Seven names leave three streets and put the city at index 3; six leave two and put it at
    // index 2. Fewer than four names would index outside the list.
    const qsizetype streets = names.size() - 4;
    for (qsizetype i = 0; i < streets; ++i)
        a.streets << valueAt(fields, columns.position(names[i]));
    a.city = valueAt(fields, columns.position(names[streets]));
    a.region = valueAt(fields, columns.position(names[streets + 1]));
    a.postalCode = valueAt(fields, columns.position(names[streets + 2]));
    a.country = valueAt(fields, columns.position(names[streets + 3]));
    return a;
}

// Region and country do not count: a record with only a country filled in for its business address
// moves on to the next address.
bool isEmpty(const Address &a)
{
    return joined(a.streets).isEmpty() && a.city.isEmpty() && a.postalCode.isEmpty() && a.formatted.isEmpty();
}

// Lays out one entry from values already chosen. With a street or a city, composedDraft() orders
// the lines for the country; otherwise the entry is the name, the company and the export's
// formatted address, if it has one.
EntryDraft compose(const QString &name, const QString &company, const Address &address,
                   const std::array<QString, 5> &misc, const QString &sender)
{
    EntryDraft draft;
    // Nobody to write to: no first line, which the import reports.
    if (name.isEmpty() && company.isEmpty()) {
        draft.lines << QString();
        return draft;
    }
    if (isEmpty(address) || (joined(address.streets).isEmpty() && address.city.isEmpty())) {
        // Without a name the company heads the entry, once.
        draft.lines << (name.isEmpty() ? company : name);
        if (!name.isEmpty() && !company.isEmpty())
            draft.lines << company;
        // May hold line breaks, or be empty; fitEntry() splits the former and removeAll() below
        // drops the latter.
        draft.lines << address.formatted;
    } else {
        PostalAddress postal;
        postal.name = name;
        postal.organisation = company;
        postal.streets = address.streets;
        postal.locality = address.city;
        postal.region = address.region;
        postal.postcode = address.postalCode;
        postal.country = address.country;
        // Replaces the whole draft, including the flags for joined streets and a left-out
        // organisation, so the optional values can only be set afterwards.
        draft = composedDraft(postal, sender);
    }
    // Empty lines go so that the following ones move up.
    draft.lines.removeAll(QString());
    draft.misc = misc;
    return draft;
}

// The plain lists the window shows for a shape's first address.
ImportMapping shownMapping(const QList<QStringList> &lines, const std::array<QStringList, 5> &misc,
                           const Columns &columns)
{
    ImportMapping shown;
    // Names the header lacks are skipped, and a line stops at FieldsPerLine positions: of eight
    // name parts that are all present, the first five are shown.
    for (qsizetype n = 0; n < lines.size() && n < 5; ++n) {
        for (const QString &name : lines[n]) {
            const int position = columns.position(name);
            if (position >= 0 && shown.lines[std::size_t(n)].size() < ImportMapping::FieldsPerLine)
                shown.lines[std::size_t(n)] << position;
        }
    }
    for (std::size_t k = 0; k < misc.size(); ++k)
        shown.misc[k] = columns.first(misc[k]);
    return shown;
}

std::optional<KnownExport> ownExport(const QStringList &header)
{
    const QStringList ours = {"Line 1", "Line 2", "Line 3", "Line 4", "Line 5",
                              "Misc 1", "Misc 2", "Misc 3", "Misc 4", "Misc 5"};
    // The first ten names must match exactly, case and order included; columns after them do not
    // matter.
    if (header.mid(0, ours.size()) != ours)
        return std::nullopt;
    KnownExport known{QStringLiteral("this program's own export"), {}, {}};
    for (int n = 0; n < 5; ++n) {
        // Line n+1 is field n and Misc n+1 is field 5+n, so Misc 1 is read from position 5. No
        // compose function is set, as the lists alone describe this format.
        known.shown.lines[std::size_t(n)] = {n};
        known.shown.misc[std::size_t(n)] = 5 + n;
    }
    known.mapping = known.shown;
    return known;
}

std::optional<KnownExport> webMailExport(const QStringList &header, const QString &sender)
{
    const Columns columns(header);
    // One of these three numbered columns is enough. A plain "Name" or "Notes" column is not,
    // since many other lists have one.
    if (!columns.has(QStringLiteral("Address 1 - Street")) && !columns.has(QStringLiteral("E-mail 1 - Value"))
        && !columns.has(QStringLiteral("Phone 1 - Value")))
        return std::nullopt;
    const QStringList nameParts = {"Name Prefix", "Given Name", "First Name", "Additional Name", "Middle Name",
                                   "Family Name", "Last Name", "Name Suffix"};
    const QStringList company = {"Organization 1 - Name", "Organization Name"};
    const QStringList address = {"Address 1 - Street", "Address 1 - PO Box", "Address 1 - Extended Address",
                                 "Address 1 - City", "Address 1 - Region", "Address 1 - Postal Code",
                                 "Address 1 - Country"};
    KnownExport known;
    known.description = QStringLiteral("a web-mail contacts export");
    // Only for display: a "Name" column stands for the whole name. The compose function decides
    // for each record and falls back to the parts where "Name" is blank.
    QStringList line1 = columns.has(QStringLiteral("Name")) ? QStringList{"Name"} : nameParts;
    known.shown = shownMapping({line1, company, {address[0], address[1], address[2]}, {address[3], address[4], address[5]},
                                {address[6]}},
                               {QStringList{"Phone 1 - Value"}, {"Phone 2 - Value"}, {"E-mail 1 - Value"},
                                {"Phone 3 - Value"}, {"Notes"}},
                               columns);
    known.mapping = known.shown;
    // Captures by value, since the function outlives this call and its local lists.
    known.mapping.compose = [columns, nameParts, company, address, sender](const QStringList &fields) {
        QString name = valueAt(fields, columns.position(QStringLiteral("Name")));
        if (name.isEmpty()) {
            QStringList parts;
            for (const QString &part : nameParts)
                parts << valueAt(fields, columns.position(part));
            name = joined(parts);
        }
        Address a = addressOf(address, columns, fields);
        // Keeps its inner line breaks; compose() turns to it when the record has neither street
        // nor city.
        a.formatted = fields.value(columns.position(QStringLiteral("Address 1 - Formatted"))).trimmed();
        // Phones by their type: a fax goes to the fax field, the first other
        // number to the phone, the next to the other phone.
        std::array<QString, 5> misc;
        // Counts up until the header has no "Phone k - Value", so a gap in the numbering ends the
        // search.
        for (int k = 1; columns.has(QStringLiteral("Phone %1 - Value").arg(k)); ++k) {
            const QString number = valueAt(fields, columns.position(QStringLiteral("Phone %1 - Value").arg(k)));
            const QString type = valueAt(fields, columns.first({QStringLiteral("Phone %1 - Type").arg(k),
                                                                QStringLiteral("Phone %1 - Label").arg(k)}));
            if (number.isEmpty())
                continue;
            // With a "Work Fax" A, then a "Mobile" B and a "Home" C, A goes to Misc 2, B to Misc 1
            // and C to Misc 4.
            QString &slot = type.contains(QLatin1String("fax"), Qt::CaseInsensitive) ? misc[1]
                            : misc[0].isEmpty()                                       ? misc[0]
                                                                                      : misc[3];
            // A filled slot keeps its number, so a second fax or a third other number is passed
            // over.
            if (slot.isEmpty())
                slot = number;
        }
        misc[2] = valueAt(fields, columns.position(QStringLiteral("E-mail 1 - Value")));
        // Notes are taken whole, neither trimmed nor cut at " ::: " as valueAt() would do.
        misc[4] = fields.value(columns.position(QStringLiteral("Notes")));
        return compose(name, valueAt(fields, columns.first(company)), a, misc, sender);
    };
    return known;
}

std::optional<KnownExport> shapedExport(const Shape &shape, const QStringList &header, const QString &sender)
{
    const Columns columns(header);
    const bool named = (!shape.fullName.isEmpty() && columns.has(shape.fullName))
        || std::any_of(shape.nameParts.begin(), shape.nameParts.end(), [&](const QString &n) { return columns.has(n); });
    // An address counts as present by its first street column alone. This is what tells the two
    // shapes apart, as both have "First Name": "Home Street" belongs to one, "Home Address" to the
    // other.
    const bool addressed = std::any_of(shape.addresses.begin(), shape.addresses.end(),
                                       [&](const QStringList &a) { return columns.has(a.first()); });
    if (!named || !addressed)
        return std::nullopt;
    KnownExport known;
    known.description = QString::fromLatin1(shape.description);
    const QStringList &first = shape.addresses.first();
    const qsizetype streets = first.size() - 4;
    known.shown = shownMapping({shape.fullName.isEmpty() || !columns.has(shape.fullName) ? shape.nameParts
                                                                                         : QStringList{shape.fullName},
                                {shape.company}, first.mid(0, streets), first.mid(streets, 3), {first.last()}},
                               {shape.phone, shape.fax, shape.email, shape.otherPhone, shape.note}, columns);
    known.mapping = known.shown;
    known.mapping.compose = [columns, shape, sender](const QStringList &fields) {
        QString name = shape.fullName.isEmpty() ? QString() : valueAt(fields, columns.position(shape.fullName));
        // The header may have the full-name column and a record still leave it blank; the parts
        // then step in.
        if (name.isEmpty()) {
            QStringList parts;
            for (const QString &part : shape.nameParts)
                parts << valueAt(fields, columns.position(part));
            name = joined(parts);
        }
        // The business address, else the home one, else any other.
        Address address;
        // When no address has content the loop ends with the last one, which compose() again finds
        // empty and leaves out.
        for (const QStringList &names : shape.addresses) {
            address = addressOf(names, columns, fields);
            if (!isEmpty(address))
                break;
        }
        // The first filled value among the names in their order, passing over one equal to
        // `besides`.
        const auto firstOf = [&](const QStringList &names, const QString &besides = {}) {
            for (const QString &n : names) {
                const QString value = valueAt(fields, columns.position(n));
                if (!value.isEmpty() && value != besides)
                    return value;
            }
            return QString();
        };
        std::array<QString, 5> misc;
        misc[0] = firstOf(shape.phone);
        misc[1] = firstOf(shape.fax);
        misc[2] = firstOf(shape.email);
        // If "Home Phone" already became the main phone because the business number was blank, it
        // is skipped here and "Other Phone" gets its turn.
        misc[3] = firstOf(shape.otherPhone, misc[0]);
        misc[4] = fields.value(columns.first(shape.note));
        return compose(name, valueAt(fields, columns.position(shape.company)), address, misc, sender);
    };
    return known;
}

// A header told by its words, in any of the languages contact programs
// write theirs in (a desktop mail client's export from a German or French
// installation, a spreadsheet's "Name, Street, City, ZIP").
std::optional<KnownExport> wordExport(const QStringList &header, const QString &sender)
{
    // Runs parallel to the header: meanings[i] belongs to column i, and the positions below rest
    // on that.
    QList<ColumnMeaning> meanings;
    for (const QString &name : header)
        meanings << meaningOfHeader(name);
    const auto has = [&](ColumnRole role) {
        return std::any_of(meanings.begin(), meanings.end(), [role](const ColumnMeaning &m) { return m.role == role; });
    };
    // "Nom" beside "Prénom" is the family name, "Nome" beside "Cognome"
    // the given one.
    for (qsizetype i = 0; i < header.size(); ++i) {
        // A lone "Nom" or "Nome" stays the full name; it is narrowed only when the header has the
        // other half too. This must come before the roles are collected below.
        const QString folded = header[i].trimmed().toCaseFolded();
        if (meanings[i].role == ColumnRole::FullName && folded == QLatin1String("nom") && has(ColumnRole::GivenName))
            meanings[i].role = ColumnRole::FamilyName;
        else if (meanings[i].role == ColumnRole::FullName && folded == QLatin1String("nome") && has(ColumnRole::FamilyName))
            meanings[i].role = ColumnRole::GivenName;
    }
    const bool named = has(ColumnRole::FullName) || has(ColumnRole::GivenName) || has(ColumnRole::FamilyName);
    const bool addressed = has(ColumnRole::Street) || has(ColumnRole::Locality) || has(ColumnRole::Postcode);
    if (!named || !addressed)
        return std::nullopt;

    // Sorted by kind first and by column second: with a home phone at 2 and a business phone at 5,
    // the business kind listed first gives 5, 2. firstOf() later relies on this order as the
    // preference.
    const auto columnsOf = [&](ColumnRole role, std::initializer_list<AddressKind> kinds) {
        QList<int> found;
        for (const AddressKind kind : kinds)
            for (qsizetype i = 0; i < meanings.size(); ++i)
                if (meanings[i].role == role && meanings[i].kind == kind)
                    found << int(i);
        return found;
    };
    const auto allKinds = {AddressKind::Business, AddressKind::Unnamed, AddressKind::Home, AddressKind::Other};
    const QList<int> fullName = columnsOf(ColumnRole::FullName, allKinds);
    QList<int> nameParts;
    // The order of the roles sets the order of the name, not that of the columns: family name at 0
    // and given name at 1 give 1, 0.
    for (const ColumnRole role : {ColumnRole::Title, ColumnRole::GivenName, ColumnRole::MiddleName, ColumnRole::FamilyName})
        nameParts << columnsOf(role, allKinds);
    const QList<int> company = columnsOf(ColumnRole::Company, allKinds);
    // Each of the contact's addresses: its street columns, then locality,
    // region, postcode and country.
    struct Columns5 {
        QList<int> streets;
        int locality = -1, region = -1, postcode = -1, country = -1;
    };
    QList<Columns5> addresses;
    for (const AddressKind kind : {AddressKind::Business, AddressKind::Home, AddressKind::Other, AddressKind::Unnamed}) {
        Columns5 a;
        a.streets = columnsOf(ColumnRole::Street, {kind});
        a.locality = columnsOf(ColumnRole::Locality, {kind}).value(0, -1);
        a.region = columnsOf(ColumnRole::Region, {kind}).value(0, -1);
        a.postcode = columnsOf(ColumnRole::Postcode, {kind}).value(0, -1);
        a.country = columnsOf(ColumnRole::Country, {kind}).value(0, -1);
        // A kind with only a region or a country makes no address. Those columns then stay unused
        // and are listed as unmapped below.
        if (!a.streets.isEmpty() || a.locality >= 0 || a.postcode >= 0)
            addresses << a;
    }
    const QList<int> phone = columnsOf(ColumnRole::Phone, allKinds);
    const QList<int> homePhone = columnsOf(ColumnRole::Phone, {AddressKind::Home});
    const QList<int> fax = columnsOf(ColumnRole::Fax, allKinds);
    const QList<int> email = columnsOf(ColumnRole::Email, allKinds);
    const QList<int> mobile = columnsOf(ColumnRole::Mobile, allKinds);
    const QList<int> notes = columnsOf(ColumnRole::Notes, allKinds);

    KnownExport known;
    const bool kinds = std::any_of(meanings.begin(), meanings.end(), [](const ColumnMeaning &m) {
        return m.kind == AddressKind::Business || m.kind == AddressKind::Home;
    });
    known.description = kinds ? QStringLiteral("a contacts export whose header names business and home addresses")
                              : QStringLiteral("a list whose header names its columns");
    // Needs at least one address; the check on street, locality or postcode columns above provides
    // it, given that the loop covers the kinds columns can have.
    const Columns5 &first = addresses.first();
    const auto some = [](std::initializer_list<int> positions) {
        QList<int> out;
        for (const int p : positions)
            if (p >= 0 && out.size() < ImportMapping::FieldsPerLine)
                out << p;
        return out;
    };
    // One full-name column is enough to show; otherwise the name parts, up to the limit for a
    // line.
    known.shown.lines[0] = (fullName.isEmpty() ? nameParts : fullName.mid(0, 1)).mid(0, ImportMapping::FieldsPerLine);
    known.shown.lines[1] = company.mid(0, 1);
    known.shown.lines[2] = first.streets.mid(0, ImportMapping::FieldsPerLine);
    known.shown.lines[3] = some({first.locality, first.region, first.postcode});
    known.shown.lines[4] = some({first.country});
    const std::array<QList<int>, 5> misc = {phone, fax, email, mobile, notes};
    for (std::size_t k = 0; k < misc.size(); ++k)
        known.shown.misc[k] = misc[k].value(0, -1);
    // Copied before the compose function is added, so `shown` stays a plain list mapping.
    known.mapping = known.shown;
    known.mapping.headerFields = int(header.size());
    QList<int> used = fullName + nameParts + company + phone + fax + email + mobile + notes;
    // Missing columns add -1, which is harmless as the search below starts at 0. Only the first
    // locality of a kind is in use, so a second one is reported as unmapped.
    for (const Columns5 &a : addresses)
        used << a.streets << a.locality << a.region << a.postcode << a.country;
    for (qsizetype i = 0; i < header.size(); ++i)
        if (!used.contains(int(i)) && !header[i].trimmed().isEmpty())
            known.mapping.unmappedColumns << header[i].trimmed();
    // The copy by value takes the position lists and `sender` along; `at` and `firstOf` refer to
    // the record and live only for one call.
    known.mapping.compose = [=](const QStringList &fields) {
        const auto at = [&](int position) { return valueAt(fields, position); };
        const auto firstOf = [&](const QList<int> &positions, const QString &besides = {}) {
            for (const int p : positions)
                if (!at(p).isEmpty() && at(p) != besides)
                    return at(p);
            return QString();
        };
        QString name = firstOf(fullName);
        if (name.isEmpty()) {
            QStringList parts;
            for (const int p : nameParts)
                parts << at(p);
            name = joined(parts);
        }
        // The business address, else the home one, else any other.
        Address address;
        // Starts each round from a blank Address, so streets of a rejected one do not carry over.
        for (const Columns5 &a : addresses) {
            address = Address();
            for (const int p : a.streets)
                address.streets << at(p);
            address.city = at(a.locality);
            address.region = at(a.region);
            address.postalCode = at(a.postcode);
            address.country = at(a.country);
            if (!isEmpty(address))
                break;
        }
        std::array<QString, 5> values;
        values[0] = firstOf(phone);
        values[1] = firstOf(fax);
        values[2] = firstOf(email);
        // The mobile number, else a home number that differs from the main phone: with a home
        // number alone, it fills Misc 1 and Misc 4 stays empty.
        values[3] = firstOf(mobile).isEmpty() ? firstOf(homePhone, values[0]) : firstOf(mobile);
        values[4] = notes.isEmpty() ? QString() : fields.value(notes.first());
        return compose(name, firstOf(company), address, values, sender);
    };
    return known;
}

} // namespace

// Goes from the strictest test to the loosest, and the order matters: a header of one of the fixed
// shapes may also satisfy wordExport(), which would then read it by general rules. Nothing is
// returned when the words do not give both a name and an address either.
std::optional<KnownExport> recogniseExport(const QStringList &header, const QString &sender)
{
    if (auto known = ownExport(header))
        return known;
    if (auto known = webMailExport(header, sender))
        return known;
    if (auto known = shapedExport(kDesktopClient, header, sender))
        return known;
    if (auto known = shapedExport(kAddressBookProgram, header, sender))
        return known;
    return wordExport(header, sender);
}

} // namespace envelopia
