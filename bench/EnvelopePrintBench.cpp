// Envelopes with logo and bar code printed into one PDF, and the turn of a
// large logo by 180 degrees.
#include "BenchSupport.h"
#include "envelope/EnvelopePrinter.h"
#include "envelope/EnvelopeTypes.h"
#include "printing/PrintHelpers.h"
#include "platform/Dialogs.h"
#include "platform/QtPrintCanvas.h"
#include "envelope/FeedPlacement.h"
#include "printsetup/FeedMethods.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace envelopia;

namespace {

using bench::GoOn;
using bench::NoDialogs;
using bench::guiApp;

void BM_HundredEnvelopesToOnePdf(benchmark::State &state)
{
    guiApp();
    QTemporaryDir dir;
    TEnvelopeSettings record = defaultSlotRecord(1, false);
    ApplyFeedPlacement(record, 6);
    EnvelopeContent content;
    content.returnLines = {QStringLiteral("Sample Return Address"), QStringLiteral("500 Broadway"),
                           QStringLiteral("AnyTown, USA  99000")};
    content.deliveryLines = {QStringLiteral("Mary Smith"), QStringLiteral("1212 Elm St"),
                             QStringLiteral("Springfield, IL 62704-1234")};
    content.note = QStringLiteral("AIR MAIL");
    content.logo = loadLogoPicture(QString());
    EnvelopePrintOptions options;
    // The same feed method number as given to ApplyFeedPlacement above; change both together.
    options.feedMethod = 6;
    options.rotate180 = state.range(0) != 0;
    NoDialogs dialogs;
    GoOn warning;
    for (auto _ : state) {
        PdfPrintCanvas canvas(dir.filePath(QStringLiteral("batch.pdf")));
        for (int i = 0; i < 100; ++i)
            PrintEnvelope(canvas, dialogs, warning, record, content, options);
        canvas.finish();
    }
    state.counters["envelopes/s"] = benchmark::Counter(100.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HundredEnvelopesToOnePdf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RotateLogo1000(benchmark::State &state)
{
    QImage logo(1000, 1000, QImage::Format_RGB32);
    // Colours vary with position: pixel (300, 10) gets red 44, green 10 and blue 54.
    for (int y = 0; y < 1000; ++y)
        for (int x = 0; x < 1000; ++x)
            logo.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    for (auto _ : state)
        benchmark::DoNotOptimize(RotateBitmap(logo, QSize(999, 999), 180));
}
BENCHMARK(BM_RotateLogo1000)->Unit(benchmark::kMillisecond);

} // namespace
