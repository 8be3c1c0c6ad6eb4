// The search for address books on a disk of 500,000 files: the time of a
// whole walk, and how soon a walk stops after Cancel.
#include "addressbook/BookSearch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

using namespace envelopia;

namespace {

constexpr int kFolders = 10000;
constexpr int kFilesPerFolder = 50;

// 100 folders of 100 folders, 50 empty files in each, every 100th an ".ADD".
const QString &largeDisk()
{
    static QTemporaryDir dir;
    static const QString root = [] {
        const QString top = dir.filePath(QStringLiteral("disk"));
        for (int i = 0; i < kFolders; ++i) {
            const QString folder = top + QStringLiteral("/%1/%2").arg(i / 100).arg(i % 100);
            QDir().mkpath(folder);
            for (int f = 0; f < kFilesPerFolder; ++f) {
                const bool book = (i * kFilesPerFolder + f) % 100 == 0;
                QFile(folder + QStringLiteral("/file%1.%2").arg(f).arg(book ? "ADD" : "txt")).open(QIODevice::WriteOnly);
            }
        }
        return top;
    }();
    return root;
}

void BM_WalkWholeDisk(benchmark::State &state)
{
    const QString root = largeDisk();
    std::atomic_bool abort{false};
    qsizetype found = 0;
    for (auto _ : state) {
        found = 0;
        walkForBooks(root, abort, {{}, [&](const QString &) { ++found; }}, BookSearch::kCapacity);
    }
    state.counters["books"] = double(found);
    state.counters["files/s"] = benchmark::Counter(double(kFolders) * kFilesPerFolder * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WalkWholeDisk)->Unit(benchmark::kMillisecond)->Iterations(3);

// From the abort request to the end of the walk, on a walk in full swing.
void BM_StopAfterCancel(benchmark::State &state)
{
    const QString root = largeDisk();
    for (auto _ : state) {
        std::atomic_bool abort{false};
        std::atomic_bool walking{false};
        std::thread walk([&] {
            walkForBooks(root, abort, {[&](const QString &) { walking = true; }, {}}, BookSearch::kCapacity);
        });
        while (!walking)
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const auto cancelled = std::chrono::steady_clock::now();
        abort = true;
        walk.join();
        const std::chrono::duration<double> stopped = std::chrono::steady_clock::now() - cancelled;
        state.SetIterationTime(stopped.count());
    }
}
BENCHMARK(BM_StopAfterCancel)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20);

} // namespace
