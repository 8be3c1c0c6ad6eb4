/*
 * Turns address records into the bytes of a book file and back. On the way out the texts choose
 * the form first, then a zeroed buffer or a run of chunks is filled and written. On the way in
 * AddressBookReader has to read the header before captions or entries, since the header sets the
 * form and with it the record size of all that follows. The functions taking a TSortList sit on
 * these two paths: input that is no readable book comes back as a return value, a failed write as
 * a FileError.
 */
#include "addressbook/AddressBookFile.h"

#include "addressbook/SortList.h"
#include "addressbook/TextCollation.h"
#include "common/AtomicFile.h"
#include "common/Cp1252.h"
#include "common/FileError.h"
#include "common/FixedText.h"
#include "common/RegularFile.h"
#include "platform/Dialogs.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <algorithm>

namespace envelopia {
namespace {

// Header slot 0 is the signature, slot 1 the time of the save, slot 2 the
// Unicode marker (empty in the Windows-1252 form), slots 5 to 9 the captions.
constexpr int kMarkerSlot = 2;
constexpr int kCaptionSlot = 5;

QString timeOfDay()
{
    return QTime::currentTime().toString(Qt::TextDate);
}

QList<AddressRecord> entriesOf(const TSortList &list)
{
    QList<AddressRecord> entries;
    entries.reserve(list.count());
    for (qsizetype i = 0; i < list.count(); ++i)
        entries.append(list.record(i));
    return entries;
}

// The file of a book in the form given.
QByteArray bookBytes(const QList<AddressRecord> &entries, const QStringList &captions, const QString &timeOfDay,
                     TextForm form)
{
    const qsizetype size = AddressRecord::byteSize(form);
    // One record more than there are entries, for the header: two entries in the wide form take 3
    // * 1210 = 3630 bytes. The zero fill matters, because slots not written below stay zero.
    QByteArray bytes(size * (entries.size() + 1), '\0');
    const qsizetype slot = fixedTextSize(AddressRecord::FieldCapacity, form);
    const bool wide = form == TextForm::WideUtf8;
    writeFixedText(bytes, 0, AddressRecord::FieldCapacity,
                   QString::fromLatin1(wide ? kWideSignature : kAddressBookSignature), form);
    writeFixedText(bytes, slot, AddressRecord::FieldCapacity, timeOfDay, form);
    if (form != TextForm::Cp1252)
        writeFixedText(bytes, kMarkerSlot * slot, AddressRecord::FieldCapacity, QString::fromLatin1(kUnicodeMarker), form);
    // The captions begin at byte 5 * 41 = 205, or 5 * 121 = 605 in the wide form. An empty list
    // skips the loop.
    for (qsizetype i = 0; i < qMin<qsizetype>(captions.size(), AddressCaptions::Count); ++i)
        writeFixedText(bytes, (kCaptionSlot + i) * slot, AddressRecord::FieldCapacity,
                       captions[i].left(AddressCaptions::Capacity), form);
    for (qsizetype i = 0; i < entries.size(); ++i)
        entries[i].write(bytes, (i + 1) * size, form);
    return bytes;
}

// Every failure is an error that names the book and the system's reason; the
// old book stays whole.
bool writeBook(const QString &path, const QByteArray &bytes)
{
    if (const AtomicWrite written = writeFileAtomically(path, bytes); !written)
        throw FileError(QStringLiteral("Cannot write %1: %2").arg(path, written.error));
    return true;
}

// A read-only book cannot take the edits; the user may clear the flag.
void offerWritable(const QString &path, Dialogs *dialogs)
{
    const QFileInfo info(path);
    // A missing file is left for the caller's own open to report, and without dialogs nothing is
    // asked.
    if (!dialogs || !info.exists() || info.isWritable())
        return;
    const DialogAnswer answer = dialogs->show(
        {QStringLiteral("Read only"),
         QStringLiteral("The selected file is set as Read Only.\nYou will not be able to save or edit records, and "
                        "the program may not operate properly.\n\nDo you want to clear the Read Only attribute "
                        "for\n") + path + u'?',
         DialogIcon::Question, DialogButtons::YesCancel});
    // The flag is added to the permissions the file has, so the others stay. After a Cancel the
    // caller simply goes on with the read-only file.
    if (answer == DialogAnswer::Yes)
        QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner);
}

} // namespace

