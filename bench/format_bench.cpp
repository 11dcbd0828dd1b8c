// SPDX-License-Identifier: GPL-2.0-or-later
// The three conversions on the meter's own values; each should stay well
// under a microsecond per call. Each result is labelled with the type that
// holds the extended precision in this build; bench/compare_extended.sh runs
// the release and the portable build side by side.
#include <benchmark/benchmark.h>

#include "services/format/format.h"

namespace taxameter {
namespace {

void label(benchmark::State& state) { state.SetLabel(TAXAMETER_EXTENDED_IS_PORTABLE ? "PortableExtended" : "long double"); }

void numberToTextPerSecond(benchmark::State& state) {
    const Extended quotient = Extended(69.5F) / 3600;
    label(state);
    for (auto _ : state) benchmark::DoNotOptimize(numberToText(quotient, 7));
}
BENCHMARK(numberToTextPerSecond);

void numberToTextTotal(benchmark::State& state) {
    const Extended total = textToNumber(" 1234.56789012");
    label(state);
    for (auto _ : state) benchmark::DoNotOptimize(numberToText(total, 15));
}
BENCHMARK(numberToTextTotal);

void textToNumberPerSecond(benchmark::State& state) {
    label(state);
    for (auto _ : state) benchmark::DoNotOptimize(textToNumber(" 1.930556E-2"));
}
BENCHMARK(textToNumberPerSecond);

void textToNumberTotal(benchmark::State& state) {
    label(state);
    for (auto _ : state) benchmark::DoNotOptimize(textToNumber(" 1234.56789012"));
}
BENCHMARK(textToNumberTotal);

void formatWithTemplateAmount(benchmark::State& state) {
    TemplateState templates;
    label(state);
    label(state);
    for (auto _ : state) {
        setTemplate(templates, "                     ENDSUMME #####.## DM");
        benchmark::DoNotOptimize(formatWithTemplate(templates, 1234.5678));
    }
}
BENCHMARK(formatWithTemplateAmount);

void decimalFormLarge(benchmark::State& state) {
    const Extended large = textToNumber("1E300");
    label(state);
    for (auto _ : state) benchmark::DoNotOptimize(decimalForm(large, 18));
}
BENCHMARK(decimalFormLarge);

}  // namespace
}  // namespace taxameter
