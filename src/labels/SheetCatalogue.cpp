/*
 * Builds one list of label sheets from the user's file, the shipped file and the template folders,
 * and answers searches, name lookups and geometry matches from it. `load` reads the sources in
 * order of precedence and passes the parsed entries through `add`, which keeps the first of each
 * brand family and code. Problems, skip counts and per-source totals gather in the same catalogue
 * along the way. `applySheet` turns an entry's pitches into a record's gaps; both the validity
 * check and `matching` go through it, so they judge the float values a label type would hold.
 */
#include "labels/SheetCatalogue.h"

#include "labels/LabelSizeQuery.h"

#include "common/RegularFile.h"

#include "labels/LabelSheetSize.h"
#include "labels/LabelTypes.h"
#include "labels/SheetCatalogueText.h"
#include "labels/SheetTemplates.h"
#include "platform/PrintCanvas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <algorithm>
#include <cmath>

namespace envelopia {
namespace {

// Files larger than this are no catalogue or template file.
constexpr qint64 kLargestSheetFile = 16 * 1024 * 1024;

// The file's bytes; a file that cannot be read is named among the
// catalogue's problems.
QByteArray readSmallFile(const QString &path, QStringList &problems)
{
    FileOpening failure;
    auto bytes = readRegularFile(path, kLargestSheetFile, &failure);
    if (!bytes)
        problems << failure.error;
    // A failed read goes on as empty bytes, so the caller parses nothing instead of needing a
    // branch of its own.
    return bytes.value_or(QByteArray());
}

bool positive(double value)
{
    // NaN already fails the comparison; `isfinite` is there to turn away infinity.
    return std::isfinite(value) && value > 0;
}

} // namespace

QString paperNameOf(int code)
{
    return code == kA4PaperCode      ? QStringLiteral("A4")
           : code == kLegalPaperCode ? QStringLiteral("Legal")
                                     : QStringLiteral("Letter");
}

int paperCodeOf(const QString &paper)
{
    if (paper.compare(QLatin1String("Letter"), Qt::CaseInsensitive) == 0)
        return kLetterPaperCode;
    if (paper.compare(QLatin1String("Legal"), Qt::CaseInsensitive) == 0)
        return kLegalPaperCode;
    if (paper.compare(QLatin1String("A4"), Qt::CaseInsensitive) == 0)
        return kA4PaperCode;
    return 0;
}

bool isMetricSheet(const SheetEntry &entry)
{
    return paperCodeOf(entry.paper) == kA4PaperCode;
}

QString sheetLabelSize(const SheetEntry &e, bool millimetres)
{
    const auto length = [millimetres](double inches) {
        // Millimetres keep one decimal (2.625 in gives "66.7"); inches keep four significant
        // digits without trailing zeros ("2.625", "1").
        return millimetres ? QString::number(inches * 25.4, 'f', 1) : QString::number(inches, 'g', 4);
    };
    return length(e.labelWidth) + QStringLiteral(" x ") + length(e.labelHeight)
         + (millimetres ? QStringLiteral(" mm") : QStringLiteral(" in"));
}

// The tests build on each other: a known paper, then bounded counts, then finite lengths, and only
// then the overlap and fit arithmetic that relies on them. The first failure is the one reported.
QString sheetEntryProblem(const SheetEntry &e)
{
    if (paperCodeOf(e.paper) == 0)
        return QStringLiteral("%1: labels are printed on Letter, Legal or A4 paper, not \"%2\"").arg(e.name(), e.paper);
    // Each count is bounded before the product is taken, so `labels()` multiplies at most 80 x 80
    // and cannot overflow. 8 x 20 passes the single bounds and is refused as 160 labels.
    if (e.columns <= 0 || e.rows <= 0 || e.columns > kMaxLabelsPerSheet || e.rows > kMaxLabelsPerSheet
        || e.labels() > kMaxLabelsPerSheet)
        return QStringLiteral("%1: a label type holds 1 to %2 labels, not %3 x %4")
            .arg(e.name())
            .arg(kMaxLabelsPerSheet)
            .arg(e.columns)
            .arg(e.rows);
    // Margins, pitches and corner radius need only be finite here; a pitch of 0 is fine for a
    // single column or row, where it is never used.
    if (!positive(e.labelWidth) || !positive(e.labelHeight) || !std::isfinite(e.left) || !std::isfinite(e.top)
        || !std::isfinite(e.pitchX) || !std::isfinite(e.pitchY) || !std::isfinite(e.cornerRadius))
        return QStringLiteral("%1: its label size is no positive number").arg(e.name());
    // Labels may touch (pitch = size) but never overlap.
    if ((e.columns > 1 && e.pitchX < e.labelWidth - 1e-6) || (e.rows > 1 && e.pitchY < e.labelHeight - 1e-6))
        return QStringLiteral("%1: its labels overlap").arg(e.name());
    // The fit test works on a record, so the entry is laid into a scratch one. Type 1 stands in
    // because it is not the landscape type; its name in the message is then swapped for the
    // entry's, which depends on the exact wording "label type 1". An empty result stays empty.
    TLabelSettings record;
    applySheet(e, record);
    return sheetFitProblem(1, record, labelPaper(paperCodeOf(e.paper), false)).replace(QStringLiteral("label type 1"), e.name());
}

void applySheet(const SheetEntry &e, TLabelSettings &r)
{
    r.Columns = e.columns;
    r.Rows = e.rows;
    r.SheetLeft = float(e.left);
    r.SheetTop = float(e.top);
    r.LabelWidth = float(e.labelWidth);
    r.LabelHeight = float(e.labelHeight);
    // One column or row has no gap to keep.
    r.GapX = e.columns > 1 ? float(e.pitchX - e.labelWidth) : 0.0f;
    // Pitch runs from corner to corner, a gap from edge to edge: a pitch of 2.75 with a width of
    // 2.625 leaves 0.125.
    r.GapY = e.rows > 1 ? float(e.pitchY - e.labelHeight) : 0.0f;
}

SheetSources defaultSheetSources(const QString &programFolder, const QString &dataFolder)
{
    SheetSources sources;
    sources.userFile = QDir(dataFolder).filePath(QString::fromLatin1(kUserSheetsFile));
    sources.shippedFile = QDir(programFolder).filePath(QString::fromLatin1(kShippedSheetsFile));
    const QString named = QProcessEnvironment::systemEnvironment().value(QStringLiteral("ENVELOPIA_SHEET_TEMPLATES"));
    // Being set is what counts, not the value: a variable set to nothing splits into an empty list
    // and so turns the template folders off.
    if (QProcessEnvironment::systemEnvironment().contains(QStringLiteral("ENVELOPIA_SHEET_TEMPLATES")))
        sources.templateFolders = named.split(u':', Qt::SkipEmptyParts);
    else
        sources.templateFolders = {QStringLiteral("/usr/share/libglabels-3.0/templates"),
                                   QStringLiteral("/usr/local/share/libglabels-3.0/templates"),
                                   QStringLiteral("/usr/share/glabels/templates")};
    return sources;
}

SheetCatalogue SheetCatalogue::load(const SheetSources &sources)
{
    SheetCatalogue catalogue;
    // The user's file must come first, because `add` lets the earlier entry win.
    for (const QString &file : {sources.userFile, sources.shippedFile}) {
        // Not there is no sheet; a link to nothing or a loop is named.
        if (file.isEmpty() || (!QFileInfo::exists(file) && !QFileInfo(file).isSymLink()))
            continue;
        const SheetTextReading reading = readSheetText(readSmallFile(file, catalogue.m_problems), file);
        const qsizetype before = catalogue.m_entries.size();
        catalogue.add(reading.entries);
        // The difference in size counts only entries really added, not those dropped as
        // duplicates.
        catalogue.m_sourceCounts << QStringLiteral("%1: %2").arg(file).arg(catalogue.m_entries.size() - before);
        catalogue.noteSkipped(QStringLiteral("lines that are no sheet"), reading.skipped);
        catalogue.m_problems << reading.problems;
    }
    for (const QString &folder : sources.templateFolders) {
        const QDir dir(folder);
        if (!dir.exists())
            continue;
        const qsizetype before = catalogue.m_entries.size();
        // Sorting by name fixes which of two files wins a duplicate, whatever order the file
        // system lists them in.
        for (const QFileInfo &file : dir.entryInfoList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name)) {
            const SheetTemplateReading reading =
                readSheetTemplates(readSmallFile(file.filePath(), catalogue.m_problems), file.filePath());
            catalogue.add(reading.entries);
            for (auto it = reading.skippedFor.begin(); it != reading.skippedFor.end(); ++it)
                catalogue.noteSkipped(it.key(), it.value());
            if (!reading.problem.isEmpty())
                catalogue.m_problems << file.filePath() + QStringLiteral(": ") + reading.problem;
        }
        catalogue.m_sourceCounts << QStringLiteral("%1: %2").arg(folder).arg(catalogue.m_entries.size() - before);
    }
    return catalogue;
}

