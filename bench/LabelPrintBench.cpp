// Label sheets of type 1 (30 a sheet) for a generated list of addresses,
// printed into one PDF: the time grows with the number of sheets.
#include "BenchSupport.h"
#include "labels/LabelPrinter.h"
#include "platform/QtPrintCanvas.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace envelopia;

namespace {

QList<QStringList> generatedAddresses(int count)
{
    QList<QStringList> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i)
        out << QStringList{QStringLiteral("Member Number %1").arg(i), QStringLiteral("%1 Elm Street").arg(100 + i % 900),
                           QStringLiteral("Springfield, IL 627%1").arg(i % 100, 2, 10, QLatin1Char('0'))};
    return out;
}

void labelsToPdf(benchmark::State &state, const LabelSheetContent &content, bool useReturn = false)
{
    bench::guiApp();
    QTemporaryDir dir;
    const QList<QStringList> addresses = generatedAddresses(int(state.range(0)));
    TLabelSettings record = defaultLabelRecords(false)[1];
    record.UseReturn = useReturn;
    LabelPrintOptions options;
    options.labelType = 1;
    bench::GoOn warning;
    for (auto _ : state) {
        PdfPrintCanvas canvas(dir.filePath(QStringLiteral("labels.pdf")));
        LabelJob job(canvas, warning, record, content, options);
        benchmark::DoNotOptimize(PrintAddressList(job, addresses, LabelAlignment::Left));
        canvas.finish();
    }
    state.counters["labels/s"] = benchmark::Counter(double(state.range(0)) * double(state.iterations()),
                                                    benchmark::Counter::kIsRate);
}

void BM_LabelsToPdf(benchmark::State &state)
{
    LabelSheetContent content;
    content.returnLines = {QStringLiteral("Sample Return Address"), QStringLiteral("500 Broadway")};
    labelsToPdf(state, content);
}
BENCHMARK(BM_LabelsToPdf)->Arg(300)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same labels with a return address in Greek, centred: lines the
// canvas's quick width bound does not cover, so their widths are measured.
void BM_LabelsToPdfGreekReturnCentred(benchmark::State &state)
{
    LabelSheetContent content;
    content.returnLines = {QStringLiteral("Σύλλογος Φίλων Βιβλίου"), QStringLiteral("Οδός Ερμού 25"),
                           QStringLiteral("105 63 Αθήνα")};
    content.returnAlignment = LabelAlignment::Centred;
    labelsToPdf(state, content, true);
}
BENCHMARK(BM_LabelsToPdfGreekReturnCentred)->Arg(3000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
