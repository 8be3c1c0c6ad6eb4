// Reading the whole configuration file at start-up, and one key write.
#include "core/ConfigFile.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace envelopia;

namespace {

// Fills a configuration file in a temporary folder, then times reading it whole and writing one
// value to it. Only the path is returned; the caller owns the folder, which must outlive the
// ConfigFile opened on it.
QString filledConfig(QTemporaryDir &dir)
{
    const ConfigFile config(dir.filePath(QStringLiteral("envelopia.ini")));
    config.writeDefaultPrinter(QStringLiteral("Office Laser"), 3);
    config.writeAddressFileName(QStringLiteral("/home/user/Documents/Envelopia/DEFAULT.ADD"));
    for (int slot = 1; slot <= 4; ++slot)
        config.writeCaption(slot, false, QStringLiteral("Caption %1").arg(slot));
    config.writePlacement(QStringLiteral("MainForm"), {false, 10, 20, 626, 438});
    return config.path();
}

void BM_ReadAllKeys(benchmark::State &state)
{
    QTemporaryDir dir;
    const ConfigFile config(filledConfig(dir));
    for (auto _ : state) {
        // Fresh defaults each time, so no read starts from the previous one's values.
        AppConfig c = AppConfig::defaults(QStringLiteral("/data/"));
        config.read(c);
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_ReadAllKeys);

void BM_WriteOneKey(benchmark::State &state)
{
    QTemporaryDir dir;
    const ConfigFile config(filledConfig(dir));
    int slot = 0;
    // Cycles through 1, 2, 3, 4 and back to 1, so consecutive writes never carry the same value.
    for (auto _ : state)
        config.writeWhichEnvelope(1 + (slot++ % 4));
}
BENCHMARK(BM_WriteOneKey);

} // namespace
