/*
 * Reads and writes the tab-separated sheet list, one sheet a line, and adds a sheet to the user's
 * copy of it. Reading converts lengths to inches and lets an entry through only after
 * sheetEntryProblem accepts it; a refused line is counted and the rest is still read. Writing puts
 * the fields in the order the reader expects, so a change to the columns has to be made on both
 * sides. Adding uses both directions: the reader finds the line to replace, and the writer makes
 * the new one.
 */
#include "labels/SheetCatalogueText.h"

#include "common/AtomicFile.h"
#include "common/FileError.h"
#include "common/RegularFile.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>

#include <array>
#include <cmath>
#include <optional>

namespace envelopia {
namespace {

// Five text fields, the unit last, and then nine numbers.
constexpr int kFieldCount = 14;
constexpr int kProblemsKept = 5;
constexpr double kMillimetresPerInch = 25.4;

std::optional<double> number(QStringView text)
{
    bool ok = false;
    // The C locale makes the point the decimal sign whatever the user's system is set to. An empty
    // field is no number.
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

QString written(double inches, bool millimetres)
{
    // Rounded to what the unit gives exactly: a hundredth of a millimetre,
    // a ten-thousandth of an inch.
    const double value = millimetres ? inches * kMillimetresPerInch : inches;
    // Decimals are always printed first, so the pattern strips only zeros behind the point:
    // "63.50" becomes "63.5" and "100.00" becomes "100".
    return QLocale::c().toString(value, 'f', millimetres ? 2 : 4).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

} // namespace

SheetTextReading readSheetText(QByteArrayView bytes, const QString &source)
{
    SheetTextReading reading;
    const QString text = QString::fromUtf8(bytes);
    qsizetype lineNumber = 0;
    for (QStringView line : QStringView(text).split(u'\n')) {
        ++lineNumber;
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(u'#'))
            continue;
        // The untrimmed line is split, so an empty description or a trailing empty field keeps its
        // place.
        const QList<QStringView> f = line.split(u'\t');
        const auto refuse = [&](const QString &why) {
            // Each refused line is counted, but only the first five are explained: eight bad lines
            // give skipped = 8 and five problems.
            ++reading.skipped;
            if (reading.problems.size() < kProblemsKept)
                reading.problems << QStringLiteral("%1 line %2: %3").arg(source).arg(lineNumber).arg(why);
        };
        if (f.size() != kFieldCount) {
            refuse(QStringLiteral("%1 fields, not %2").arg(f.size()).arg(kFieldCount));
            continue;
        }
        const QString unit = f[4].trimmed().toString();
        if (unit != QLatin1String("in") && unit != QLatin1String("mm")) {
            refuse(QStringLiteral("the unit is \"in\" or \"mm\", not \"%1\"").arg(unit));
            continue;
        }
        const double toInches = unit == QLatin1String("mm") ? 1 / kMillimetresPerInch : 1;
        std::array<double, 9> values{};
        bool numbers = true;
        for (std::size_t i = 0; i < values.size(); ++i) {
            const auto value = number(f[qsizetype(5 + i)]);
            numbers = numbers && value.has_value();
            values[i] = value.value_or(0);
        }
        // The counts must be whole and within 1000 before they are cast, because converting a
        // double that does not fit an int is undefined. NaN fails the floor comparison and
        // infinity the range. Zero and negative counts are left to sheetEntryProblem.
        if (!numbers || values[3] != std::floor(values[3]) || values[4] != std::floor(values[4])
            || std::abs(values[3]) > 1000 || std::abs(values[4]) > 1000) {
            refuse(QStringLiteral("a length or count is no number"));
            continue;
        }
        SheetEntry e;
        e.brand = f[0].trimmed().toString();
        e.code = f[1].trimmed().toString();
        e.description = f[2].trimmed().toString();
        e.paper = f[3].trimmed().toString();
        // Only lengths are scaled, not the two counts: 63.5 in a millimetre line becomes 2.5
        // inches.
        e.labelWidth = values[0] * toInches;
        e.labelHeight = values[1] * toInches;
        e.cornerRadius = values[2] * toInches;
        e.columns = int(values[3]);
        e.rows = int(values[4]);
        e.left = values[5] * toInches;
        e.top = values[6] * toInches;
        e.pitchX = values[7] * toInches;
        e.pitchY = values[8] * toInches;
        e.source = source;
        if (e.brand.isEmpty() || e.code.isEmpty()) {
            refuse(QStringLiteral("a sheet needs a brand and a code"));
            continue;
        }
        if (const QString problem = sheetEntryProblem(e); !problem.isEmpty()) {
            refuse(problem);
            continue;
        }
        reading.entries.append(e);
    }
    return reading;
}

void addUserSheet(const QString &path, const SheetEntry &entry)
{
    FileOpening opening;
    const auto old = readRegularFile(path, kLargestDataFile, &opening);
    // A missing file just means this is the first sheet. Any other failure must stop here, before
    // writing, or the user's existing list would be replaced by the one new line.
    if (!old && opening.outcome != FileOpening::Missing)
        throw FileError(QStringLiteral("Cannot add to the catalogue: ") + opening.error);
    const auto sameSheet = [&](const SheetEntry &e) {
        return e.brand.compare(entry.brand, Qt::CaseInsensitive) == 0
            && e.code.compare(entry.code, Qt::CaseInsensitive) == 0;
    };
    // Every line the user wrote is kept as it stands (notes, and lines this
    // program cannot read, which another version may); only a sheet of the
    // same brand and code gives way to the new one, which goes at the end.
    QByteArray bytes;
    if (old) {
        for (const QByteArray &line : old->split('\n')) {
            // Each line is read by itself, so notes and unreadable lines yield no entry and are
            // copied unchanged.
            const QList<SheetEntry> onLine = readSheetText(line, path).entries;
            if (onLine.size() == 1 && sameSheet(onLine.first()))
                continue;
            bytes += line + '\n';
        }
        // For "a\nb\n" the split gives three parts, the last one empty, and the loop writes one
        // line end too many.
        bytes.chop(1); // the split gave one line more than there were line ends
        // A last line without a line end gets one, or the new sheet would run on from it.
        if (!bytes.isEmpty() && !bytes.endsWith('\n'))
            bytes += '\n';
    }
    const QByteArray added = sheetText({entry});
    // A new or emptied file takes the heading line too; otherwise the heading is cut off at its
    // line end and only the sheet is appended.
    bytes += bytes.isEmpty() ? added : added.mid(added.indexOf('\n') + 1);
    writeFileOrThrow(path, bytes);
}

QByteArray sheetText(const QList<SheetEntry> &entries)
{
    QString text = QStringLiteral("# brand\tcode\tdescription\tpaper\tunit\twidth\theight\tcorner radius\tcolumns\trows"
                                  "\tleft\ttop\thorizontal pitch\tvertical pitch\n");
    for (const SheetEntry &e : entries) {
        const bool mm = isMetricSheet(e);
        // A tab or line end inside a text would shift the fields or split the line when it is read
        // back.
        const auto clean = [](QString s) { return s.replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' '); };
        QStringList fields = {clean(e.brand), clean(e.code), clean(e.description), clean(e.paper),
                              mm ? QStringLiteral("mm") : QStringLiteral("in")};
        for (const double length : {e.labelWidth, e.labelHeight, e.cornerRadius})
            fields << written(length, mm);
        fields << QString::number(e.columns) << QString::number(e.rows);
        for (const double length : {e.left, e.top, e.pitchX, e.pitchY})
            fields << written(length, mm);
        text += fields.join(u'\t') + u'\n';
    }
    return text.toUtf8();
}

} // namespace envelopia