QString brandFamily(const QString &brand)
{
    // One maker sells under several names, and the sources spell them
    // differently: the shipped file says "Avery Zweckform", the
    // distribution's templates "Zweckform".
    static const std::pair<const char *, const char *> kAliases[] = {
        {"zweckform", "avery zweckform"},
        {"avery-zweckform", "avery zweckform"},
        {"avery dennison", "avery"},
    };
    // Aliases are compared after folding, so the table's keys must be lower case with single
    // blanks. "Avery  Dennison" becomes "avery dennison" and then "avery".
    const QString folded = brand.simplified().toCaseFolded();
    for (const auto &[alias, family] : kAliases) {
        if (folded == QLatin1String(alias))
            return QString::fromLatin1(family);
    }
    return folded;
}

void SheetCatalogue::noteSkipped(const QString &reason, int count)
{
    if (count <= 0)
        return;
    // The total and the per-reason counts change only here, together, so the total stays their
    // sum.
    m_skipped += count;
    m_skippedFor[reason] += count;
}

QString SheetCatalogue::skippedSummary() const
{
    QStringList parts;
    for (auto it = m_skippedFor.begin(); it != m_skippedFor.end(); ++it)
        parts << QStringLiteral("%1 %2").arg(it.value()).arg(it.key());
    return parts.join(QStringLiteral(", "));
}

