// The fuzz targets of the program's own binary and text files as they may
// be found damaged: address books, envelope and label data files and
// layouts, the configuration files, the printer settings files and the
// recently used list. Each property: what is read and written again reads
// back to the same bytes or entries.
#include "FuzzTargets.h"
#include "addressbook/AddressBookFile.h"
#include "envelope/EnvelopeData.h"
#include "envelope/EnvelopeSettings.h"
#include "labels/LabelData.h"
#include "labels/LabelSettings.h"
#include "addressbook/RecentBooks.h"
#include "addressbook/SortList.h"
#include "addressbook/TextCollation.h"
#include "platform/ProfileFile.h"
#include "printsetup/PrinterSettingsBlock.h"
#include "printsetup/PrinterSettingsFile.h"
#include "printsetup/QtPrinterService.h"

#include <QBuffer>
#include <QLocale>
#include <QPrinter>
#include <cstdlib>

namespace envelopia::fuzz {
namespace {

QByteArray bytesOf(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

void require(bool holds)
{
    if (!holds)
        std::abort();
}

} // namespace

int addressBook(const uint8_t *data, size_t size)
{
    const QByteArray input = bytesOf(data, size);
    const std::optional<QList<AddressRecord>> entries = readAddressRecords(input);
    if (!entries)
        return 0;
    // The header in the file's own form (Windows-1252, or UTF-8 when marked).
    const AddressRecord header = readAddressHeader(input).first;
    const QStringList captions(header.fields.begin() + 5, header.fields.end());
    // Written and read again: the same entries, and then the same bytes.
    const QByteArray written = addressFileBytes(*entries, captions, header.fields[1]);
    const std::optional<QList<AddressRecord>> again = readAddressRecords(written);
    require(again && *again == *entries);
    require(addressFileBytes(*again, captions, header.fields[1]) == written);

    // Sorted by each key under a locale with a collation of its own, the
    // entries stand in the order the list's comparison gives.
    static const bool localeSet = [] {
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        return true;
    }();
    (void)localeSet;
    TSortList list(QString{});
    for (const AddressRecord &entry : *entries)
        list.append(entry);
    for (const quint8 key : {quint8(SortByLine1), quint8(SortByLastWord), quint8(SortByEntryKey)}) {
        list.setSortKey(key);
        list.sort();
        for (qsizetype i = 1; i < list.count(); ++i)
            require(compareText(list.sortText(i - 1), list.sortText(i)) <= 0);
    }
    return 0;
}

namespace {

// A data file read, written and read again gives the same bytes (compared
// as bytes: a damaged float may be no number, unequal to itself); so does
// a layout, one record.
template <class Record, class ReadFile, class FileBytes>
void requireSettledBytes(const uint8_t *data, size_t size, ReadFile readFile, FileBytes fileBytes)
{
    QByteArray input = bytesOf(data, size);
    QBuffer file(&input);
    file.open(QIODevice::ReadOnly);
    const QByteArray written = fileBytes(readFile(file, size > 0 && (data[0] & 1)).records);
    QByteArray copy = written;
    QBuffer again(&copy);
    again.open(QIODevice::ReadOnly);
    require(fileBytes(readFile(again, false).records) == written);
    const QByteArray layout = Record::read(input).toBytes();
    require(Record::read(layout).toBytes() == layout);
}

} // namespace

int envelopeData(const uint8_t *data, size_t size)
{
    requireSettledBytes<TEnvelopeSettings>(data, size, readEnvelopeData, envelopeDataBytes);
    return 0;
}

int labelData(const uint8_t *data, size_t size)
{
    requireSettledBytes<TLabelSettings>(data, size, readLabelData, labelDataBytes);
    return 0;
}

int profile(const uint8_t *data, size_t size)
{
    ProfileData read = ProfileData::parse(bytesOf(data, size));
    read.setValue(QStringLiteral("Preferences"), QStringLiteral("Shift Envelope"), QStringLiteral("300"));
    const QByteArray written = read.serialize();
    const ProfileData again = ProfileData::parse(written);
    require(again.serialize() == written);
    require(again.value(QStringLiteral("Preferences"), QStringLiteral("Shift Envelope")) == QStringLiteral("300"));
    return 0;
}

int printerSettings(const uint8_t *data, size_t size)
{
    const auto read = PrinterSettingsFile::fromBytes(QByteArrayView(data, qsizetype(size)));
    const auto *file = std::get_if<PrinterSettingsFile>(&read);
    if (!file)
        return 0;
    // Written and read again: the same bytes (names cut to their fields and
    // the block as it was).
    const QByteArray written = file->toBytes();
    const auto again = PrinterSettingsFile::fromBytes(written);
    require(std::holds_alternative<PrinterSettingsFile>(again) && std::get<PrinterSettingsFile>(again).toBytes() == written);
    const std::optional<PrinterSettingsBlock> block = PrinterSettingsBlock::fromBytes(file->block);
    if (!block)
        return 0;
    const QByteArray blockBytes = block->toBytes();
    const std::optional<PrinterSettingsBlock> blockAgain = PrinterSettingsBlock::fromBytes(blockBytes);
    require(blockAgain && blockAgain->toBytes() == blockBytes);
    // Applied as the program applies them when it starts, to a PDF printer
    // (no queue is asked) put back to the same state for every input.
    static QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setResolution(1200);
    printer.setDuplex(QPrinter::DuplexNone);
    printer.setColorMode(QPrinter::Color);
    QtPrinterService service(printer);
    service.applySettings(*block);
    const QRect page = printer.pageLayout().fullRectPixels(printer.resolution());
    require(page.width() >= 0 && page.height() >= 0);
    return 0;
}

int recentBooks(const uint8_t *data, size_t size)
{
    QByteArray input = bytesOf(data, size);
    QBuffer file(&input);
    file.open(QIODevice::ReadOnly);
    RecentBooks list;
    list.read(file);
    require(list.paths().size() <= RecentBooks::Max);
    QByteArray written = list.toBytes();
    QBuffer again(&written);
    again.open(QIODevice::ReadOnly);
    RecentBooks back;
    back.read(again);
    require(back.paths() == list.paths());
    return 0;
}

} // namespace envelopia::fuzz
