// The address rules run on every keystroke of the delivery box, so they are
// timed on a full ten-line address.
#include "common/AddressText.h"

#include <benchmark/benchmark.h>

using namespace envelopia;

namespace {

// Times BarcodeDigits and the three case conversions on one shared constant address, built before
// any benchmark runs, so the loops measure only the calls.
const QStringList kAddress = {
    QStringLiteral("MR AND MRS JOHN O'NEIL"),  QStringLiteral("ACME WIDGET COMPANY, INC."),
    QStringLiteral("ATTN: ACCOUNTS PAYABLE"),  QStringLiteral("BUILDING 7, SUITE 1200"),
    QStringLiteral("1212 NORTH ELM STREET"),   QStringLiteral("P.O. BOX 4455"),
    QStringLiteral("SPRINGFIELD, IL 62704-1234"), QStringLiteral("UNITED STATES OF AMERICA"),
    QStringLiteral("HAND DELIVER"),            QStringLiteral("USA"),
};

void BM_BarcodeDigits(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(BarcodeDigits(kAddress, true));
}
BENCHMARK(BM_BarcodeDigits);

// One body serves all three case rules: the rule arrives as a function pointer, and each
// BENCHMARK_CAPTURE below names its run and passes the rule, so timing another needs only one more
// registration.
void BM_CaseRule(benchmark::State &state, QString (*rule)(const QString &))
{
    for (auto _ : state)
        benchmark::DoNotOptimize(convertLines(kAddress, rule));
}
BENCHMARK_CAPTURE(BM_CaseRule, ToAllCaps, ToAllCaps);
BENCHMARK_CAPTURE(BM_CaseRule, ToLowerCase, ToLowerCase);
BENCHMARK_CAPTURE(BM_CaseRule, ToMixedCase, ToMixedCase);

} // namespace
