#pragma once
// Which fields of an imported record make each address line and optional
// field, and the entries built from a file's records by that mapping.
#include "addressbook/AddressRecord.h"
#include "common/PostalAddress.h"
#include "exchange/ImportFormat.h"
#include "exchange/ImportReport.h"
#include "exchange/TextEncodingDetection.h"

#include <QStringList>
#include <array>
#include <functional>

class QIODevice;

namespace envelopia {

// The source fields as the mapping step lists them: the first line's fields,
// an empty one named "Empty Field " and its number among the empty ones.
QStringList sourceFieldNames(const QStringList &firstLineFields);
// True when the first line has an empty field: it holds data, not names.
bool hasEmptySourceField(const QStringList &names);

// An entry before it is fitted into the book's ten fields: any number of
// address lines, each of which may still hold line breaks.
struct EntryDraft {
    QStringList lines;
    std::array<QString, 5> misc;
    // The address was made to fit five lines: its street lines joined, its
    // organisation left out.
    bool streetsJoined = false;
    bool organisationLeftOut = false;
};

// The draft of an address composed in its country's order as seen from
// `sender` (what was joined or left out to fit kept for the report); the
// optional fields left empty.
EntryDraft composedDraft(const PostalAddress &address, const QString &sender);

struct ImportMapping {
    // At most this many source fields make one address line.
    static constexpr int FieldsPerLine = 5;
    // Field positions (0-based) for address Lines 1 to 5, in order.
    std::array<QList<int>, 5> lines;
    // The field position of Misc 1 to Misc 5; -1 for none.
    std::array<int, 5> misc{-1, -1, -1, -1, -1};
    // When set, composes the entry instead of the lists above (a known
    // export whose address parts need more than joining with blanks).
    std::function<EntryDraft(const QStringList &fields)> compose;
    // A file whose header names its columns: the fields each record should
    // have (0: not checked), and the header's columns nothing takes.
    int headerFields = 0;
    QStringList unmappedColumns;

    bool hasLine1() const { return compose || !lines[0].isEmpty(); }
};

// Each line its fields joined by blanks; each optional field its field.
EntryDraft draftEntry(const QStringList &fields, const ImportMapping &mapping);
// The draft in the book's ten fields: a line holding line breaks becomes that
// many lines (blank ones dropped), each trimmed and cut to 40 characters;
// each optional field cut to 40. What is cut or left out goes to `report`
// under `line`. Nothing when Line 1 comes out empty.
std::optional<AddressRecord> fitEntry(const EntryDraft &draft, qint64 line = 0, ImportReport *report = nullptr);
std::optional<AddressRecord> buildEntry(const QStringList &fields, const ImportMapping &mapping);

struct ImportCount {
    int recordsRead = 0; // every record parsed, a skipped header not counted
    int entries = 0;     // the entries handed on
    ImportReport report;
    QString error;       // why the file was not read; empty when it was
};

// Reads `source` to the end in pieces (a file of any size), decodes it,
// cuts it into records, skips the first when asked, and hands every entry
// with a Line 1 to `add`. A file with NUL bytes or more than a few control
// characters is not a text file, and a record longer than any address file
// holds is refused: the error says so and where.
ImportCount importEntries(QIODevice &source, TextEncoding encoding, const ImportFormat &format,
                          const ImportMapping &mapping, bool skipHeader,
                          const std::function<void(const AddressRecord &)> &add);

} // namespace envelopia