AddressCaptions AddressCaptions::defaults()
{
    return {{QStringLiteral("Phone:"), QStringLiteral("Fax:"), QStringLiteral("Email:"),
             QStringLiteral("Other Phone:"), QStringLiteral("Comments")}};
}

QStringList AddressCaptions::list() const
{
    return QStringList(texts.begin(), texts.end());
}

bool headerHasSignature(QByteArrayView header)
{
    if (header.size() < AddressRecord::ByteSize)
        return false;
    // Reading with 41-byte slots is enough even for a wide header, as only slot 0 is used; the
    // other fields would be cut at the wrong places.
    const QString signature = AddressRecord::read(header).fields[0];
    return signature == QLatin1String(kAddressBookSignature) || signature == QLatin1String(kWideSignature);
}

bool startsWithAddressBookSignature(QByteArrayView firstBytes)
{
    if (firstBytes.size() < 10)
        return false;
    QByteArray expected;
    // sizeof counts the closing zero, so 15 - 1 gives the length byte 14. Both signatures are 14
    // characters long and differ only after the ninth, so books of either version pass.
    expected.append(char(sizeof(kAddressBookSignature) - 1));
    expected.append(QByteArray(kAddressBookSignature).left(9));
    return firstBytes.first(10) == QByteArrayView(expected);
}

bool fileHasAddressBookSignature(const QString &path)
{
    QFile file(path);
    return openRegularFile(file, kLargestBook) && startsWithAddressBookSignature(file.read(10));
}

bool AddressBookReader::readHeader()
{
    m_header = m_device.read(AddressRecord::ByteSize);
    // The signature's slot starts every form alike; its version tells the
    // wide records, whose header is as long as they are.
    if (readFixedText(m_header, 0, AddressRecord::FieldCapacity) == QLatin1String(kWideSignature)) {
        // The other 800 bytes of the wide header. Without them the first entry would be read from
        // the middle of the header.
        m_header += m_device.read(AddressRecord::WideByteSize - AddressRecord::ByteSize);
        m_form = TextForm::WideUtf8;
        return m_header.size() == AddressRecord::WideByteSize;
    }
    const bool unicode = readFixedText(m_header, kMarkerSlot * fixedTextSize(AddressRecord::FieldCapacity),
                                       AddressRecord::FieldCapacity) == QLatin1String(kUnicodeMarker);
    // The form is set even when the signature then proves to be missing; readAddressHeader relies
    // on having one either way.
    m_form = unicode ? TextForm::Utf8 : TextForm::Cp1252;
    return headerHasSignature(m_header);
}

AddressCaptions AddressBookReader::captions() const
{
    AddressCaptions captions;
    // The slot width follows the form found by readHeader, so calling this earlier would look in
    // an empty header.
    const qsizetype slot = fixedTextSize(AddressRecord::FieldCapacity, m_form);
    for (int i = 0; i < AddressCaptions::Count; ++i)
        captions.texts[std::size_t(i)] =
            readFixedText(m_header, (kCaptionSlot + i) * slot, AddressRecord::FieldCapacity, m_form)
                .left(AddressCaptions::Capacity);
    return captions;
}

bool AddressBookReader::next(AddressRecord &entry)
{
    // Records come a thousand at a time: one read call and one buffer for
    // many entries instead of one each.
    const qsizetype size = AddressRecord::byteSize(m_form);
    if (m_chunk.size() - m_at < size) {
        // The unread tail goes in front of the new bytes, so a record split between two reads is
        // joined again. In the 410-byte forms one read asks for 1024 * 410 = 419840 bytes.
        m_chunk = m_chunk.mid(m_at) + m_device.read(kRecordsARead * size);
        m_at = 0;
        if (m_chunk.size() < size)
            return false;
    }
    entry = AddressRecord::read(m_chunk, m_at, m_form);
    m_at += size;
    return true;
}

