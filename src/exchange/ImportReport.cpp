/*
 * Tallies what an import changed or dropped, by kind, and words the tally as English sentences for
 * a message box. note() is called as cases turn up: the first call for a kind fixes its line and
 * example, and later calls only raise its count. count() and firstLine() look a kind up without
 * creating it. sentences() walks the ordered map, so its output follows the order of the enum, not
 * the order in which the cases came.
 */
#include "exchange/ImportReport.h"

namespace envelopia {
namespace {

// The verb travels with the noun so that both agree with the number: 1 gives "1 field was cut", 3
// gives "3 fields were cut", and 0 would take the plural.
QString counted(int n, const char *one, const char *many)
{
    return QString::number(n) + u' ' + QLatin1String(n == 1 ? one : many);
}

// An example short enough for a message box, on one line.
QString quoted(QString example)
{
    example.replace(u'\n', u' ').replace(u'\r', u' ');
    constexpr int kShown = 60;
    // Exactly 60 characters pass unchanged; 61 become 60 and three dots.
    if (example.size() > kShown)
        example = example.left(kShown) + QStringLiteral("...");
    return u'"' + example + u'"';
}

} // namespace

void ImportReport::note(ImportChange change, qint64 line, const QString &example, int howMany)
{
    Note &n = m_notes[change];
    // operator[] has just made a zeroed Note for a new kind, so a count of 0 means the first case.
    // This relies on howMany being positive; after a 0 the next call would replace line and
    // example.
    if (n.count == 0) {
        n.line = line;
        n.example = example;
    }
    n.count += howMany;
}

int ImportReport::count(ImportChange change) const
{
    // find() rather than operator[], which would add an empty entry and make isEmpty() false.
    const auto found = m_notes.find(change);
    return found == m_notes.end() ? 0 : found->second.count;
}

qint64 ImportReport::firstLine(ImportChange change) const
{
    const auto found = m_notes.find(change);
    return found == m_notes.end() ? 0 : found->second.line;
}

QStringList ImportReport::sentences() const
{
    QStringList out;
    for (const auto &[change, n] : m_notes) {
        const QString where = QStringLiteral("the first on line %1").arg(n.line);
        const QString first = n.example.isEmpty() ? where : where + QStringLiteral(": ") + quoted(n.example);
        switch (change) {
        case ImportChange::FieldCut:
            out << counted(n.count, "field was cut", "fields were cut") + QStringLiteral(" to 40 characters (")
                    + first + u')';
            break;
        case ImportChange::LinesLeftOut:
            out << counted(n.count, "address line", "address lines")
                    + QStringLiteral(" past the fifth left out (") + first + u')';
            break;
        case ImportChange::ColumnTextLeftOut:
            out << counted(n.count, "line has", "lines have")
                    + QStringLiteral(" text after the last column, left out (") + first + u')';
            break;
        case ImportChange::ControlCharacters:
            out << counted(n.count, "control character", "control characters") + QStringLiteral(" removed (")
                    + where + u')';
            break;
        case ImportChange::NoFirstLine:
            out << counted(n.count, "record", "records")
                    + QStringLiteral(" without a first address line not imported (") + where + u')';
            break;
        case ImportChange::CardUnfinished:
            out << counted(n.count, "card", "cards")
                    + QStringLiteral(" without END:VCARD left out (the first starts on line %1)").arg(n.line);
            break;
        case ImportChange::FieldsLeftOut:
            out << counted(n.count, "record has", "records have")
                    + QStringLiteral(" more fields than can be mapped; those were not read (") + where + u')';
            break;
        case ImportChange::AddressesLeftOut:
            out << counted(n.count, "further address", "further addresses")
                    + QStringLiteral(" of cards with several left out; the preferred one, else the first, was taken (")
                    + first + u')';
            break;
        case ImportChange::StreetsJoined:
            out << counted(n.count, "address", "addresses")
                    + QStringLiteral(" had their street lines joined into one to fit five lines (") + first + u')';
            break;
        case ImportChange::OrganisationLeftOut:
            out << counted(n.count, "organisation", "organisations")
                    + QStringLiteral(" left out so the address and its country fit five lines (") + first + u')';
            break;
        // Here the example holds the column names themselves, so it is neither quoted nor
        // shortened to 60 characters, and no line is given.
        case ImportChange::ColumnsUnmapped:
            out << counted(n.count, "column", "columns") + QStringLiteral(" of the header not imported: ") + n.example;
            break;
        case ImportChange::FieldCountDiffers:
            out << counted(n.count, "record has", "records have")
                    + QStringLiteral(" more or fewer fields than the header (") + where
                    + QStringLiteral(", with %1 fields)").arg(n.example);
            break;
        case ImportChange::CardNested:
            out << counted(n.count, "card", "cards")
                    + QStringLiteral(" inside another card left out (the first starts on line %1)").arg(n.line);
            break;
        }
    }
    return out;
}

} // namespace envelopia