void SheetCatalogue::add(const QList<SheetEntry> &entries)
{
    for (const SheetEntry &entry : entries) {
        // `simplified` leaves no tab inside the brand, so the first tab always marks where the
        // code begins.
        const QString key = brandFamily(entry.brand) + u'\t' + entry.code.toCaseFolded();
        if (m_names.contains(key))
            continue;
        m_names.insert(key);
        m_entries.append(entry);
    }
}

QList<SheetEntry> SheetCatalogue::search(const QString &text) const
{
    // A label size ("2x4", "63.5 x 38.1 mm") finds the sheets of that size
    // first, then whatever its words find.
    QList<SheetEntry> bySize;
    if (const auto size = parseLabelSize(text)) {
        for (const SheetEntry &e : m_entries) {
            if (labelSizeMatches(e, *size))
                bySize.append(e);
        }
    }
    const QStringList words = text.simplified().split(u' ', Qt::SkipEmptyParts);
    QList<SheetEntry> found;
    for (const SheetEntry &e : m_entries) {
        const QString haystack = e.brand + u' ' + e.code + u' ' + e.description + u' ' + e.paper;
        // With no words `all_of` is true, which is how an empty text returns every entry. Sheets
        // already found by size are not listed twice.
        if (std::all_of(words.begin(), words.end(),
                        [&](const QString &w) { return haystack.contains(w, Qt::CaseInsensitive); })
            && !bySize.contains(e))
            found.append(e);
    }
    // A sheet whose code is one of the words comes first: "5160" before
    // "15160" and "55160".
    std::stable_partition(found.begin(), found.end(), [&](const SheetEntry &e) {
        // The partition is stable, so both groups keep the catalogue's order, and with it the
        // precedence of the sources.
        return std::any_of(words.begin(), words.end(), [&](const QString &w) { return e.code.compare(w, Qt::CaseInsensitive) == 0; });
    });
    return bySize + found;
}

std::optional<SheetEntry> SheetCatalogue::matching(const TLabelSettings &record, int paperCode) const
{
    for (const SheetEntry &e : m_entries) {
        if (paperCodeOf(e.paper) != paperCode)
            continue;
        TLabelSettings geometry;
        applySheet(e, geometry);
        // The tolerance absorbs rounding from unit conversion and float storage; an exact
        // comparison would miss sheets that are the same.
        const auto near = [](float a, float b) { return std::abs(double(a) - double(b)) < 0.001; };
        // Gaps count only with two or more columns or rows. `applySheet` writes 0 for a single
        // one, while the record may still hold another value there.
        if (geometry.Columns == record.Columns && geometry.Rows == record.Rows
            && near(geometry.LabelWidth, record.LabelWidth) && near(geometry.LabelHeight, record.LabelHeight)
            && near(geometry.SheetLeft, record.SheetLeft) && near(geometry.SheetTop, record.SheetTop)
            && (record.Columns < 2 || near(geometry.GapX, record.GapX))
            && (record.Rows < 2 || near(geometry.GapY, record.GapY)))
            return e;
    }
    return std::nullopt;
}

QList<SheetEntry> SheetCatalogue::named(const QString &name) const
{
    const QString wanted = name.simplified();
    // "Zweckform 3474" names the sheet kept as "Avery Zweckform 3474".
    const qsizetype lastBlank = wanted.lastIndexOf(u' ');
    // The last blank splits brand from code: "Zweckform 3474" gives the family "avery zweckform"
    // and the code "3474". A name without a blank has no family and can match only as a whole name
    // or a bare code.
    const QString wantedFamily = lastBlank > 0 ? brandFamily(wanted.left(lastBlank)) : QString();
    const QString wantedCode = wanted.mid(lastBlank + 1);
    QList<SheetEntry> byName;
    QList<SheetEntry> byCode;
    for (const SheetEntry &e : m_entries) {
        // The whole name is compared first because a code may itself contain a blank, which the
        // split would cut in the wrong place.
        if (e.name().simplified().compare(wanted, Qt::CaseInsensitive) == 0
            || (!wantedFamily.isEmpty() && brandFamily(e.brand) == wantedFamily
                && e.code.compare(wantedCode, Qt::CaseInsensitive) == 0))
            byName.append(e);
        else if (e.code.compare(wanted, Qt::CaseInsensitive) == 0)
            byCode.append(e);
    }
    // Bare code matches are a fallback, used only when no entry matched by brand and code.
    return byName.isEmpty() ? byCode : byName;
}

} // namespace envelopia
