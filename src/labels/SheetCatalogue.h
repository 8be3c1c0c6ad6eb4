#pragma once
// The catalogue of real label sheets by brand and product code ("Avery
// 5160", "L7163"): the user's own entries, the sheets shipped in the
// program folder, and the label-template database a distribution installs
// for label programs, merged in that order (the first of a brand and code
// wins). An entry gives a label type's sheet geometry; the types and their
// file stay as they are until the user saves.
#include "labels/LabelSettings.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace envelopia {

// The name a maker's brands share, case folded ("Zweckform" and "Avery
// Zweckform" are one).
QString brandFamily(const QString &brand);

struct SheetEntry {
    QString brand;
    QString code;
    QString description;
    QString paper; // "Letter", "Legal" or "A4"
    // Inches; the first label's top-left corner from the paper's, and the
    // distance from one label's corner to the next one's.
    double labelWidth = 0;
    double labelHeight = 0;
    double cornerRadius = 0;
    int columns = 0;
    int rows = 0;
    double left = 0;
    double top = 0;
    double pitchX = 0;
    double pitchY = 0;
    QString source; // the file it came from

    QString name() const { return brand + u' ' + code; }
    int labels() const { return columns * rows; }
    bool operator==(const SheetEntry &) const = default;
};

// The paper code the print options carry (kLetterPaperCode, kLegalPaperCode,
// kA4PaperCode); 0 for a paper the program does not print labels on.
int paperCodeOf(const QString &paper);
// "Letter", "Legal" or "A4" for a paper code (Letter for any other).
QString paperNameOf(int code);
// A4 sheets are stated in millimetres, the others in inches.
bool isMetricSheet(const SheetEntry &entry);
// The label size as the windows and the command line show it: "2.625 x 1
// in" or "63.5 x 38.1 mm".
QString sheetLabelSize(const SheetEntry &entry, bool millimetres);
// Why the entry cannot be a label type's sheet (no labels or more than 80,
// a size that is no positive number, a label off its paper); empty when it
// can.
QString sheetEntryProblem(const SheetEntry &entry);
// The entry's geometry in a label type's record (sizes, margins, gaps);
// the label contents stay.
void applySheet(const SheetEntry &entry, TLabelSettings &record);

struct SheetSources {
    QString userFile;                // the user's own sheets (data folder)
    QString shippedFile;             // the program folder's sheets
    QStringList templateFolders;     // the distribution's template files
};
// Where the program looks: MYSHEETS.TXT in the data folder, SHEETS.TXT in
// the program folder, and the label-template folders of the distribution
// (ENVELOPIA_SHEET_TEMPLATES, when set, names them instead: folders
// separated by ':').
SheetSources defaultSheetSources(const QString &programFolder, const QString &dataFolder);
inline constexpr char kShippedSheetsFile[] = "SHEETS.TXT";
inline constexpr char kUserSheetsFile[] = "MYSHEETS.TXT";

class SheetCatalogue {
public:
    static SheetCatalogue load(const SheetSources &sources);
    // Adds entries in order; an entry whose brand (or another name of the
    // same maker) and code are already there is left out (the earlier
    // source wins).
    void add(const QList<SheetEntry> &entries);

    const QList<SheetEntry> &entries() const { return m_entries; }
    // Entries of each source's file, by file, and what was skipped.
    QStringList sourceCounts() const { return m_sourceCounts; }
    int skipped() const { return m_skipped; }
    // How many were skipped for each reason ("not rectangular": 30).
    const QMap<QString, int> &skippedFor() const { return m_skippedFor; }
    // "30 not rectangular, 2 several layouts": every reason with its count.
    QString skippedSummary() const;
    // Each file that could not be read, or was read only in part, and why.
    const QStringList &problems() const { return m_problems; }

    // Every entry whose brand, code, description or paper holds each word of
    // `text` (case aside), those whose code is one of the words first; all
    // entries for an empty text.
    QList<SheetEntry> search(const QString &text) const;
    // The entries `name` names: "Avery 5160" (brand and code) or "5160" (the
    // code of any brand). Several when the name is ambiguous, none when it is
    // unknown.
    QList<SheetEntry> named(const QString &name) const;
    // The first sheet on paper `paperCode` whose geometry is the record's
    // (counts equal, lengths within a thousandth of an inch).
    std::optional<SheetEntry> matching(const TLabelSettings &record, int paperCode) const;

private:
    QList<SheetEntry> m_entries;
    QSet<QString> m_names; // brand and code, case folded
    QStringList m_sourceCounts;
    QStringList m_problems;
    int m_skipped = 0;
    QMap<QString, int> m_skippedFor;
    void noteSkipped(const QString &reason, int count);
};

} // namespace envelopia
