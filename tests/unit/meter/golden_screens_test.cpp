// SPDX-License-Identifier: GPL-2.0-or-later
// Whole screens at three moments of a meeting, against tests/golden/.
#include <gtest/gtest.h>

#include "meter/flow.h"
#include "support/golden.h"
#include "support/whole_run.h"

namespace taxameter::testing {
namespace {

// 69.50 DM per hour for one person, started at 09:00:00.
void enterRateAndPersons(WholeRun& run) {
    run.typeLine(seconds(0), "69.50");
    run.typeLine(seconds(0), "1");
    run.host.pressKey(seconds(0), enterKey);
}

TEST(GoldenScreens, AfterStartUp) {
    WholeRun run;
    Meter meter(run.services);
    startUp(meter);
    expectMatchesGolden(frameOf(run.services.screen), "start_up");
}

TEST(GoldenScreens, MeteringAfterFortySeconds) {
    WholeRun run;
    enterRateAndPersons(run);
    Meter meter(run.services);
    startUp(meter);
    entryDialog(meter);
    startMeter(meter);
    while (run.host.now() < seconds(40)) ASSERT_EQ(meterPass(meter), PassOutcome::nextPass);
    expectMatchesGolden(frameOf(run.services.screen), "metering");
}

TEST(GoldenScreens, ResultsWithTheOptions) {
    WholeRun run;
    enterRateAndPersons(run);
    run.host.pressKey(seconds(30), escapeKey);
    run.host.pressKey(seconds(31), enterKey);
    run.host.pressKey(seconds(32), escapeKey);
    ASSERT_EQ(run.run(), 0);
    // The last picture the window showed, before the end cleared it.
    expectMatchesGolden(FrameView{run.host.lastFrame.data(), run.host.lastPalette.data(), 0}, "results");
}

}  // namespace
}  // namespace taxameter::testing
