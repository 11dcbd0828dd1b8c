// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/common/frame_pacer.h"

#include <gtest/gtest.h>

namespace taxameter {
namespace {

// Ticks of a microsecond counter; 60 frames a second make 16666 ticks each.
constexpr std::uint64_t micro = 1000000;

// The frame length is the tick rate divided by the refresh rate, with the rest cut off: 1000000 /
// 60 gives 16666 and 1000000 / 144 gives 6944. A rate of 0 gives the same length as a rate of 1,
// one whole second.
TEST(FramePacer, FramesFromTheRefreshRate) {
    EXPECT_EQ(framePacer(micro, 60).frameTicks, 16666u);
    EXPECT_EQ(framePacer(micro, 144).frameTicks, 6944u);
    EXPECT_EQ(framePacer(micro, 0).frameTicks, micro);  // no rate known: never divides by zero
}

// The grid consists of multiples of the frame length counted from tick 0, whatever the moment of
// asking, so a late wake does not shift the frames after it. At 1000000 the last boundary is 60 *
// 16666 = 999960, and the answer is 61 * 16666 = 1016626.
TEST(FramePacer, NextFrameStartIsOnTheFixedGrid) {
    const FramePacer pacer = framePacer(micro, 60);
    EXPECT_EQ(nextFrameStart(pacer, 0), 16666u);
    EXPECT_EQ(nextFrameStart(pacer, 16665), 16666u);
    EXPECT_EQ(nextFrameStart(pacer, 16666), 33332u);  // a wake on the boundary waits for the next
    EXPECT_EQ(nextFrameStart(pacer, 1000000), 1016626u);
}

// Arguments are the present tick and the tick to wake at. 2666 ticks are 2.666 ms and become 3, so
// the sleep does not end short of its goal; 1000 ticks are 1 exactly. With nothing left to sleep
// the answer is still 1.
TEST(FramePacer, SleepLengthsRoundUpToWholeMillisecondsAndNeverZero) {
    const FramePacer pacer = framePacer(micro, 60);
    EXPECT_EQ(sleepMilliseconds(pacer, 0, 16666), 17);
    EXPECT_EQ(sleepMilliseconds(pacer, 16000, 16666), 1);
    EXPECT_EQ(sleepMilliseconds(pacer, 15000, 16000), 1);
    EXPECT_EQ(sleepMilliseconds(pacer, 16666, 16666), 1);
    EXPECT_EQ(sleepMilliseconds(pacer, 14000, 16666), 3);
}

// An eighth of 16666 is 2083 in whole ticks, so a present at 16000 makes the next one due at 16000
// + 14583 = 30583. That is well before the grid's next boundary at 33332.
TEST(FramePacer, PresentsKeepSevenEighthsOfAFrameApart) {
    FramePacer pacer = framePacer(micro, 60);
    EXPECT_TRUE(presentAllowed(pacer, 16000));  // the first present is always due
    // Only this call records the present; asking presentAllowed leaves the pacer as it was, so the
    // later questions all measure from 16000.
    notePresent(pacer, 16000);
    EXPECT_EQ(nextPresentAllowed(pacer), 16000u + 16666 - 2083);
    EXPECT_FALSE(presentAllowed(pacer, 16000));
    EXPECT_FALSE(presentAllowed(pacer, 16000 + 14582));
    EXPECT_TRUE(presentAllowed(pacer, 16000 + 14583));  // before the next boundary: a key shows in its frame
    EXPECT_TRUE(presentAllowed(pacer, 100));            // a clock that went back
}

// The wall clock counts nanoseconds, and its text shows the nearest second, halves going up. The
// time of the next change is the coming half second plus clockChangeMargin, so a sleeper that
// wakes then finds the new text.
TEST(FramePacer, TheClocksTextChangesAtEachHalfSecond) {
    constexpr std::int64_t s = 1000000000;
    struct Case {
        std::int64_t wall;
        std::int64_t textSecond;
        std::int64_t nextChange;
    };
    // The last case needs rounding down, not towards zero: half a second added to -s / 2 - 1
    // leaves -1 ns, which belongs to second -1. Cutting off the fraction would give 0 and miss the
    // change that comes one nanosecond later.
    const Case cases[] = {
        {42 * s, 42, 42 * s + s / 2 + clockChangeMargin},
        {42 * s + s / 2 - 1, 42, 42 * s + s / 2 + clockChangeMargin},  // x.49999: still the old text
        {42 * s + s / 2, 43, 43 * s + s / 2 + clockChangeMargin},      // x.50 shows the next second
        {43 * s + s / 2 + clockChangeMargin, 44, 44 * s + s / 2 + clockChangeMargin},
        {-s / 2 - 1, -1, -s / 2 + clockChangeMargin},                   // before the epoch: rounds alike
    };
    for (const Case& c : cases) {
        EXPECT_EQ(clockTextSecond(c.wall), c.textSecond) << c.wall;
        EXPECT_EQ(nextClockTextChange(c.wall), c.nextChange) << c.wall;
        // Ties the two functions together: a sleep until the returned time must end with a
        // different text, or the waiter would wake for nothing.
        EXPECT_NE(clockTextSecond(c.nextChange), clockTextSecond(c.wall)) << c.wall;
    }
}

// The steps are one run on a single WaitActivity, so each result depends on the steps before it
// and their order matters. A taken key or a new picture version gives a frame wait. With the same
// version, a clock that was read gives a wait for its change, and one not read gives a wait for a
// key alone. After a noted clock change, new versions give settle until a pass draws nothing new.
TEST(FramePacer, WhatEachWaitMayDo) {
    struct Step {
        const char* what;
        bool readClock;
        bool tookKey;
        // The picture's version as the wait begins; a number equal to the last step's means that
        // nothing new was drawn in between.
        std::uint64_t version;
        bool endsAtChange;  // this wait's sleep ends at a change of the clock's text
        WaitKind kind;
    };
    using K = WaitKind;
    const Step steps[] = {
        {"the first wait", false, false, 7, false, K::frame},
        {"the dialog waits for a key", false, false, 7, false, K::keyOnly},
        {"and goes on waiting", false, false, 7, false, K::keyOnly},
        {"a key drew its character", false, true, 8, false, K::frame},
        {"the dialog waits for the next key", false, false, 8, false, K::keyOnly},
        {"the meter started: clock read, start time drawn", true, false, 9, false, K::frame},
        {"a pass drew the same; its wait ends as the text changes", true, false, 9, true, K::clockChange},
        {"that pass drew the new clock", true, false, 10, false, K::settle},
        {"the next added and drew the amount", true, false, 11, false, K::settle},
        {"the next drew the same: all of it goes out", true, false, 11, true, K::clockChange},
        {"a change that drew nothing new", true, false, 11, true, K::clockChange},
        {"the new clock drawn", true, false, 12, false, K::settle},
        {"\"+\" taken, the persons line drawn", true, true, 13, false, K::frame},
        {"the persons line stands", true, false, 13, false, K::clockChange},
        {"\"p\" taken", true, true, 13, false, K::frame},
        {"the pause asks for a key", false, false, 13, false, K::keyOnly},
        {"and asks again", false, false, 13, false, K::keyOnly},
    };
    WaitActivity activity;
    for (const Step& step : steps) {
        // The flags are set only where the step asks for it and are not cleared here: nextWait has
        // to use them up. If keyTaken outlived its wait, the dialog's next wait would be a frame
        // instead of keyOnly.
        if (step.readClock) activity.clockRead = true;
        if (step.tookKey) activity.keyTaken = true;
        EXPECT_EQ(nextWait(activity, step.version), step.kind) << step.what;
        // Noted after nextWait, since the change comes during that wait's sleep. It bears on the
        // following wait: version 10 then settles, where version 9, with no change noted before
        // it, got a frame.
        if (step.endsAtChange) noteClockChange(activity);
    }
}

// sleepStep gets the tick and the clock's second at which the sleep began, then the present
// readings of both clocks, and says whether the sleep is over or how long it may go on. The
// time-out is a length in ticks, the alarm a point on the wall clock.
TEST(FramePacer, WhatASleepDoesAtEachLook) {
    // Frames of 16666 ticks; the sleep began at 20000 (next boundary 33332)
    // while the clock's text showed second 42.
    constexpr std::int64_t s = 1000000000;
    FramePacer pacer = framePacer(micro, 60);
    struct Case {
        const char* what;
        WaitKind kind;
        std::uint64_t now;
        std::int64_t wall;
        bool held;
        std::uint64_t presentedAt;  // 0: nothing presented yet
        SleepStep step;
    };
    using K = WaitKind;
    // The alarm expected while the text still shows second 42.
    const std::int64_t change = 42 * s + s / 2 + clockChangeMargin;
    // A held picture shortens a frame's sleep only if it may go out before the boundary. Presented
    // at 10000, it is due at 24583, which leaves 3583 ticks from 21000; presented at 20000, it is
    // due at 34583, past 33332, so the 12332 ticks to the boundary stand.
    const Case cases[] = {
        {"a frame sleeps to the boundary", K::frame, 21000, 42 * s, false, 0, {false, false, 12332, noSleepLimit}},
        {"and is over there", K::frame, 33332, 42 * s, false, 0, {true, false, noSleepLimit, noSleepLimit}},
        {"or when the ticks went back", K::frame, 19999, 42 * s, false, 0, {true, false, noSleepLimit, noSleepLimit}},
        {"a held picture goes out before the boundary", K::frame, 21000, 42 * s, true, 10000,
         {false, false, 10000 + 14583 - 21000, noSleepLimit}},
        {"one that may go out after it waits for the boundary", K::frame, 21000, 42 * s, true, 20000,
         {false, false, 12332, noSleepLimit}},
        {"the clock's change: an alarm, no time-out", K::clockChange, 21000, 42 * s, false, 0,
         {false, false, noSleepLimit, change}},
        {"over once the text shows another second", K::clockChange, 21000, 42 * s + s / 2, false, 0,
         {true, true, noSleepLimit, noSleepLimit}},
        {"as when the clock was set back", K::clockChange, 21000, 30 * s, false, 0,
         {true, true, noSleepLimit, noSleepLimit}},
        {"with a held picture, a time-out as well", K::clockChange, 21000, 42 * s, true, 20000,
         {false, false, 20000 + 14583 - 21000, change}},
        {"a key wait: no limit at all", K::keyOnly, 21000, 42 * s, false, 0,
         {false, false, noSleepLimit, noSleepLimit}},
        {"a held picture that may go out needs no time-out", K::keyOnly, 40000, 42 * s, true, 20000,
         {false, false, noSleepLimit, noSleepLimit}},
    };
    for (const Case& c : cases) {
        // Sets the state that notePresent would leave, so that each case has its own last present
        // and none carries over from the case before.
        pacer.presentedOnce = c.presentedAt != 0;
        pacer.lastPresent = c.presentedAt;
        const SleepStep step = sleepStep(pacer, c.kind, 20000, 42, c.now, c.wall, c.held);
        EXPECT_EQ(step.over, c.step.over) << c.what;
        EXPECT_EQ(step.clockChanged, c.step.clockChanged) << c.what;
        EXPECT_EQ(step.timeout, c.step.timeout) << c.what;
        EXPECT_EQ(step.alarm, c.step.alarm) << c.what;
    }
}

// Settling holds the picture back until it stops changing, so it needs a bound: a picture that is
// new at each pass would otherwise stay unseen.
TEST(FramePacer, APictureThatKeepsChangingIsNotHeldForEver) {
    WaitActivity activity;
    // Gives the activity a version to compare with; the very first wait is a frame whatever was
    // drawn.
    nextWait(activity, 1);
    noteClockChange(activity);
    std::uint64_t version = 1;
    for (int i = 0; i < maxSettleWaits; ++i) {
        // Set anew for each wait, as a pass that reads the clock would do.
        activity.clockRead = true;
        EXPECT_EQ(nextWait(activity, ++version), WaitKind::settle) << i;
        EXPECT_TRUE(holdsPresents(activity));
    }
    activity.clockRead = true;
    // One wait past the bound: the version is new again, yet the answer goes back to frame and the
    // hold is lifted.
    EXPECT_EQ(nextWait(activity, ++version), WaitKind::frame);
    EXPECT_FALSE(holdsPresents(activity));
}

}  // namespace
}  // namespace taxameter
