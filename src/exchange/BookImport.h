#pragma once
// The import's writing side: the chosen file read into entries (what a book
// cannot hold found first), a new book written, or a book backed up before
// entries are appended.
#include "addressbook/AddressRecord.h"
#include "exchange/ImportMapping.h"

namespace envelopia {

class Dialogs;

struct ImportSource {
    QString path;
    TextEncoding encoding = TextEncoding::Utf8;
    ImportFormat format;
    ImportMapping mapping;
    bool skipHeader = false;
    // The user's country code: cards and LDIF records are composed as seen
    // from there.
    QString sender;
};

struct ImportReading {
    bool opened = false;
    QString openError; // why the file was not opened (it names the file)
    QList<AddressRecord> entries;
    int recordsRead = 0;
    // What was changed or left out on the way in.
    ImportReport report;
    // Why the file was not read (not a text file, a record too long);
    // empty when it was.
    QString error;
    bool cancelled = false;
};

// True when the text starts with BEGIN:VCARD (after a byte-order mark and
// blank lines, UTF-16 too).
bool startsAsVCard(QByteArrayView head);
// vCard or LDIF, told by the name (.vcf, .ldif, .ldi) or else by the text:
// each record names its own fields, no mapping is asked.
bool bringsOwnFields(const QString &path);
// The entries of the file: by the format and mapping, or as vCards (each
// whole card counted as a record read), each handed to `add` as it is read;
// `entries` is left empty. `keepGoing` is asked between records: false
// stops the reading (`cancelled` then set).
ImportReading readImportFile(const ImportSource &source, const std::function<void(const AddressRecord &)> &add,
                             const std::function<bool(qint64 done, qint64 total)> &keepGoing = {});
// The same with the entries kept in `entries` (none when the file could not
// be read).
ImportReading readImportFile(const ImportSource &source);
// The message an import ends with: the entries made and where, then what
// was changed or left out, one sentence a line.
QString importSummary(int entries, const QString &verb, const QString &book, const ImportReport &report);
// The book's path with ".BAK" for its extension.
QString importBackupPath(const QString &book);

} // namespace envelopia
