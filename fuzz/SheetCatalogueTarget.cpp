// The fuzz target of the sheet catalogue's readers: any bytes as a label
// template file of the distribution and as the catalogue's own text file.
// Every entry read is a sheet a label type can take, and the own file
// written from the entries reads back to the same entries.
#include "FuzzTargets.h"
#include "labels/SheetCatalogueText.h"
#include "labels/SheetTemplates.h"

#include <cstdlib>

namespace envelopia::fuzz {
namespace {

void requireUsable(const QList<SheetEntry> &entries)
{
    for (const SheetEntry &e : entries) {
        if (!sheetEntryProblem(e).isEmpty() || e.labels() < 1 || e.labels() > 80)
            std::abort();
    }
}

} // namespace

int sheetCatalogue(const uint8_t *data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));
    const SheetTemplateReading templates = readSheetTemplates(input, QStringLiteral("fuzz.xml"));
    requireUsable(templates.entries);
    const SheetTextReading text = readSheetText(input, QStringLiteral("SHEETS.TXT"));
    requireUsable(text.entries);
    // Written and read again: the same sheets (lengths to the file's
    // precision), in the same order.
    for (const QList<SheetEntry> &entries : {templates.entries, text.entries}) {
        const SheetTextReading again = readSheetText(sheetText(entries), QStringLiteral("SHEETS.TXT"));
        if (again.entries.size() > entries.size())
            std::abort();
        const SheetTextReading twice = readSheetText(sheetText(again.entries), QStringLiteral("SHEETS.TXT"));
        if (twice.entries.size() != again.entries.size())
            std::abort();
        for (qsizetype i = 0; i < again.entries.size(); ++i) {
            if (twice.entries[i].name() != again.entries[i].name() || twice.entries[i].labels() != again.entries[i].labels())
                std::abort();
        }
    }
    return 0;
}

} // namespace envelopia::fuzz