std::pair<AddressRecord, TextForm> readAddressHeader(QByteArrayView bytes)
{
    QByteArray copy = bytes.first(std::min<qsizetype>(bytes.size(), AddressRecord::WideByteSize)).toByteArray();
    QBuffer device(&copy);
    device.open(QIODevice::ReadOnly);
    AddressBookReader reader(device);
    reader.readHeader();
    // The result of readHeader is not passed on: a caller that must know whether this is a book
    // has to check the signature itself.
    return {AddressRecord::read(bytes, 0, reader.form()), reader.form()};
}

std::optional<QList<AddressRecord>> readAddressRecords(QByteArrayView bytes)
{
    QByteArray copy = bytes.toByteArray();
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    AddressBookReader reader(buffer);
    // No value means no book, while a book with a header and no entries gives an empty list.
    if (!reader.readHeader())
        return std::nullopt;
    QList<AddressRecord> records;
    for (AddressRecord entry; reader.next(entry);)
        records.append(entry);
    return records;
}

TextForm addressFileForm(const QList<AddressRecord> &entries, const QStringList &captions)
{
    // One text that does not fit, such as "Dvořák", makes the whole file wide, since a file has
    // one slot size throughout. With no entries and no captions the answer is Windows-1252.
    const bool cp1252 = std::all_of(captions.begin(), captions.end(), [](const QString &c) { return fitsCp1252(c); })
                     && std::all_of(entries.begin(), entries.end(), [](const AddressRecord &e) { return e.fitsCp1252(); });
    return cp1252 ? TextForm::Cp1252 : TextForm::WideUtf8;
}

QByteArray addressFileBytes(const QList<AddressRecord> &entries, const QStringList &captions,
                            const QString &timeOfDay)
{
    return bookBytes(entries, captions, timeOfDay, addressFileForm(entries, captions));
}

TextForm writeAddressFile(const QString &path, const QList<AddressRecord> &entries, const QStringList &captions)
{
    const TextForm form = addressFileForm(entries, captions);
    writeFileOrThrow(path, bookBytes(entries, captions, timeOfDay(), form));
    return form;
}

void NewBookWriter::add(const AddressRecord &entry)
{
    for (const QString &field : entry.fields) {
        // A field keeps at most 40 characters: never more than 120 bytes.
        const QByteArray utf8 = AddressRecord::fitted(field).toUtf8();
        // The length byte lets write() find the next field without a separator. "Łódź" is stored
        // as 7 and its seven UTF-8 bytes, an empty field as a single 0.
        m_packed += char(quint8(utf8.size()));
        m_packed += utf8;
    }
    // Once false it stays false, so write() can choose the form without going through the packed
    // entries again.
    m_cp1252 = m_cp1252 && entry.fitsCp1252();
    ++m_count;
}

TextForm NewBookWriter::write(const QString &path, const QStringList &captions) const
{
    const bool captionsFit = std::all_of(captions.begin(), captions.end(), [](const QString &c) { return fitsCp1252(c); });
    const TextForm form = m_cp1252 && captionsFit ? TextForm::Cp1252 : TextForm::WideUtf8;
    AtomicFileWriter file(path);
    const auto failed = [&](const AtomicWrite &outcome) {
        return FileError(QStringLiteral("Cannot write %1: %2").arg(path, outcome.error));
    };
    if (const AtomicWrite opened = file.open(); !opened)
        throw failed(opened);
    // With no entries this is exactly the header record; the entries follow in chunks of the same
    // form.
    file.write(bookBytes({}, captions, timeOfDay(), form));
    constexpr qsizetype kRecordsAWrite = 1024;
    const qsizetype size = AddressRecord::byteSize(form);
    QByteArray chunk;
    qsizetype at = 0;
    for (qsizetype done = 0; done < m_count; ++done) {
        AddressRecord entry;
        for (QString &field : entry.fields) {
            const qsizetype length = quint8(m_packed[at]);
            field = QString::fromUtf8(m_packed.constData() + at + 1, length);
            // Steps over the length byte and the text. The fields must be unpacked in the order
            // add() packed them, or every later length would be read from the wrong byte.
            at += 1 + length;
        }
        entry.write(chunk, chunk.size(), form);
        // A full chunk is at most 1024 * 1210 = 1239040 bytes. What remains below that is written
        // after the loop.
        if (chunk.size() >= kRecordsAWrite * size) {
            file.write(chunk);
            chunk.clear();
        }
    }
    file.write(chunk);
    if (const AtomicWrite committed = file.commit(); !committed)
        throw failed(committed);
    return form;
}

