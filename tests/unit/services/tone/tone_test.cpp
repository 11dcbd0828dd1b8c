// SPDX-License-Identifier: GPL-2.0-or-later
// What reaches the speaker, tick by tick, for the calls of playTone and the
// beep, and the calls that fail.
#include <gtest/gtest.h>

#include <limits>

#include "services/errors/run_time_error.h"
#include "tone_support.h"

namespace taxameter::testing {
namespace {

// Drives the tone player tick by tick on a recording speaker and compares the recorded events with
// exact lists. A call to playTone or queueBeep puts a tone in the queue, and the ticks that follow
// turn it into sound. Consecutive ticks with the same divisor are recorded as one event, so the
// expected lengths are sums. One unit of duration is 32 player ticks, and the divisor is 1193182 /
// frequency, rounded down. Each case builds its own player, because queue, tick position and
// recorded events carry over between calls.
struct ToneCall {
    int frequency;
    float duration;
};

struct SequenceCase {
    const char* name;
    std::vector<ToneCall> calls;
    Events expected;
};

// The trailing divisor 36 is the idle pitch, held for 64 ticks before the speaker goes off. A tone
// at 32767 Hz has that same divisor, so its 2 ticks merge with the idle ones into 66.
TEST(ToneSequence, TonesPlayBackToBackThenTheSpeakerIdlesInaudiblyAndStops) {
    const SequenceCase cases[] = {
        {"results screen tones", {{100, 1}, {200, 3}},
         {speakerOnEvent, speakerSound(11931, 32), speakerSound(5965, 96), speakerSound(36, 64), speakerOffEvent}},
        {"a hundredth of a tick is one player tick", {{1000, 0.01f}},
         {speakerOnEvent, speakerSound(1193, 1), speakerSound(36, 64), speakerOffEvent}},
        {"the same pitch twice runs on", {{200, 1}, {200, 1}},
         {speakerOnEvent, speakerSound(5965, 64), speakerSound(36, 64), speakerOffEvent}},
        {"lowest and highest frequency", {{37, 0.03125f}, {32767, 0.0625f}},
         {speakerOnEvent, speakerSound(32248, 1), speakerSound(36, 66), speakerOffEvent}},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualTones t;
        for (const ToneCall& call : c.calls) playTone(t.tones, call.frequency, call.duration);
        // No tick has run yet, so queueing alone switches the speaker on but sounds nothing.
        EXPECT_EQ(t.speaker.events, Events{speakerOnEvent}) << "playTone must not wait for a tone";
        t.tickUntilIdle();
        EXPECT_EQ(t.speaker.events, c.expected);
    }
}

// The halves show the rounding: 3/64 gives 1.5 and becomes 2, 5/64 gives 2.5 and also becomes 2,
// 7/64 gives 3.5 and becomes 4. The largest duration, 67108864, gives 2^31 ticks, which needs an
// unsigned 32-bit length.
TEST(ToneSequence, LengthIsDurationTimes32RoundedHalfToEvenAndAtLeastOne) {
    struct Case {
        float duration;
        std::uint32_t length;
    } const cases[] = {
        {0.01f, 1},          {1.0f / 64, 1},  // 0.5 rounds to 0, which becomes 1
        {3.0f / 64, 2},      {5.0f / 64, 2},  {7.0f / 64, 4},
        {1.0f, 32},          {4.5f, 144},     {67108864.0f, 2147483648u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        VirtualTones t;
        playTone(t.tones, 440, c.duration);
        std::lock_guard held(t.tones.lock);
        ASSERT_EQ(t.tones.count, 1u);
        EXPECT_EQ(t.tones.queue[t.tones.first].length, c.length);
        EXPECT_EQ(t.tones.queue[t.tones.first].divisor, 2711);
    }
}

// The limits are tested one step outside: 36 and 32768 Hz, and the next float above 67108864,
// which is 67108872. NaN compares false with everything, so a plain "too small or too large" test
// would let it through.
TEST(ToneErrors, OutOfRangeArgumentsRaiseError5AndSoundNothing) {
    const ToneCall failing[] = {
        {36, 1},
        {0, 1},
        {-100, 1},
        {32768, 1},
        {100, -1},
        {36, -1},
        {100, std::nextafter(67108864.0f, 1e9f)},
        {100, std::numeric_limits<float>::infinity()},
        {100, std::numeric_limits<float>::quiet_NaN()},
    };
    for (const ToneCall& call : failing) {
        SCOPED_TRACE(::testing::Message() << call.frequency << " Hz for " << call.duration);
        VirtualTones t;
        try {
            playTone(t.tones, call.frequency, call.duration);
            // Reached when playTone returns normally; the failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "no error";
        } catch (const RaisedError& error) {
            EXPECT_EQ(error.number, errorNumber::illegalCall);
        }
        // Even the speaker-on event must be absent, so the arguments have to be checked before the
        // player starts.
        EXPECT_TRUE(t.speaker.events.empty());
    }
}

// A zero duration is a stop request, so frequencies that raise an error with a nonzero duration
// are accepted here.
TEST(ToneStop, DurationZeroOnAnIdlePlayerDoesNothingWhateverTheFrequency) {
    for (const int frequency : {36, 0, -1, 440}) {
        VirtualTones t;
        playTone(t.tones, frequency, 0);
        EXPECT_TRUE(t.speaker.events.empty());
    }
}

TEST(ToneStop, DurationZeroSilencesAtTheNextClockTickAndDropsWaitingTones) {
    VirtualTones t;
    playTone(t.tones, 100, 10);
    playTone(t.tones, 200, 10);
    t.tick(5);
    // The call runs the player up to tick 32, the next standard clock tick.
    playTone(t.tones, 36, 0);
    EXPECT_EQ(t.speaker.events, (Events{speakerOnEvent, speakerSound(11931, 31), speakerOffEvent}));
    EXPECT_FALSE(t.running());
    t.tick(100);
    EXPECT_EQ(t.speaker.events.size(), 3u) << "a stopped player stays silent";

    playTone(t.tones, 200, 1);
    t.tickUntilIdle();
    // Skips the three events of the stopped run, leaving what the restart recorded.
    const Events restarted(t.speaker.events.begin() + 3, t.speaker.events.end());
    EXPECT_EQ(restarted, (Events{speakerOnEvent, speakerSound(5965, 32), speakerSound(36, 64), speakerOffEvent}));
}

// Tick 32 has already sounded, so the stop lands on tick 64: 32 + 31 = 63 ticks are heard, and the
// stopping tick plays nothing.
TEST(ToneStop, DurationZeroOnAClockTickStopsAtTheNextOne) {
    VirtualTones t;
    playTone(t.tones, 100, 10);
    t.tick(32);
    playTone(t.tones, 0, 0);
    EXPECT_EQ(t.speaker.events, (Events{speakerOnEvent, speakerSound(11931, 63), speakerOffEvent}));
}

// After 96 ticks the idle pitch has had its full 64, but the stop would come on tick 97. The new
// tone is taken on that tick instead, so no off and on events separate the two tones.
TEST(ToneIdle, AToneQueuedBeforeTheStoppingTickKeepsThePlayerRunning) {
    VirtualTones t;
    playTone(t.tones, 100, 1);
    t.tick(32 + 64);
    ASSERT_TRUE(t.running());
    playTone(t.tones, 200, 1);
    t.tickUntilIdle();
    EXPECT_EQ(t.speaker.events, (Events{speakerOnEvent, speakerSound(11931, 32), speakerSound(36, 64),
                                        speakerSound(5965, 32), speakerSound(36, 64), speakerOffEvent}));
}

TEST(ToneIdle, AToneAfterTheIdleStartsThePlayerAgain) {
    VirtualTones t;
    playTone(t.tones, 100, 1);
    // 32 ticks of the tone, 64 quiet ones; the next tick stops the player.
    t.tick(32 + 64 + 1);
    ASSERT_FALSE(t.running());
    playTone(t.tones, 100, 1);
    t.tickUntilIdle();
    const Events once{speakerOnEvent, speakerSound(11931, 32), speakerSound(36, 64), speakerOffEvent};
    Events twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(t.speaker.events, twice);
}

// Two beeps of 144 ticks share a divisor and are recorded as one sound of 288.
TEST(ToneBeep, TheBeepIsDivisor1492For144Ticks) {
    VirtualTones t;
    queueBeep(t.tones);
    queueBeep(t.tones);
    t.tickUntilIdle();
    EXPECT_EQ(t.speaker.events,
              (Events{speakerOnEvent, speakerSound(1492, 288), speakerSound(36, 64), speakerOffEvent}));
}

// Finishing plays the remaining 22 ticks of the first tone and the whole beep, then needs one idle
// tick rather than the usual 64 before the speaker goes off.
TEST(ToneFinish, QueuedTonesPlayToTheEndThenTheSpeakerGoesOff) {
    VirtualTones t;
    playTone(t.tones, 100, 1);
    t.tick(10);
    queueBeep(t.tones);
    finishTones(t.tones);
    EXPECT_EQ(t.speaker.events, (Events{speakerOnEvent, speakerSound(11931, 32), speakerSound(1492, 144),
                                        speakerSound(36, 1), speakerOffEvent, speakerFinishEvent}));
    EXPECT_FALSE(t.running());
}

TEST(ToneFinish, WithNothingPlayingOnlyTheOutputIsFinished) {
    VirtualTones t;
    finishTones(t.tones);
    EXPECT_EQ(t.speaker.events, Events{speakerFinishEvent});

    // Here the player is already idling: 40 ticks less 32 of tone leave 8 at the idle pitch, and
    // finishing adds no more.
    VirtualTones quiet;
    playTone(quiet.tones, 100, 1);
    quiet.tick(40);
    finishTones(quiet.tones);
    EXPECT_EQ(quiet.speaker.events, (Events{speakerOnEvent, speakerSound(11931, 32), speakerSound(36, 8),
                                            speakerOffEvent, speakerFinishEvent}));
}

}  // namespace
}  // namespace taxameter::testing
