// The fuzz targets of the address exchange: text files through the same
// detection and record reader the import windows use, and vCard files.
// Properties: the entries an import makes, exported and imported again,
// come back the same; a vCard file read, written and read again settles.
#include "FuzzTargets.h"
#include "addressbook/SortList.h"
#include "exchange/AddressExport.h"
#include "exchange/KnownExports.h"
#include "exchange/ImportMapping.h"
#include "exchange/VCard.h"

#include <QBuffer>
#include <cstdlib>

namespace envelopia::fuzz {
namespace {

QList<AddressRecord> importAll(QByteArray bytes, const ImportFormat &format, const ImportMapping &mapping,
                               bool skipHeader, QString *error)
{
    QBuffer source(&bytes);
    source.open(QIODevice::ReadOnly);
    QList<AddressRecord> entries;
    const ImportCount count = importEntries(source, detectTextEncoding(source), format, mapping, skipHeader,
                                            [&](const AddressRecord &entry) { entries << entry; });
    *error = count.error;
    return entries;
}

TSortList listOf(const QList<AddressRecord> &entries)
{
    TSortList list(QString{});
    for (const AddressRecord &entry : entries)
        list.append(entry);
    return list;
}

} // namespace

int import(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer probe;
    probe.setData(input);
    probe.open(QIODevice::ReadOnly);
    const QString head = decodeText(input.left(64 * 1024), detectTextEncoding(probe));
    const ImportFormat format = proposeFormat(head);
    ImportMapping mapping;
    for (int n = 0; n < 5; ++n) {
        mapping.lines[std::size_t(n)] = {n};
        mapping.misc[std::size_t(n)] = 5 + n;
    }
    QString error;
    const QList<AddressRecord> entries = importAll(input, format, mapping, false, &error);
    if (!error.isEmpty())
        return 0;
    // Our own CSV export of them is recognised by its header and imports
    // back to the same ten fields.
    const QByteArray exported = exportBook(listOf(entries), ExportType::Comma, ExportEncoding::Utf8).bytes;
    const std::optional<KnownExport> ours = recogniseExport(
        {"Line 1", "Line 2", "Line 3", "Line 4", "Line 5", "Misc 1", "Misc 2", "Misc 3", "Misc 4", "Misc 5"},
        QStringLiteral("US"));
    const QList<AddressRecord> back = importAll(exported, ImportFormat(), ours->mapping, true, &error);
    if (!error.isEmpty() || back != entries)
        std::abort();
    return 0;
}

int vcard(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const VCardReading first = readVCards(input);
    // One pass through our writer may shape the entries (the address lines
    // close up); after it, writing and reading changes nothing.
    const VCardReading second = readVCards(writeVCards(listOf(first.entries)));
    const VCardReading third = readVCards(writeVCards(listOf(second.entries)));
    if (second.entries != third.entries)
        std::abort();
    return 0;
}

} // namespace envelopia::fuzz
