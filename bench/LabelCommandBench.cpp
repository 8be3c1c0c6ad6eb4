// The label command against its floor: a plain QPdfWriter loop drawing the
// same three-line labels at the same places (the reference), and the whole
// `--print-labels` command (book read, sort, job) on a book of that size.
// Compared side by side in one run: the ratio is what counts.
#include "BenchSupport.h"
#include "addressbook/AddressBookFile.h"
#include "cli/PrintLabelsCommand.h"
#include "core/AppFolders.h"
#include "envelope/EnvelopeTypes.h"
#include "labels/LabelData.h"
#include "labels/LabelPrinter.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace envelopia;

namespace {

QStringList addressOf(int i)
{
    return {QStringLiteral("Member Number %1").arg(i), QStringLiteral("%1 Elm Street").arg(100 + i % 900),
            QStringLiteral("Springfield, IL 627%1").arg(i % 100, 2, 10, QLatin1Char('0'))};
}

// 30 labels a Letter page at type 1's places, three lines each, 10 points.
void BM_PlainPdfWriterLabels(benchmark::State &state)
{
    bench::guiApp();
    QTemporaryDir dir;
    const int count = int(state.range(0));
    const TLabelSettings record = defaultLabelRecords(false)[1];
    for (auto _ : state) {
        QPdfWriter writer(dir.filePath(QStringLiteral("plain.pdf")));
        writer.setResolution(600);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        painter.setFont(QFont(QStringLiteral("Arial"), 10));
        const double dpi = 600;
        const int lineHeight = painter.fontMetrics().height();
        for (int i = 0; i < count; ++i) {
            const int slot = i % 30;
            if (i > 0 && slot == 0)
                writer.newPage();
            const double x = record.SheetLeft + (slot % record.Columns) * (record.LabelWidth + record.GapX) + 0.1;
            const double y = record.SheetTop + (slot / record.Columns) * (record.LabelHeight + record.GapY) + 0.1;
            const QStringList lines = addressOf(i);
            for (qsizetype n = 0; n < lines.size(); ++n)
                painter.drawText(QPointF(x * dpi, y * dpi + double(n + 1) * lineHeight), lines[n]);
        }
        painter.end();
    }
    state.counters["labels/s"] = benchmark::Counter(double(count) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainPdfWriterLabels)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole command as a user runs it, on a book of that many entries.
void BM_PrintLabelsCommand(benchmark::State &state)
{
    bench::guiApp();
    QTemporaryDir dir;
    const int count = int(state.range(0));
    QDir().mkpath(dir.filePath(QStringLiteral("Documents")));
    const AppFolders folders = AppFolders::compute(dir.path() + u'/', dir.filePath(QStringLiteral("Documents")),
                                                   QStringLiteral("envelopia"));
    QDir().mkpath(folders.dataFolder);
    QList<AddressRecord> entries;
    entries.reserve(count);
    for (int i = 0; i < count; ++i) {
        AddressRecord entry;
        const QStringList lines = addressOf(i);
        for (qsizetype n = 0; n < lines.size(); ++n)
            entry.fields[std::size_t(n)] = lines[n];
        entries << entry;
    }
    // Type 1 as three-line address labels (no logo, return address or bar
    // code), the work the reference loop does.
    LabelRecords records = defaultLabelRecords(false);
    records[1].UseLogo = records[1].UseReturn = records[1].UseBarcode = 0;
    QFile labels(folders.dataFile(QString::fromLatin1(modeFiles(false).labelData)));
    if (labels.open(QIODevice::WriteOnly))
        labels.write(labelDataBytes(records));
    labels.close();
    const QString book = dir.filePath(QStringLiteral("BENCH.ADD"));
    writeAddressFile(book, entries, AddressCaptions::defaults().list());
    LabelsCommandLine request;
    request.book = book;
    request.pdfFile = dir.filePath(QStringLiteral("labels.pdf"));
    QString ignored;
    QTextStream err(&ignored);
    for (auto _ : state)
        benchmark::DoNotOptimize(runPrintLabels(request, folders, err, false));
    state.counters["labels/s"] = benchmark::Counter(double(count) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PrintLabelsCommand)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
