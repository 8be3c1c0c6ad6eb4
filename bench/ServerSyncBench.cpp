// Keeping the copy of a contacts server's book: the first sync and a sync
// with nothing changed, of 5,000 and 20,000 cards, against a real server
// (radicale) on loopback behind a proxy that holds each request back
// 25 ms, as an office's network would. Each iteration of the first sync
// starts from no copy. Counted: requests, login challenges (a request sent
// again with the login), connections opened, and the peak memory of the
// sync itself.
#include "DelayingProxy.h"
#include "exchange/DavConnection.h"
#include "exchange/RadicaleServer.h"
#include "exchange/ServerBook.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>
#include <malloc.h>
#include <map>
#include <memory>

namespace {

using envelopia::bench::DelayingProxy;
using envelopia::test::RadicaleServer;

constexpr std::chrono::milliseconds kLatency{25};

struct Office {
    RadicaleServer server;
    std::unique_ptr<DelayingProxy> proxy;
    QUrl collection; // through the proxy
};

// A server with `count` cards in its book "office", started once per count.
Office *officeWith(int count, QString *why)
{
    static int argc = 1;
    static char name[] = "envelopia_bench";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static std::map<int, std::unique_ptr<Office>> offices;
    if (const auto found = offices.find(count); found != offices.end())
        return found->second.get();
    auto office = std::make_unique<Office>();
    if (!office->server.start(why))
        return nullptr;
    const QUrl direct = office->server.makeBook(QStringLiteral("office"));
    for (int i = 0; i < count; ++i) {
        const QString uid = QStringLiteral("card-%1").arg(i, 5, 10, QChar(u'0'));
        office->server.storeCard(QStringLiteral("office"), uid + QStringLiteral(".vcf"),
                                 QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:%1\r\nFN:Member %2\r\nN:Member;%2;;;\r\n"
                                                "ORG:Office Supplies Ltd\r\nTEL;TYPE=WORK:+1 207 555 %3\r\n"
                                                "EMAIL:member%2@example.test\r\n"
                                                "ADR;TYPE=WORK:;;%4 Elm St;Portland;ME;04101;USA\r\nEND:VCARD\r\n")
                                     .arg(uid)
                                     .arg(i)
                                     .arg(1000 + i % 9000)
                                     .arg(i + 1)
                                     .toUtf8());
    }
    // The server builds its index of cards put straight into its storage
    // at the first request (a server whose cards came one by one has it
    // already): built here, outside the timing.
    const envelopia::DavConnection warm(office->server.user, office->server.password);
    warm.send("PROPFIND", direct, {}, {"Depth: 1"});
    office->proxy = std::make_unique<DelayingProxy>(office->server.port, kLatency);
    office->collection = direct;
    office->collection.setPort(office->proxy->port);
    Office *made = office.get();
    offices.emplace(count, std::move(office));
    return made;
}

// The peak resident memory since the last reset, in megabytes. What the
// allocator keeps of earlier work is given back first, so the peak is the
// sync's own and not the set-up's.
void resetPeakMemory()
{
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

double peakMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Runs the timed syncs, each after `prepare` (outside the timing), and
// counts what they cost: requests, login challenges, connections, and the
// peak memory of one sync.
void timeSyncs(benchmark::State &state, const Office &office, const std::function<QString()> &prepare,
               const std::function<bool(const envelopia::ServerSync &)> &expected)
{
    const int connectionsBefore = office.proxy->connections;
    const envelopia::DavConnection connection(office.server.user, office.server.password);
    double peak = 0;
    int iterations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString book = prepare();
        resetPeakMemory();
        state.ResumeTiming();
        const envelopia::ServerSync sync = envelopia::syncServerBook(book, office.collection, connection, QStringLiteral("US"));
        state.PauseTiming();
        peak = std::max(peak, peakMegabytes());
        ++iterations;
        state.ResumeTiming();
        if (!sync.ok || !expected(sync)) {
            state.SkipWithError(sync.ok ? "the sync did not do what it should" : qPrintable(sync.error));
            return;
        }
    }
    state.counters["cards"] = double(state.range(0));
    state.counters["requests"] = double(connection.requestsSent()) / iterations;
    state.counters["login_challenges"] = double(connection.loginChallenges()) / iterations;
    state.counters["connections"] = double(office.proxy->connections - connectionsBefore) / iterations;
    state.counters["peak_rss_MB"] = peak;
}

void BM_ServerBookFirstSync(benchmark::State &state)
{
    QString why;
    Office *office = officeWith(int(state.range(0)), &why);
    if (!office) {
        state.SkipWithError(qPrintable(why));
        return;
    }
    std::unique_ptr<QTemporaryDir> dir;
    timeSyncs(
        state, *office,
        [&dir] {
            dir = std::make_unique<QTemporaryDir>(); // no copy yet
            return dir->filePath(QStringLiteral("OFFICE.ADD"));
        },
        [&state](const envelopia::ServerSync &sync) { return sync.total == state.range(0); });
}
BENCHMARK(BM_ServerBookFirstSync)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ServerBookSyncNothingChanged(benchmark::State &state)
{
    QString why;
    Office *office = officeWith(int(state.range(0)), &why);
    if (!office) {
        state.SkipWithError(qPrintable(why));
        return;
    }
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("OFFICE.ADD"));
    {
        const envelopia::DavConnection first(office->server.user, office->server.password);
        if (!envelopia::syncServerBook(book, office->collection, first, QStringLiteral("US")).ok) {
            state.SkipWithError("the first sync failed");
            return;
        }
    }
    timeSyncs(
        state, *office, [&book] { return book; },
        [](const envelopia::ServerSync &sync) { return sync.added + sync.changed + sync.removed == 0; });
}
BENCHMARK(BM_ServerBookSyncNothingChanged)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
