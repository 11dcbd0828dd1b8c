// SPDX-License-Identifier: GPL-2.0-or-later
// The queue of 256 tones: a full queue makes playTone wait until the player
// takes a tone, and nothing is lost or reordered on the way.
#include <gtest/gtest.h>

#include "tone_support.h"

namespace taxameter::testing {
namespace {

// 100 Hz and up give every tone a divisor of its own.
int frequencyOf(int i) { return 100 + i; }
std::uint16_t divisorOf(int i) { return static_cast<std::uint16_t>(1193182 / frequencyOf(i)); }
constexpr float oneTick = 1.0f / 32;

TEST(ToneQueue, AFullQueueWaitsForExactlyOneTakenToneAndKeepsTheOrder) {
    VirtualTones t;
    // No tick has run, so the first tone still waits: 256 fill the queue.
    for (int i = 0; i < 256; ++i) playTone(t.tones, frequencyOf(i), oneTick);
    {
        std::lock_guard held(t.tones.lock);
        EXPECT_EQ(t.tones.count, 256u);
        EXPECT_EQ(t.tones.roomWaits, 0u);
    }
    EXPECT_EQ(t.speaker.events, Events{speakerOnEvent});

    // The wait lets the player run: one tick takes the first tone.
    playTone(t.tones, frequencyOf(256), oneTick);
    {
        std::lock_guard held(t.tones.lock);
        EXPECT_EQ(t.tones.count, 256u);
        EXPECT_EQ(t.tones.roomWaits, 1u);
    }
    EXPECT_EQ(t.speaker.events, (Events{speakerOnEvent, speakerSound(divisorOf(0), 1)}));

    finishTones(t.tones);
    Events expected{speakerOnEvent};
    for (int i = 0; i <= 256; ++i) expected.push_back(speakerSound(divisorOf(i), 1));
    expected.insert(expected.end(), {speakerSound(36, 1), speakerOffEvent, speakerFinishEvent});
    EXPECT_EQ(t.speaker.events, expected);
}

TEST(ToneQueue, TheRingWrapsAroundManyTimesWithoutLosingATone) {
    VirtualTones t;
    Events expected{speakerOnEvent};
    for (int i = 0; i < 1000; ++i) {
        playTone(t.tones, frequencyOf(i % 300), oneTick);
        expected.push_back(speakerSound(divisorOf(i % 300), 1));
        // Fewer ticks than tones: the queue fills and waits, and wraps.
        if (i >= 10 && i % 7 == 0) t.tick(3);
    }
    EXPECT_GT(t.tones.roomWaits, 0u);
    finishTones(t.tones);
    expected.insert(expected.end(), {speakerSound(36, 1), speakerOffEvent, speakerFinishEvent});
    EXPECT_EQ(t.speaker.events, expected);
}

}  // namespace
}  // namespace taxameter::testing
