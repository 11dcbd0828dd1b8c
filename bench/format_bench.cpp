// The three conversions on the meter's own values; each should stay well
// under a microsecond per call.
#include <benchmark/benchmark.h>

#include "services/format/format.h"

namespace taxameter {
namespace {

void numberToTextPerSecond(benchmark::State& state) {
    const long double quotient = static_cast<long double>(69.5F) / 3600;
    for (auto _ : state) benchmark::DoNotOptimize(numberToText(quotient, 7));
}
BENCHMARK(numberToTextPerSecond);

void numberToTextTotal(benchmark::State& state) {
    const long double total = textToNumber(" 1234.56789012");
    for (auto _ : state) benchmark::DoNotOptimize(numberToText(total, 15));
}
BENCHMARK(numberToTextTotal);

void textToNumberPerSecond(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(textToNumber(" 1.930556E-2"));
}
BENCHMARK(textToNumberPerSecond);

void textToNumberTotal(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(textToNumber(" 1234.56789012"));
}
BENCHMARK(textToNumberTotal);

void formatWithTemplateAmount(benchmark::State& state) {
    TemplateState templates;
    for (auto _ : state) {
        setTemplate(templates, "                     ENDSUMME #####.## DM");
        benchmark::DoNotOptimize(formatWithTemplate(templates, 1234.5678));
    }
}
BENCHMARK(formatWithTemplateAmount);

void decimalFormLarge(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(decimalForm(1e300L, 18));
}
BENCHMARK(decimalFormLarge);

}  // namespace
}  // namespace taxameter
