// Importing a file of 200,000 vCards as phones and cloud address books write
// them (grouped properties, a photo on every tenth card, an address in
// Germany on every third): the cards read straight from the file, one at a
// time, and the whole import into a new book. Each reports the process's
// peak memory, so run each alone:
//   envelopia_bench --benchmark_filter=BM_VCardFile/
#include "addressbook/AddressBookFile.h"
#include "exchange/BookImport.h"
#include "exchange/VCard.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

using namespace envelopia;

namespace {

constexpr int kCards = 200000;

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// Written to disk piece by piece, so the file is never held in memory.
QString writeCards(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("contacts.vcf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    const QByteArray photo = "PHOTO;ENCODING=b;TYPE=JPEG:" + QByteArray(4000, 'A') + "\r\n";
    for (int i = 0; i < kCards; ++i) {
        QByteArray card = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Member " + QByteArray::number(i) + "\r\nN:" +
                          QByteArray::number(i) + ";Member;;;\r\nORG:Club " + QByteArray::number(i % 50) + "\r\n";
        card += i % 3 == 0 ? "item1.ADR;TYPE=WORK:;;Marienplatz " + QByteArray::number(i % 99) +
                                 ";München;;80331;Deutschland\r\n"
                           : "item1.ADR;TYPE=HOME:;;" + QByteArray::number(i % 9999) +
                                 " Elm Street;Springfield;IL;62704;USA\r\n";
        card += "item1.X-ABLabel:Work\r\nTEL;TYPE=CELL:+1 555 " + QByteArray::number(1000 + i % 9000) +
                "\r\nEMAIL:member" + QByteArray::number(i) + "@example.org\r\n";
        if (i % 10 == 0)
            card += photo;
        card += "END:VCARD\r\n";
        file.write(card);
    }
    return path;
}

void BM_VCardFile_Read(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = writeCards(dir);
    qint64 entries = 0;
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        entries = 0;
        readVCards(file, QStringLiteral("US"), [&](const AddressRecord &) { ++entries; });
    }
    state.counters["entries"] = double(entries);
    state.counters["file_MB"] = double(QFile(path).size()) / 1048576.0;
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_VCardFile_Read)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_VCardFile_ImportIntoNewBook(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = writeCards(dir);
    qint64 entries = 0;
    for (auto _ : state) {
        ImportSource source;
        source.path = path;
        source.sender = QStringLiteral("US");
        NewBookWriter book;
        readImportFile(source, [&](const AddressRecord &entry) { book.add(entry); });
        entries = book.count();
        book.write(dir.filePath(QStringLiteral("NEW.ADD")), AddressCaptions::defaults().list());
    }
    state.counters["entries"] = double(entries);
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_VCardFile_ImportIntoNewBook)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