BookReading ReadFile(TSortList &list, AddressCaptions &captions, Dialogs *dialogs)
{
    QFile file(list.fileName);
    if (const FileOpening opening = openRegularFile(file, kLargestBook); !opening)
        return {BookReading::CannotOpen, opening.error};
    offerWritable(list.fileName, dialogs);
    // Cleared only once the file is open: any earlier, and a file that cannot be opened would cost
    // the user the current entries.
    list.clear();
    AddressBookReader reader(file);
    if (!reader.readHeader())
        return {BookReading::NotABook, QStringLiteral("%1 is not an Envelopia address book").arg(list.fileName)};
    // The return-address file has no captions, and reading its zero slots would blank those of the
    // book in use.
    if (!list.isReturnFile())
        captions = reader.captions();
    list.lastEntryKey = -1;
    // Only an estimate: it counts the header as an entry and is nearly three times too high for a
    // wide file.
    list.reserve(file.size() / AddressRecord::ByteSize);
    for (AddressRecord entry; reader.next(entry);)
        list.append(std::move(entry));
    // Sorted once after the last entry, not at each append.
    list.sort();
    return {};
}

bool SaveFile(const TSortList &list, const AddressCaptions &captions, TextForm *written)
{
    const QList<AddressRecord> entries = entriesOf(list);
    // Leaving the captions out for the return file also keeps them from influencing the choice of
    // form.
    const QStringList captionTexts = list.isReturnFile() ? QStringList() : captions.list();
    const TextForm form = addressFileForm(entries, captionTexts);
    // Set before the write, so it holds a form even when writeBook throws.
    if (written)
        *written = form;
    return writeBook(list.fileName, bookBytes(entries, captionTexts, timeOfDay(), form));
}

int AppendFile(TSortList &list, const QString &path, Dialogs *dialogs, QString *error)
{
    // This asks about the list's own file, not the one at `path`: the merged entries will have to
    // be saved there.
    offerWritable(list.fileName, dialogs);
    QFile file(path);
    if (const FileOpening opening = openRegularFile(file, kLargestBook); !opening) {
        if (error)
            *error = opening.error;
        return -1;
    }
    AddressBookReader reader(file);
    if (!reader.readHeader()) {
        if (error)
            *error = QStringLiteral("%1 is not an Envelopia address book").arg(path);
        return -1;
    }
    // All checks lie behind, so a result of -1 means the list is untouched, while 0 means a valid
    // book without entries.
    int added = 0;
    // Entries are not compared with those present, so duplicates are kept. The other book's
    // captions are not taken over.
    for (AddressRecord entry; reader.next(entry); ++added)
        list.append(entry);
    list.sort();
    return added;
}

bool saveSubset(const TSortList &list, const QString &path, const QStringList &texts,
                const AddressCaptions &captions)
{
    // Nothing selected: no file is created or replaced.
    if (texts.isEmpty())
        return false;
    QList<AddressRecord> entries;
    for (qsizetype i = 0; i < list.count(); ++i) {
        const QString &line1 = list.record(i).fields[0];
        if (std::any_of(texts.begin(), texts.end(), [&](const QString &t) { return compareText(t, line1) == 0; }))
            entries.append(list.record(i));
    }
    return writeBook(path, addressFileBytes(entries, captions.list(), timeOfDay()));
}

} // namespace envelopia
