/*
 * Reads the XML of label templates in one pass and turns the usable ones into catalogue entries
 * with lengths in inches. A draft gathers what one `Template` element says; at the end tag,
 * `finish` either adds it together with its aliases or counts it as skipped under a reason.
 * Templates that only refer to another are set aside during the pass and filled in afterwards from
 * an index of brand and part. The draft and that index are the state the steps share, so the
 * references can be resolved only once the reading loop has ended.
 */
#include "labels/SheetTemplates.h"

#include "labels/LabelTypes.h"

#include <QHash>
#include <QXmlStreamReader>

#include <cmath>

namespace envelopia {
namespace {

// The paper names of the templates; "Other" gives its own width and height.
QString paperName(QStringView size)
{
    if (size == u"US-Letter")
        return QStringLiteral("Letter");
    if (size == u"US-Legal")
        return QStringLiteral("Legal");
    if (size == u"A4")
        return QStringLiteral("A4");
    // Any other size goes through as written; `paperCodeOf` in `skipReason` then tells whether it
    // is a known paper.
    return size.toString();
}

// A template as read: its label shape, the layouts of its one rectangle.
struct TemplateDraft {
    SheetEntry entry;
    int rectangles = 0;
    int otherShapes = 0;
    int layouts = 0;
    bool lengthsRead = true;
    QList<std::pair<QString, QString>> aliases; // brand, part
};

// A missing attribute and an unreadable one both give nullopt, while one that is present but empty
// gives 0.
std::optional<double> attributeLength(const QXmlStreamAttributes &a, QLatin1String name)
{
    return a.hasAttribute(name) ? templateLengthInches(a.value(name)) : std::nullopt;
}

// Labels that overlap by less than a point are the template's rounding (a
// pitch written to two decimals): the pitch is taken as written and the
// label as wide as the pitch, so they touch.
constexpr double kRoundingOverlap = 1.0 / 72;

// The limit is about 0.0139 in: a label 2.63 wide at a pitch of 2.62 overlaps by 0.01 and becomes
// 2.62 wide, while an overlap of 0.02 is left for the checks to find. With a single column or row
// there is no neighbour, so that direction is not touched.
void takeRoundingOverlap(SheetEntry &e)
{
    if (e.columns > 1 && e.pitchX < e.labelWidth && e.labelWidth - e.pitchX < kRoundingOverlap)
        e.labelWidth = e.pitchX;
    if (e.rows > 1 && e.pitchY < e.labelHeight && e.labelHeight - e.pitchY < kRoundingOverlap)
        e.labelHeight = e.pitchY;
}

// Why a template read whole is not taken, in a few words for the summary.
QString skipReason(const TemplateDraft &d)
{
    // Meant for a draft that `finish` has already refused. The tests run in order and the first
    // that holds gives the reason; the last line is the remainder, for what `sheetEntryProblem`
    // refuses and no earlier test explains.
    const SheetEntry &e = d.entry;
    if (d.rectangles != 1 || d.otherShapes != 0)
        return QStringLiteral("not rectangular");
    if (d.layouts != 1)
        return QStringLiteral("several layouts");
    if (!d.lengthsRead)
        return QStringLiteral("a length that is no number");
    if (e.brand.isEmpty() || e.code.isEmpty())
        return QStringLiteral("no brand or part");
    if (paperCodeOf(e.paper) == 0)
        return QStringLiteral("another paper");
    if (e.columns <= 0 || e.rows <= 0 || e.labels() > kMaxLabelsPerSheet)
        return QStringLiteral("over %1 labels").arg(kMaxLabelsPerSheet);
    if ((e.columns > 1 && e.pitchX < e.labelWidth) || (e.rows > 1 && e.pitchY < e.labelHeight))
        return QStringLiteral("overlapping labels");
    return QStringLiteral("off the paper");
}

// A template that takes another's geometry, resolved once the whole file is
// read (it may name one written after it, or another equivalent).
struct Equivalent {
    SheetEntry entry; // brand, code and description of its own
    QString names;    // the part it is equivalent to
};

} // namespace

std::optional<double> templateLengthInches(QStringView text)
{
    // Each unit must be two characters long, because the loop chops exactly two from the end. The
    // factors turn the unit into inches: a point is 1/72 in and a pica 12 points.
    static const std::pair<const char16_t *, double> kUnits[] = {
        {u"in", 1.0}, {u"mm", 1 / 25.4}, {u"cm", 1 / 2.54}, {u"pt", 1 / 72.0}, {u"pc", 12 / 72.0}};
    QStringView number = text.trimmed();
    double toInches = 1 / 72.0; // a plain number is in points
    for (const auto &[unit, factor] : kUnits) {
        if (number.endsWith(QStringView(unit))) {
            number.chop(2);
            toInches = factor;
            break;
        }
    }
    bool ok = false;
    const double value = number.trimmed().toDouble(&ok);
    // Tested before `ok`, since converting an empty text fails: an empty value, or a unit with no
    // number before it, is 0 and not an error.
    if (number.trimmed().isEmpty())
        return 0.0;
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    // "66.7mm" gives 66.7 / 25.4, about 2.626; a plain "36" counts as points and gives 0.5.
    return value * toInches;
}

SheetTemplateReading readSheetTemplates(QByteArrayView xml, const QString &source)
{
    SheetTemplateReading reading;
    QXmlStreamReader in(xml.toByteArray());
    // Equivalents name a template of the same brand read before them.
    QHash<QString, SheetEntry> byName;
    QList<Equivalent> equivalents;
    std::optional<TemplateDraft> draft;
    bool inRectangle = false;
    const auto skip = [&](const QString &reason, int count) {
        reading.skipped += count;
        reading.skippedFor[reason] += count;
    };
    // Needs an open draft and leaves none. The rounding is taken out first, so that the checks see
    // labels that touch instead of overlapping slightly.
    const auto finish = [&] {
        TemplateDraft &d = *draft;
        SheetEntry &e = d.entry;
        takeRoundingOverlap(e);
        const bool usable = d.rectangles == 1 && d.otherShapes == 0 && d.layouts == 1 && d.lengthsRead
                         && !e.brand.isEmpty() && !e.code.isEmpty() && sheetEntryProblem(e).isEmpty();
        if (!usable) {
            // The aliases are lost with their template, so one with three aliases adds 4 to the
            // count.
            skip(skipReason(d), 1 + int(d.aliases.size()));
        } else {
            reading.entries.append(e);
            // The key is case-folded so that references match in any case. Inserting replaces an
            // earlier value: of two templates with the same brand and part, the later one serves
            // the equivalents, though both stay in the entries.
            byName.insert((e.brand + u' ' + e.code).toCaseFolded(), e);
            for (const auto &[brand, part] : d.aliases) {
                SheetEntry alias = e;
                alias.brand = brand;
                alias.code = part;
                reading.entries.append(alias);
            }
        }
        draft.reset();
    };
    while (!in.atEnd()) {
        in.readNext();
        if (in.isStartElement()) {
            const QStringView name = in.name();
            const QXmlStreamAttributes a = in.attributes();
            if (name == u"Template") {
                if (draft)
                    finish();
                TemplateDraft d;
                d.entry.brand = a.value(QLatin1String("brand")).toString().trimmed();
                d.entry.code = a.value(QLatin1String("part")).toString().trimmed();
                d.entry.description = (a.hasAttribute(QLatin1String("_description")) ? a.value(QLatin1String("_description")) : a.value(QLatin1String("description")))
                                          .toString()
                                          .trimmed();
                d.entry.paper = paperName(a.value(QLatin1String("size")));
                d.entry.source = source;
                if (a.hasAttribute(QLatin1String("equiv"))) {
                    // An equivalent takes the geometry of the one it names.
                    equivalents.append({d.entry, a.value(QLatin1String("equiv")).toString().trimmed()});
                    // Reads past the end tag of this template, so its children are not taken for
                    // parts of a draft and the end-tag branch below never sees it.
                    in.skipCurrentElement();
                    continue;
                }
                draft = d;
            } else if (draft && name == u"Alias") {
                draft->aliases.append({a.value(QLatin1String("brand")).toString().trimmed(), a.value(QLatin1String("part")).toString().trimmed()});
            } else if (draft && name == u"Label-rectangle") {
                ++draft->rectangles;
                inRectangle = true;
                const auto width = attributeLength(a, QLatin1String("width"));
                const auto height = attributeLength(a, QLatin1String("height"));
                // One unreadable length marks the whole draft, and later good ones cannot clear
                // it. A missing width or height counts as unreadable too; the corner radius is
                // optional and falls back to 0.
                draft->lengthsRead = draft->lengthsRead && width && height;
                draft->entry.labelWidth = width.value_or(0);
                draft->entry.labelHeight = height.value_or(0);
                draft->entry.cornerRadius = attributeLength(a, QLatin1String("round")).value_or(0);
            } else if (draft && name.startsWith(u"Label-")) {
                // The rectangle is matched by the branch above, so this prefix catches the other
                // label shapes, any of which rules the template out.
                ++draft->otherShapes;
            } else if (draft && inRectangle && name == u"Layout") {
                // A further layout is only counted; the first one's values stay, and the count
                // makes `finish` refuse the template.
                if (++draft->layouts > 1)
                    continue;
                bool counts = false;
                const int nx = a.value(QLatin1String("nx")).toInt(&counts);
                bool ok = false;
                const int ny = a.value(QLatin1String("ny")).toInt(&ok);
                const auto x0 = attributeLength(a, QLatin1String("x0"));
                const auto y0 = attributeLength(a, QLatin1String("y0"));
                // The steps may be left out and are then 0, but one that is present and unreadable
                // still gives nullopt and spoils the draft. The origin has no such default.
                const auto dx = a.hasAttribute(QLatin1String("dx")) ? attributeLength(a, QLatin1String("dx")) : std::optional<double>(0);
                const auto dy = a.hasAttribute(QLatin1String("dy")) ? attributeLength(a, QLatin1String("dy")) : std::optional<double>(0);
                draft->lengthsRead = draft->lengthsRead && counts && ok && x0 && y0 && dx && dy;
                draft->entry.columns = nx;
                draft->entry.rows = ny;
                draft->entry.left = x0.value_or(0);
                draft->entry.top = y0.value_or(0);
                // One column has no step to a next one, so its pitch is the label width whatever
                // `dx` says. The width is known by now, since the rectangle's start tag comes
                // before the layout inside it.
                draft->entry.pitchX = nx > 1 ? dx.value_or(0) : draft->entry.labelWidth;
                draft->entry.pitchY = ny > 1 ? dy.value_or(0) : draft->entry.labelHeight;
            }
        } else if (in.isEndElement()) {
            if (in.name() == u"Template" && draft)
                finish();
            else if (in.name() == u"Label-rectangle")
                inRectangle = false;
        }
    }
    // `atEnd()` also turns true on an XML error, so the loop stops there. Templates finished
    // before it are kept; one still open is dropped, even if its layout had been read.
    if (in.hasError()) {
        if (draft)
            skip(QStringLiteral("cut short by damage"), 1);
        reading.problem = QStringLiteral("line %1: %2").arg(in.lineNumber()).arg(in.errorString());
    }
    // Equivalents of equivalents resolve in as many rounds as the chain is
    // long; what names nothing known is skipped.
    for (bool resolved = true; resolved && !equivalents.isEmpty();) {
        resolved = false;
        for (qsizetype i = 0; i < equivalents.size();) {
            const Equivalent &q = equivalents[i];
            const auto known = byName.constFind((q.entry.brand + u' ' + q.names).toCaseFolded());
            if (known == byName.constEnd()) {
                ++i;
                continue;
            }
            // Copied before the insert below, which may move the table's contents and invalidate
            // `known`.
            SheetEntry e = *known;
            e.brand = q.entry.brand;
            e.code = q.entry.code;
            reading.entries.append(e);
            byName.insert((e.brand + u' ' + e.code).toCaseFolded(), e);
            // The next element slides into place `i`, so the index is not advanced here.
            equivalents.removeAt(i);
            resolved = true;
        }
    }
    if (!equivalents.isEmpty())
        skip(QStringLiteral("equivalent of an unknown sheet"), int(equivalents.size()));
    return reading;
}

} // namespace envelopia
