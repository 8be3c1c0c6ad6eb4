// Importing 100,000 contacts from a CSV file (each with an address of two
// lines inside quotes) and from a vCard file into a new book, and exporting a
// book of 100,000 entries.
#include "addressbook/AddressBookFile.h"
#include "addressbook/SortList.h"
#include "exchange/AddressExport.h"
#include "exchange/ImportMapping.h"
#include "exchange/VCard.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

using namespace envelopia;

namespace {

// Times three conversions between contact data and address books, each over kLines entries. csv()
// and vcards() build their text once and keep it for the process; the two import benchmarks parse
// it from memory and write the resulting records to a book file in a temporary folder. The export
// benchmark fills a TSortList before its loop, so only the conversion to bytes is timed.
constexpr int kLines = 100000;

const QByteArray &csv()
{
    static const QByteArray text = [] {
        QByteArray out = "Name,Street,City,Phone\r\n";
        // Entry 10000 becomes "Member 10000, Jr.", "1 Elm Street", a bare line feed, "Apartment 9"
        // and phone 555-2000. The quotes keep the comma and the line feed inside their fields;
        // only the CRLF ends a record.
        for (int i = 0; i < kLines; ++i)
            out += "\"Member " + QByteArray::number(i) + ", Jr.\",\"" + QByteArray::number(i % 9999) +
                   " Elm Street\nApartment " + QByteArray::number(i % 97) + "\",\"Springfield, IL 62704\",555-" +
                   QByteArray::number(1000 + i % 9000) + "\r\n";
        return out;
    }();
    return text;
}

const QByteArray &vcards()
{
    static const QByteArray text = [] {
        QByteArray out;
        // The doubled backslash puts a backslash and an n into the card, the vCard escape for a
        // line break within a value, so the ADR property stays on one line.
        for (int i = 0; i < kLines; ++i)
            out += "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Member " + QByteArray::number(i) + "\r\nN:" +
                   QByteArray::number(i) + ";Member;;;\r\nADR;TYPE=\"home,pref\":;;" + QByteArray::number(i % 9999) +
                   " Elm Street\\nApartment 4;Springfield;IL;62704;\r\nTEL;TYPE=VOICE:555-" +
                   QByteArray::number(1000 + i % 9000) + "\r\nEMAIL:member" + QByteArray::number(i) +
                   "@example.org\r\nEND:VCARD\r\n";
        return out;
    }();
    return text;
}

// The process's peak resident memory so far, in MB.
double peakMegabytes()
{
    rusage usage{};
    // Linux reports ru_maxrss in kilobytes. It is a high-water mark that never falls, so
    // benchmarks run earlier in the same process count too.
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// Read, split, build and write the new book, as the import does.
void BM_ImportCsvIntoNewBook(benchmark::State &state)
{
    QTemporaryDir dir;
    ImportFormat format;
    ImportMapping mapping;
    // Column numbers start at 0 and follow the header row of csv(): name, street and city go to
    // the first three lines, phone to misc[0].
    mapping.lines[0] = {0};
    mapping.lines[1] = {1};
    mapping.lines[2] = {2};
    mapping.misc[0] = 3;
    int entries = 0;
    for (auto _ : state) {
        // QBuffer needs a pointer to a non-const array, which csv() does not give. The copy shares
        // the text's data, so it costs little.
        QByteArray bytes = csv();
        QBuffer source(&bytes);
        source.open(QIODevice::ReadOnly);
        QList<AddressRecord> records;
        records.reserve(kLines);
        entries = importEntries(source, TextEncoding::Utf8, format, mapping, true,
                                [&](const AddressRecord &r) { records << r; })
                      .entries;
        writeAddressFile(dir.filePath(QStringLiteral("NEW.ADD")), records, AddressCaptions::defaults().list());
    }
    state.counters["entries"] = entries;
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_ImportCsvIntoNewBook)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ImportVCardsIntoNewBook(benchmark::State &state)
{
    QTemporaryDir dir;
    qsizetype entries = 0;
    for (auto _ : state) {
        const VCardReading reading = readVCards(vcards());
        entries = reading.entries.size();
        writeAddressFile(dir.filePath(QStringLiteral("NEW.ADD")), reading.entries, AddressCaptions::defaults().list());
    }
    state.counters["entries"] = double(entries);
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_ImportVCardsIntoNewBook)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ExportBook(benchmark::State &state)
{
    TSortList book(QString{});
    for (int i = 0; i < kLines; ++i) {
        AddressRecord r;
        r.fields[0] = QStringLiteral("Member %1").arg(i);
        r.fields[1] = QStringLiteral("%1 Elm Street").arg(i % 9999);
        r.fields[2] = QStringLiteral("Springfield, IL 62704");
        r.fields[5] = QStringLiteral("555-0101");
        book.append(r);
    }
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray text = exportBook(book, ExportType::Comma, ExportEncoding::Windows1252).bytes;
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_ExportBook)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
