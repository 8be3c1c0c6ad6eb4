#pragma once
// The address book file, in one place: a header record (the signature, the
// time of the save and the five optional-field captions) followed by one
// 410-byte record per entry. The return-address file has the same layout
// with no captions. Reading and writing work on bytes and devices; the book
// operations on the address list (ReadFile, SaveFile, AppendFile and the
// subset writer) sit on top of them.
//
// A book whose texts all fit Windows-1252 is written in that form, byte for
// byte as always. A book holding other text is written in the Unicode form:
// the same ten slots a record, each holding 40 characters of any script in
// UTF-8 (120 bytes of room: 1210-byte records), the signature's version
// kWideSignature and kUnicodeMarker in the header's slot 2. The earlier
// Unicode form (410-byte records whose slots held 40 bytes of UTF-8, told by
// the marker alone) is still read.
#include "addressbook/AddressRecord.h"

#include <QStringList>
#include <array>
#include <optional>
#include <utility>

class QIODevice;

namespace envelopia {

class Dialogs;
class TSortList;

inline constexpr char kAddressBookSignature[] = "Envelopia 1.02";
inline constexpr char kWideSignature[] = "Envelopia 1.03";
inline constexpr char kUnicodeMarker[] = "UTF-8";

// The five optional-field captions; they belong to the book read last.
struct AddressCaptions {
    static constexpr int Count = 5;
    static constexpr int Capacity = 20;
    std::array<QString, Count> texts;
    static AddressCaptions defaults();
    QStringList list() const;
};

// The header record carries the whole signature (the version included).
bool headerHasSignature(QByteArrayView header);
// The quick probe before a found file is opened: the signature's length byte
// and its first nine characters, not the version.
bool startsWithAddressBookSignature(QByteArrayView firstBytes);
bool fileHasAddressBookSignature(const QString &path);

// Reads a book's records one at a time, so a large book never sits in
// memory twice.
class AddressBookReader {
public:
    explicit AddressBookReader(QIODevice &device) : m_device(device) {}
    // Reads the header: false when it is short or lacks the signature.
    bool readHeader();
    // The captions of the header read (meaningless for the return file).
    AddressCaptions captions() const;
    // The form of the file's slots, told by its header.
    TextForm form() const { return m_form; }
    // The next whole entry; false at the end (a partial record is ignored).
    bool next(AddressRecord &entry);

private:
    QIODevice &m_device;
    QByteArray m_header;
    TextForm m_form = TextForm::Cp1252;
    static constexpr qsizetype kRecordsARead = 1024;
    QByteArray m_chunk; // records read ahead
    qsizetype m_at = 0; // the next record in m_chunk
};

// The form a book of these entries and captions is written in.
TextForm addressFileForm(const QList<AddressRecord> &entries, const QStringList &captions);

// The header record of a whole file's bytes, its slots read in the file's
// own form (the signature and time are plain ASCII in both), and the form.
std::pair<AddressRecord, TextForm> readAddressHeader(QByteArrayView bytes);
// The entries of a whole file's bytes: nothing when the header does not
// carry the signature.
std::optional<QList<AddressRecord>> readAddressRecords(QByteArrayView bytes);

// `captions` empty: the header's caption slots stay zero (the return-address
// file).
QByteArray addressFileBytes(const QList<AddressRecord> &entries, const QStringList &captions,
                            const QString &timeOfDay);
// Throws FileError when the file cannot be written, leaving the old one whole.
// Returns the form written.
TextForm writeAddressFile(const QString &path, const QList<AddressRecord> &entries, const QStringList &captions);

// A new book made from entries handed one at a time (an import): they are
// kept packed, a few bytes each, until the last one says which form the book
// takes, and the file is then written in pieces, so a large import never
// holds the book's records in memory.
class NewBookWriter {
public:
    void add(const AddressRecord &entry);
    qsizetype count() const { return m_count; }
    // Throws FileError, leaving any old file whole; returns the form written.
    TextForm write(const QString &path, const QStringList &captions) const;

private:
    QByteArray m_packed; // each field a length byte and its UTF-8
    qsizetype m_count = 0;
    bool m_cp1252 = true;
};

// The book operations on the program-wide list.
//
// What came of reading a book: CannotOpen leaves the list as it was (the
// file is missing, unreadable, no regular file or too large), NotABook
// empties it (the file lacks the signature); `error` says which, naming the
// file.
struct BookReading {
    enum Outcome { Read, CannotOpen, NotABook };
    Outcome outcome = Read;
    QString error;
    explicit operator bool() const { return outcome == Read; }
};

// Reads the book named by the list's file name, replacing its entries. A
// read-only file is offered to be made writable through `dialogs` when one
// is given.
BookReading ReadFile(TSortList &list, AddressCaptions &captions, Dialogs *dialogs = nullptr);
// Writes the whole book; throws FileError with the system's reason when the
// file cannot be created or written (the old book stays whole). `written`, when
// given, takes the form the book is written in.
bool SaveFile(const TSortList &list, const AddressCaptions &captions, TextForm *written = nullptr);
// Appends the addresses of another book: how many, or -1 when it cannot be
// opened or lacks the signature (`error`, when given, says which).
int AppendFile(TSortList &list, const QString &path, Dialogs *dialogs = nullptr, QString *error = nullptr);
// A new book of the entries whose Line 1 equals one of `texts`.
bool saveSubset(const TSortList &list, const QString &path, const QStringList &texts,
                const AddressCaptions &captions);

} // namespace envelopia
