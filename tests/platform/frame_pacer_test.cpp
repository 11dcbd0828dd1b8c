// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/frame_pacer.h"

#include <gtest/gtest.h>

namespace taxameter {
namespace {

// Ticks of a microsecond counter; 60 frames a second make 16666 ticks each.
constexpr std::uint64_t micro = 1000000;

TEST(FramePacer, FramesFromTheRefreshRate) {
    EXPECT_EQ(framePacer(micro, 60).frameTicks, 16666u);
    EXPECT_EQ(framePacer(micro, 144).frameTicks, 6944u);
    EXPECT_EQ(framePacer(micro, 0).frameTicks, micro);  // no rate known: never divides by zero
}

TEST(FramePacer, NextFrameStartIsOnTheFixedGrid) {
    const FramePacer pacer = framePacer(micro, 60);
    EXPECT_EQ(nextFrameStart(pacer, 0), 16666u);
    EXPECT_EQ(nextFrameStart(pacer, 16665), 16666u);
    EXPECT_EQ(nextFrameStart(pacer, 16666), 33332u);  // a wake on the boundary waits for the next
    EXPECT_EQ(nextFrameStart(pacer, 1000000), 1016626u);
}

TEST(FramePacer, SleepLengthsRoundUpToWholeMillisecondsAndNeverZero) {
    const FramePacer pacer = framePacer(micro, 60);
    EXPECT_EQ(sleepMilliseconds(pacer, 0, 16666), 17);
    EXPECT_EQ(sleepMilliseconds(pacer, 16000, 16666), 1);
    EXPECT_EQ(sleepMilliseconds(pacer, 15000, 16000), 1);
    EXPECT_EQ(sleepMilliseconds(pacer, 16666, 16666), 1);
    EXPECT_EQ(sleepMilliseconds(pacer, 14000, 16666), 3);
}

TEST(FramePacer, PresentsKeepSevenEighthsOfAFrameApart) {
    FramePacer pacer = framePacer(micro, 60);
    EXPECT_TRUE(presentAllowed(pacer, 16000));  // the first present is always due
    notePresent(pacer, 16000);
    EXPECT_EQ(nextPresentAllowed(pacer), 16000u + 16666 - 2083);
    EXPECT_FALSE(presentAllowed(pacer, 16000));
    EXPECT_FALSE(presentAllowed(pacer, 16000 + 14582));
    EXPECT_TRUE(presentAllowed(pacer, 16000 + 14583));  // before the next boundary: a key shows in its frame
    EXPECT_TRUE(presentAllowed(pacer, 100));            // a clock that went back
}

}  // namespace
}  // namespace taxameter
