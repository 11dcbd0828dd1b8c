// SPDX-License-Identifier: GPL-2.0-or-later
// The drawing of the meter: one whole pass of the meter loop on the headless
// host (within a second the screen shows, and one that draws the read-outs),
// beside a baseline that writes the same number of pixels and nothing
// else, and the start-up drawing of the fixed screen.
#include <benchmark/benchmark.h>

#include "meter/flow.h"
#include "platform/headless/headless.h"
#include "services/format/format.h"
#include "services/screen/screen.h"

namespace taxameter {
namespace {

// Pixels one pass writes: 14 digits of four 2 x 11 boxes and three 17-pixel
// lines, and six times the three 8 x 16 cells of "DM" and ",".
constexpr int segmentPixelsPerPass = 14 * (4 * 2 * 11 + 3 * 17);
constexpr int labelPixelsPerPass = 6 * 3 * 8 * 16;
constexpr int pixelsPerPass = segmentPixelsPerPass + labelPixelsPerPass;

// A meeting at 69.50 DM per hour for one person, just after the meter start.
struct MeteringRun {
    MeteringRun() : services(host), meter(services) {
        host.idleLimit = HeadlessPlatform::Time{1} << 60;
        startUp(meter);
        meter.state.ratePerPerson = 69.5F;
        meter.state.hourlyRateAll = 69.5F;
        perSecondFromRate(meter);
        startMeter(meter);
    }
    HeadlessPlatform host;
    Services services;
    Meter meter;
};

void meterPassOnHeadlessHost(benchmark::State& state) {
    MeteringRun run;
    for (auto _ : state) benchmark::DoNotOptimize(meterPass(run.meter));
    state.counters["pixels"] = pixelsPerPass;
}
BENCHMARK(meterPassOnHeadlessHost);

// A pass that draws both read-outs, as one does whenever a second or the
// screen changed (the others leave the read-outs' pixels alone).
void meterPassDrawingTheReadOuts(benchmark::State& state) {
    MeteringRun run;
    for (auto _ : state) {
        run.meter.readOuts.clock.drawn = run.meter.readOuts.amount.drawn = false;
        benchmark::DoNotOptimize(meterPass(run.meter));
    }
    state.counters["pixels"] = pixelsPerPass;
}
BENCHMARK(meterPassDrawingTheReadOuts);

void readOutsOnly(benchmark::State& state) {
    MeteringRun run;
    run.meter.state.totalText = " 12.3456";
    for (auto _ : state) {
        run.meter.readOuts.clock.drawn = run.meter.readOuts.amount.drawn = false;
        drawClockReadOut(run.meter);
        drawAmountReadOut(run.meter);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(readOutsOnly);

// The baseline: the same number of pixels written in the runs of a pass
// (segment rows of 2 and 17 pixels, glyph pixels one by one) and nothing
// else.
void baselineSamePixels(benchmark::State& state) {
    MeteringRun run;
    ScreenState& screen = run.services.screen;
    for (auto _ : state) {
        for (int digit = 0; digit < 14; ++digit) {
            const int x0 = 125 + 38 * (digit % 6);
            for (int row = 0; row < 44; ++row) writePixelRun(screen, 164 + row % 23, x0, x0 + 1, 0);
            for (int line = 0; line < 3; ++line) writePixelRun(screen, 164 + 11 * line, x0 + 3, x0 + 19, 0);
        }
        for (int i = 0; i < labelPixelsPerPass; ++i) writePixel(screen, 80 + i % 128, 176 + (i / 128) % 16, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(baselineSamePixels);

void fixedScreenAtStartUp(benchmark::State& state) {
    HeadlessPlatform host;
    Services services(host);
    Meter meter(services);
    selectScreenMode(services, 12);
    for (auto _ : state) {
        drawFixedScreen(meter);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(fixedScreenAtStartUp);

}  // namespace
}  // namespace taxameter
