// Keeping the copy of a contacts server's book: the first sync of 5,000
// cards and a sync with nothing changed, against a real server (radicale)
// on loopback. Each iteration of the first sync starts from no copy.
#include "exchange/DavConnection.h"
#include "exchange/RadicaleServer.h"
#include "exchange/ServerBook.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <optional>
#include <sys/resource.h>

namespace {

using envelopia::test::RadicaleServer;

// The server with `count` cards in its book "office", started once.
RadicaleServer *serverWith(int count, QUrl *collection, QString *why)
{
    static int argc = 1;
    static char name[] = "envelopia_bench";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static RadicaleServer server;
    static QUrl office;
    static bool started = false;
    if (!started) {
        if (!server.start(why))
            return nullptr;
        office = server.makeBook(QStringLiteral("office"));
        for (int i = 0; i < count; ++i) {
            const QString uid = QStringLiteral("card-%1").arg(i, 5, 10, QChar(u'0'));
            server.storeCard(QStringLiteral("office"), uid + QStringLiteral(".vcf"),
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
        // at the first request (a server whose cards came one by one has
        // it already): built here, outside the timing.
        const envelopia::DavConnection warm(server.user, server.password);
        warm.send("PROPFIND", office, {}, {"Depth: 1"});
        started = true;
    }
    *collection = office;
    return &server;
}

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

constexpr int kCards = 5000;

// The login to the book of 5,000 cards; nothing (the benchmark skipped with
// the reason) when the server does not start.
std::unique_ptr<envelopia::DavConnection> loginTo(benchmark::State &state, QUrl *collection)
{
    QString why;
    RadicaleServer *server = serverWith(kCards, collection, &why);
    if (!server) {
        state.SkipWithError(qPrintable(why));
        return nullptr;
    }
    return std::make_unique<envelopia::DavConnection>(server->user, server->password);
}

void BM_ServerBookFirstSync(benchmark::State &state)
{
    QUrl collection;
    const std::unique_ptr<envelopia::DavConnection> login = loginTo(state, &collection);
    if (!login)
        return;
    const envelopia::DavConnection &connection = *login;
    const long before = peakKilobytes();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString book = dir.filePath(QStringLiteral("OFFICE.ADD"));
        state.ResumeTiming();
        const envelopia::ServerSync sync = envelopia::syncServerBook(book, collection, connection, QStringLiteral("US"));
        if (!sync.ok || sync.total != kCards) {
            state.SkipWithError(qPrintable(sync.error));
            return;
        }
    }
    state.counters["cards"] = kCards;
    state.counters["peak_rss_MB"] = double(peakKilobytes()) / 1024.0;
    state.counters["peak_rss_growth_MB"] = double(peakKilobytes() - before) / 1024.0;
}
BENCHMARK(BM_ServerBookFirstSync)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ServerBookSyncNothingChanged(benchmark::State &state)
{
    QUrl collection;
    const std::unique_ptr<envelopia::DavConnection> login = loginTo(state, &collection);
    if (!login)
        return;
    const envelopia::DavConnection &connection = *login;
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("OFFICE.ADD"));
    if (!envelopia::syncServerBook(book, collection, connection, QStringLiteral("US")).ok) {
        state.SkipWithError("the first sync failed");
        return;
    }
    for (auto _ : state) {
        const envelopia::ServerSync sync = envelopia::syncServerBook(book, collection, connection, QStringLiteral("US"));
        if (!sync.ok || sync.added + sync.changed + sync.removed != 0) {
            state.SkipWithError("the sync found changes or failed");
            return;
        }
    }
}
BENCHMARK(BM_ServerBookSyncNothingChanged)->Unit(benchmark::kMillisecond);

} // namespace
