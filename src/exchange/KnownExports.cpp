#include "exchange/KnownExports.h"

#include "common/PostalAddress.h"

#include <QHash>

namespace envelopia {
namespace {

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
        for (qsizetype i = header.size() - 1; i >= 0; --i)
            m_positions.insert(header[i].trimmed().toCaseFolded(), int(i));
    }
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
    QList<QStringList> addresses; // each: street..., city, region, postal code, country
    QStringList phone, fax, email, otherPhone, note;
};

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
    const qsizetype streets = names.size() - 4;
    for (qsizetype i = 0; i < streets; ++i)
        a.streets << valueAt(fields, columns.position(names[i]));
    a.city = valueAt(fields, columns.position(names[streets]));
    a.region = valueAt(fields, columns.position(names[streets + 1]));
    a.postalCode = valueAt(fields, columns.position(names[streets + 2]));
    a.country = valueAt(fields, columns.position(names[streets + 3]));
    return a;
}

bool isEmpty(const Address &a)
{
    return joined(a.streets).isEmpty() && a.city.isEmpty() && a.postalCode.isEmpty() && a.formatted.isEmpty();
}

EntryDraft compose(const QString &name, const QString &company, const Address &address,
                   const std::array<QString, 5> &misc, const QString &sender)
{
    EntryDraft draft;
    if (isEmpty(address) || (joined(address.streets).isEmpty() && address.city.isEmpty())) {
        // Without a name the company heads the entry, once.
        draft.lines << (name.isEmpty() ? company : name);
        if (!name.isEmpty() && !company.isEmpty())
            draft.lines << company;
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
        const ComposedAddress composed = composeAddress(postal, sender);
        draft.lines = composed.lines;
        draft.streetsJoined = composed.streetsJoined;
        draft.organisationLeftOut = composed.organisationLeftOut;
    }
    draft.lines.removeAll(QString());
    draft.misc = misc;
    return draft;
}

// The plain lists the window shows for a shape's first address.
ImportMapping shownMapping(const QList<QStringList> &lines, const std::array<QStringList, 5> &misc,
                           const Columns &columns)
{
    ImportMapping shown;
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
    if (header.mid(0, ours.size()) != ours)
        return std::nullopt;
    KnownExport known{QStringLiteral("this program's own export"), {}, {}};
    for (int n = 0; n < 5; ++n) {
        known.shown.lines[std::size_t(n)] = {n};
        known.shown.misc[std::size_t(n)] = 5 + n;
    }
    known.mapping = known.shown;
    return known;
}

std::optional<KnownExport> webMailExport(const QStringList &header, const QString &sender)
{
    const Columns columns(header);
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
    QStringList line1 = columns.has(QStringLiteral("Name")) ? QStringList{"Name"} : nameParts;
    known.shown = shownMapping({line1, company, {address[0], address[1], address[2]}, {address[3], address[4], address[5]},
                                {address[6]}},
                               {QStringList{"Phone 1 - Value"}, {"Phone 2 - Value"}, {"E-mail 1 - Value"},
                                {"Phone 3 - Value"}, {"Notes"}},
                               columns);
    known.mapping = known.shown;
    known.mapping.compose = [columns, nameParts, company, address, sender](const QStringList &fields) {
        QString name = valueAt(fields, columns.position(QStringLiteral("Name")));
        if (name.isEmpty()) {
            QStringList parts;
            for (const QString &part : nameParts)
                parts << valueAt(fields, columns.position(part));
            name = joined(parts);
        }
        Address a = addressOf(address, columns, fields);
        a.formatted = fields.value(columns.position(QStringLiteral("Address 1 - Formatted"))).trimmed();
        // Phones by their type: a fax goes to the fax field, the first other
        // number to the phone, the next to the other phone.
        std::array<QString, 5> misc;
        for (int k = 1; columns.has(QStringLiteral("Phone %1 - Value").arg(k)); ++k) {
            const QString number = valueAt(fields, columns.position(QStringLiteral("Phone %1 - Value").arg(k)));
            const QString type = valueAt(fields, columns.first({QStringLiteral("Phone %1 - Type").arg(k),
                                                                QStringLiteral("Phone %1 - Label").arg(k)}));
            if (number.isEmpty())
                continue;
            QString &slot = type.contains(QLatin1String("fax"), Qt::CaseInsensitive) ? misc[1]
                            : misc[0].isEmpty()                                       ? misc[0]
                                                                                      : misc[3];
            if (slot.isEmpty())
                slot = number;
        }
        misc[2] = valueAt(fields, columns.position(QStringLiteral("E-mail 1 - Value")));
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
        if (name.isEmpty()) {
            QStringList parts;
            for (const QString &part : shape.nameParts)
                parts << valueAt(fields, columns.position(part));
            name = joined(parts);
        }
        // The business address, else the home one, else any other.
        Address address;
        for (const QStringList &names : shape.addresses) {
            address = addressOf(names, columns, fields);
            if (!isEmpty(address))
                break;
        }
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
        misc[3] = firstOf(shape.otherPhone, misc[0]);
        misc[4] = fields.value(columns.first(shape.note));
        return compose(name, valueAt(fields, columns.position(shape.company)), address, misc, sender);
    };
    return known;
}

} // namespace

std::optional<KnownExport> recogniseExport(const QStringList &header, const QString &sender)
{
    if (auto known = ownExport(header))
        return known;
    if (auto known = webMailExport(header, sender))
        return known;
    if (auto known = shapedExport(kDesktopClient, header, sender))
        return known;
    return shapedExport(kAddressBookProgram, header, sender);
}

} // namespace envelopia
