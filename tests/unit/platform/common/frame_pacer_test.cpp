// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/common/frame_pacer.h"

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

TEST(FramePacer, AWaitWithNothingToShowSleepsToTheBoundaryASecondOn) {
    const FramePacer pacer = framePacer(micro, 60);
    EXPECT_EQ(idleWakeAt(pacer, 0), 999960u);  // the 60th boundary
    EXPECT_EQ(idleWakeAt(pacer, 5000), 999960u);
    EXPECT_EQ(idleWakeAt(pacer, 16666), 1016626u);
    EXPECT_EQ(idleWakeAt(framePacer(micro, 0), 0), micro);  // frames of a second: the next boundary
}

TEST(FramePacer, OnlyAWaitAfterNothingButKeyQuestionsWaitsForAKey) {
    struct Step {
        const char* what;
        bool readClock;
        bool tookKey;
        std::uint64_t version;
        bool onlyKey;
    };
    const Step steps[] = {
        {"the first wait", false, false, 7, false},
        {"a meter pass: the clock was read", true, false, 7, false},
        {"the wait ended with a \"p\"; the pause polls once for a key typed ahead", false, true, 7, false},
        {"the pause asks whether a key has come", false, false, 7, true},
        {"and asks again", false, false, 7, true},
        {"a key ended it, the next pass read the clock", true, true, 7, false},
        {"a dialog's key drew a character", false, true, 8, false},
        {"the dialog waits for the next key", false, false, 8, true},
        {"the clock read for the end time", true, false, 8, false},
    };
    WaitActivity activity;
    for (const Step& step : steps) {
        if (step.readClock) activity.clockRead = true;
        if (step.tookKey) activity.keyTaken = true;
        EXPECT_EQ(waitsOnlyForKey(activity, step.version), step.onlyKey) << step.what;
    }
}

}  // namespace
}  // namespace taxameter
