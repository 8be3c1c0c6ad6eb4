// A book of 100,000 entries: read and sort by each sort key, search, save,
// and the memory the loaded book takes.
#include "addressbook/AddressBookFile.h"
#include "addressbook/AddressSearch.h"
#include "addressbook/SortList.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <memory>

using namespace envelopia;

namespace {

constexpr int kEntries = 100000;

const QString &bookPath()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        static const char *const first[] = {"Mary", "John", "Anne", "Peter", "Lucy", "Omar", "Wei", "Sofia"};
        static const char *const last[] = {"Smith", "Jones", "Brown", "Garcia", "Miller", "Davis", "Lopez", "Wilson"};
        QRandomGenerator random(42);
        QList<AddressRecord> entries;
        entries.reserve(kEntries);
        for (int i = 0; i < kEntries; ++i) {
            AddressRecord r;
            r.fields[0] = QStringLiteral("%1 %2 %3").arg(QLatin1String(first[random.bounded(8)]))
                              .arg(QChar(u'A' + random.bounded(26)))
                              .arg(QLatin1String(last[random.bounded(8)]));
            r.fields[1] = QStringLiteral("%1 Elm Street").arg(random.bounded(9999));
            r.fields[2] = QStringLiteral("Springfield, IL %1").arg(60000 + random.bounded(9999));
            r.fields[5] = QStringLiteral("555-%1").arg(random.bounded(10000), 4, 10, QLatin1Char('0'));
            entries.append(r);
        }
        const QString file = dir.filePath(QStringLiteral("BIG.ADD"));
        writeAddressFile(file, entries, AddressCaptions::defaults().list());
        return file;
    }();
    return path;
}

// Bytes in use on the heap: what the loaded book holds, whatever the
// allocator keeps from earlier work.
double heapMiB()
{
    return double(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

void BM_ReadAndSort(benchmark::State &state)
{
    const QString path = bookPath();
    AddressCaptions captions = AddressCaptions::defaults();
    // Only the read and the sort are timed: the heap census (which makes
    // the allocator tidy up) and freeing the book are not.
    for (auto _ : state) {
        state.PauseTiming();
        auto list = std::make_unique<TSortList>(QString{});
        list->fileName = path;
        list->setSortKey(quint8(state.range(0)));
        const double before = heapMiB();
        state.ResumeTiming();
        ReadFile(*list, captions);
        state.PauseTiming();
        state.counters["book MiB"] = heapMiB() - before;
        benchmark::DoNotOptimize(list->count());
        list.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReadAndSort)->Arg(1)->Arg(2)->Arg(5)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_Search(benchmark::State &state)
{
    TSortList list(QString{});
    list.fileName = bookPath();
    AddressCaptions captions = AddressCaptions::defaults();
    ReadFile(list, captions);
    for (auto _ : state)
        benchmark::DoNotOptimize(searchAddresses(list, QStringLiteral("garcia q"), false));
}
BENCHMARK(BM_Search)->Unit(benchmark::kMillisecond);

void BM_Save(benchmark::State &state)
{
    TSortList list(QString{});
    list.fileName = bookPath();
    AddressCaptions captions = AddressCaptions::defaults();
    ReadFile(list, captions);
    QTemporaryDir dir;
    list.fileName = dir.filePath(QStringLiteral("COPY.ADD"));
    for (auto _ : state)
        SaveFile(list, captions);
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// The sort alone, on a book already read: collation keys and the quicksort.
void BM_SortOnly(benchmark::State &state)
{
    AddressCaptions captions = AddressCaptions::defaults();
    TSortList list(QString{});
    list.fileName = bookPath();
    list.setSortKey(0);
    ReadFile(list, captions);
    for (auto _ : state) {
        state.PauseTiming();
        list.setSortKey(0);
        list.sort(); // back to the order of the keys
        list.setSortKey(quint8(state.range(0)));
        state.ResumeTiming();
        list.sort();
    }
}
BENCHMARK(BM_SortOnly)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

} // namespace
