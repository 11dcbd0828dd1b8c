/*
 * Scripts timed keys into a whole run, then checks its exit status and the state left on the host.
 */
#include <gtest/gtest.h>

#include "support/whole_run.h"

namespace taxameter::testing {
namespace {

TEST(Flow, AMeetingEndedWithEscapeTwiceEndsNormally) {
    WholeRun run;
    run.typeLine(seconds(0), "69.50");
    run.typeLine(seconds(0), "1");
    run.host.pressKey(seconds(0), enterKey);
    run.host.pressKey(seconds(10), escapeKey);
    run.host.pressKey(seconds(11), enterKey);
    run.host.pressKey(seconds(12), escapeKey);
    EXPECT_EQ(run.run(), 0);
    EXPECT_FALSE(run.host.graphicsOpen);
    EXPECT_EQ(run.host.graphicsOpenings, 1);
    // A run ended by an error leaves its report here, so empty text confirms status 0.
    EXPECT_EQ(run.host.terminal, "");
    EXPECT_TRUE(run.host.printer.bytes.empty());
}

}  // namespace
}  // namespace taxameter::testing
