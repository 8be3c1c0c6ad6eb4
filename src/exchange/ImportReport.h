#pragma once
// What an import changed or left out, so that nothing is lost without a
// word: a count per kind with the first example and the line it is on.
#include <QString>
#include <QStringList>
#include <map>

namespace envelopia {

enum class ImportChange {
    FieldCut,          // text past a field's 40 characters
    LinesLeftOut,      // address lines past the fifth
    ColumnTextLeftOut, // text after the last column of a fixed-length line
    ControlCharacters, // control characters removed from the text
    NoFirstLine,       // records whose first address line came out empty
    CardUnfinished,    // a vCard the file ends inside
    CardNested,        // a vCard inside another card
    FieldsLeftOut,     // fields past the last one a mapping can reach
    AddressesLeftOut,  // a card's addresses besides the one taken
    StreetsJoined,     // street lines joined into one to fit five lines
    OrganisationLeftOut, // an organisation left out to fit five lines
    ColumnsUnmapped,   // header columns no part of an entry takes
    FieldCountDiffers, // records with more or fewer fields than the header
};

class ImportReport {
public:
    void note(ImportChange change, qint64 line, const QString &example = {}, int howMany = 1);
    int count(ImportChange change) const;
    // The line of the first case; 0 when there was none.
    qint64 firstLine(ImportChange change) const;
    bool isEmpty() const { return m_notes.empty(); }
    // One sentence per kind, in the order of the kinds.
    QStringList sentences() const;

private:
    struct Note {
        int count = 0;
        qint64 line = 0;
        QString example;
    };
    std::map<ImportChange, Note> m_notes;
};

} // namespace envelopia
