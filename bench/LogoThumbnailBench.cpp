// The logo window's pictures: a 12-megapixel photo decoded whole against the
// same photo decoded straight to thumbnail size, and a folder of 50 such
// photos through the cache, first cold and then again as a rescan does.
#include "BenchSupport.h"
#include "contentlists/LogoFiles.h"
#include "contentlists/LogoThumbnails.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace envelopia;

namespace {

// 50 photos of 4000 x 3000 pixels, written once for the whole run.
const QStringList &photos()
{
    static QTemporaryDir dir;
    static QStringList files = [] {
        bench::guiApp();
        QImage photo(4000, 3000, QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(photo.scanLine(y));
            for (int x = 0; x < photo.width(); ++x)
                line[x] = qRgb(x % 256, y % 256, (x * y) % 256);
        }
        QStringList out;
        for (int i = 0; i < 50; ++i) {
            const QString path = dir.filePath(QStringLiteral("photo%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
            photo.save(path, "JPEG", 90);
            out << path;
        }
        return out;
    }();
    return files;
}

void BM_PhotoDecodedWhole(benchmark::State &state)
{
    const QString photo = photos().first();
    for (auto _ : state)
        benchmark::DoNotOptimize(readLogoPicture(photo));
}
BENCHMARK(BM_PhotoDecodedWhole)->Unit(benchmark::kMillisecond);

void BM_PhotoDecodedAtThumbnailSize(benchmark::State &state)
{
    const QString photo = photos().first();
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeLogoThumbnail(photo));
}
BENCHMARK(BM_PhotoDecodedAtThumbnailSize)->Unit(benchmark::kMillisecond);

void BM_FolderOf50PhotosCold(benchmark::State &state)
{
    const QStringList &files = photos();
    for (auto _ : state) {
        LogoThumbnailCache cache;
        for (const QString &file : files)
            benchmark::DoNotOptimize(cache.thumbnail(file));
    }
}
BENCHMARK(BM_FolderOf50PhotosCold)->Unit(benchmark::kMillisecond);

void BM_FolderOf50PhotosRescanned(benchmark::State &state)
{
    const QStringList &files = photos();
    LogoThumbnailCache cache;
    for (const QString &file : files)
        cache.thumbnail(file);
    for (auto _ : state) {
        for (const QString &file : files)
            benchmark::DoNotOptimize(cache.thumbnail(file));
    }
}
BENCHMARK(BM_FolderOf50PhotosRescanned)->Unit(benchmark::kMillisecond);

} // namespace
