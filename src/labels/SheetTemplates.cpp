#include "labels/SheetTemplates.h"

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

std::optional<double> attributeLength(const QXmlStreamAttributes &a, QLatin1String name)
{
    return a.hasAttribute(name) ? templateLengthInches(a.value(name)) : std::nullopt;
}

} // namespace

std::optional<double> templateLengthInches(QStringView text)
{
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
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value * toInches;
}

SheetTemplateReading readSheetTemplates(QByteArrayView xml, const QString &source)
{
    SheetTemplateReading reading;
    QXmlStreamReader in(xml.toByteArray());
    // Equivalents name a template of the same brand read before them.
    QHash<QString, SheetEntry> byName;
    std::optional<TemplateDraft> draft;
    bool inRectangle = false;
    const auto finish = [&] {
        TemplateDraft &d = *draft;
        SheetEntry &e = d.entry;
        const bool usable = d.rectangles == 1 && d.otherShapes == 0 && d.layouts == 1 && d.lengthsRead
                         && !e.brand.isEmpty() && !e.code.isEmpty() && sheetEntryProblem(e).isEmpty();
        if (!usable) {
            reading.skipped += 1 + int(d.aliases.size());
        } else {
            reading.entries.append(e);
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
                    const auto known = byName.constFind((d.entry.brand + u' ' + a.value(QLatin1String("equiv")).toString()).toCaseFolded());
                    if (known == byName.constEnd()) {
                        ++reading.skipped;
                    } else {
                        SheetEntry e = *known;
                        e.brand = d.entry.brand;
                        e.code = d.entry.code;
                        reading.entries.append(e);
                    }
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
                draft->lengthsRead = draft->lengthsRead && width && height;
                draft->entry.labelWidth = width.value_or(0);
                draft->entry.labelHeight = height.value_or(0);
                draft->entry.cornerRadius = attributeLength(a, QLatin1String("round")).value_or(0);
            } else if (draft && name.startsWith(u"Label-")) {
                ++draft->otherShapes;
            } else if (draft && inRectangle && name == u"Layout") {
                if (++draft->layouts > 1)
                    continue;
                bool counts = false;
                const int nx = a.value(QLatin1String("nx")).toInt(&counts);
                bool ok = false;
                const int ny = a.value(QLatin1String("ny")).toInt(&ok);
                const auto x0 = attributeLength(a, QLatin1String("x0"));
                const auto y0 = attributeLength(a, QLatin1String("y0"));
                const auto dx = a.hasAttribute(QLatin1String("dx")) ? attributeLength(a, QLatin1String("dx")) : std::optional<double>(0);
                const auto dy = a.hasAttribute(QLatin1String("dy")) ? attributeLength(a, QLatin1String("dy")) : std::optional<double>(0);
                draft->lengthsRead = draft->lengthsRead && counts && ok && x0 && y0 && dx && dy;
                draft->entry.columns = nx;
                draft->entry.rows = ny;
                draft->entry.left = x0.value_or(0);
                draft->entry.top = y0.value_or(0);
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
    if (in.hasError()) {
        if (draft)
            ++reading.skipped; // the template the damage cut short
        reading.problem = QStringLiteral("line %1: %2").arg(in.lineNumber()).arg(in.errorString());
    }
    return reading;
}

} // namespace envelopia
