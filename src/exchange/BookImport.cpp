/*
 * Turns a chosen file into address records and words the result for the user. The file's name and
 * first bytes decide whether its records name their own fields; LDIF, vCard and mapped text then
 * go to their own readers, and all of them pass entries through one filter that handles
 * cancelling. One form of the reading streams entries to a callback, the other builds on it and
 * collects them.
 */
#include "exchange/BookImport.h"

#include "common/RegularFile.h"

#include "exchange/Ldif.h"
#include "exchange/TextEncodingDetection.h"
#include "exchange/VCard.h"

#include <QFile>
#include <QFileInfo>

namespace envelopia {

// The 11 characters compared are the length of BEGIN:VCARD; a shorter head simply does not match.
bool startsAsVCard(QByteArrayView head)
{
    // Decoded as an import reads it: after a byte-order mark, UTF-16 too.
    return decodeText(head, detectTextEncoding(head)).trimmed().left(11).toUpper() == QLatin1String("BEGIN:VCARD");
}

namespace {

// Files whose records name their own fields. Told by the name, else by the
// first bytes: a card file or an LDIF saved as .txt.
enum class OwnFields { None, VCard, Ldif };

constexpr qsizetype kKindHead = 4096;

// The LDIF test, contents included, comes before the card test: a file named .vcf whose head reads
// as LDIF is taken as LDIF.
OwnFields ownFieldsKind(const QString &path, QByteArrayView head)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("ldif") || suffix == QLatin1String("ldi") || startsAsLdif(head))
        return OwnFields::Ldif;
    if (suffix == QLatin1String("vcf") || startsAsVCard(head))
        return OwnFields::VCard;
    return OwnFields::None;
}

} // namespace

bool bringsOwnFields(const QString &path)
{
    // A file that cannot be opened gives an empty head, so its name has to settle the question.
    QFile file(path);
    const QByteArray head = openRegularFile(file, kLargestImport) ? file.read(kKindHead) : QByteArray();
    return ownFieldsKind(path, head) != OwnFields::None;
}

ImportReading readImportFile(const ImportSource &source, const std::function<void(const AddressRecord &)> &add,
                             const std::function<bool(qint64 done, qint64 total)> &keepGoing)
{
    ImportReading reading;
    QFile file(source.path);
    if (const FileOpening opening = openRegularFile(file, kLargestImport); !opening) {
        reading.openError = opening.error;
        return reading;
    }
    reading.opened = true;
    const qint64 total = file.size();
    // A cancel closes the file: every reader ends where its next read finds
    // nothing, and what it still hands on is not taken.
    const auto keep = [&](const AddressRecord &entry) {
        // Once cancelled the file is closed, so neither its position nor the caller is asked again
        // for entries still arriving.
        if (reading.cancelled)
            return;
        // The question comes before the entry is handed on: the entry at which the user cancels is
        // not added. For LDIF the whole file is already read by then, so the position no longer
        // tells how many entries are done.
        if (keepGoing && !keepGoing(file.pos(), total)) {
            reading.cancelled = true;
            file.close();
            return;
        }
        add(entry);
    };
    // Peeking leaves the position at the start, so the reader chosen below still gets the file
    // from its first byte.
    const OwnFields kind = ownFieldsKind(source.path, file.peek(kKindHead));
    if (kind == OwnFields::Ldif) {
        const LdifReading people = readLdif(file.readAll(), source.sender);
        for (const AddressRecord &entry : people.entries)
            keep(entry);
        reading.recordsRead = people.records;
        reading.report = people.report;
    } else if (kind == OwnFields::VCard) {
        const VCardReading cards = readVCards(file, source.sender, keep);
        reading.recordsRead = cards.cards;
        reading.report = cards.report;
        reading.error = cards.error;
    } else {
        const ImportCount count =
            importEntries(file, source.encoding, source.format, source.mapping, source.skipHeader, keep);
        reading.recordsRead = count.recordsRead;
        reading.report = count.report;
        reading.error = count.error;
    }
    return reading;
}

ImportReading readImportFile(const ImportSource &source)
{
    // Entries gather outside the result and move in only when no error was reported, so a file
    // that fails halfway yields none of the entries read before the failure.
    QList<AddressRecord> entries;
    ImportReading reading = readImportFile(source, [&](const AddressRecord &entry) { entries << entry; });
    if (reading.error.isEmpty())
        reading.entries = std::move(entries);
    return reading;
}

QString importSummary(int entries, const QString &verb, const QString &book, const ImportReport &report)
{
    QString text = QString::number(entries) + QStringLiteral(" records ") + verb + book;
    if (!report.isEmpty())
        text += QStringLiteral("\n\nChanged or left out:\n") + report.sentences().join(u'\n');
    return text;
}

QString importBackupPath(const QString &book)
{
    // Only the last extension is replaced: "books/my.old.txt" gives "books/my.old.BAK".
    const QFileInfo info(book);
    return info.path() + u'/' + info.completeBaseName() + QStringLiteral(".BAK");
}

} // namespace envelopia
