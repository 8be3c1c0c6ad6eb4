#pragma once
// Which fields of an imported record make each address line and optional
// field, and the entries built from a file's records by that mapping.
#include "addressbook/AddressRecord.h"
#include "exchange/ImportFormat.h"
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

struct ImportMapping {
    // At most this many source fields make one address line.
    static constexpr int FieldsPerLine = 5;
    // Field positions (0-based) for address Lines 1 to 5, in order.
    std::array<QList<int>, 5> lines;
    // The field position of Misc 1 to Misc 5; -1 for none.
    std::array<int, 5> misc{-1, -1, -1, -1, -1};

    bool hasLine1() const { return !lines[0].isEmpty(); }
};

// One entry from a record's fields: each line its fields joined by blanks,
// trimmed and cut to 40 characters; each optional field cut to 40. Nothing
// when Line 1 comes out empty.
std::optional<AddressRecord> buildEntry(const QStringList &fields, const ImportMapping &mapping);

struct ImportCount {
    int linesRead = 0; // every line parsed, a skipped header line not counted
    int entries = 0;   // the entries handed on
};

// Reads `source` to the end in pieces (a file of any size), decodes it,
// cuts it into lines, skips the first when asked, and hands every entry with
// a Line 1 to `add`.
ImportCount importEntries(QIODevice &source, TextEncoding encoding, const ImportFormat &format,
                          const ImportMapping &mapping, bool skipHeader,
                          const std::function<void(const AddressRecord &)> &add);

} // namespace envelopia
