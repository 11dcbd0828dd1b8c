// SPDX-License-Identifier: GPL-2.0-or-later
// The player on its own thread, as on a real speaker. What is checked does
// not depend on how fast the machine is: the order and lengths of the tones
// and where a stop lands, never how long anything took.
#include <gtest/gtest.h>

#include <system_error>
#include <thread>

#include "services/errors/run_time_error.h"
#include "tone_support.h"

namespace taxameter::testing {
namespace {

// The tones that sounded, leaving out the inaudible pitch and the speaker
// going on and off (the player may go idle between two slow calls).
Events audibleTones(const Events& events) {
    Events audible;
    for (const SpeakerEvent& event : events) {
        if (event.kind == SpeakerEvent::Kind::sound && event.divisor != 36) audible.push_back(event);
    }
    return audible;
}

TEST(TonePlayerThread, MoreTonesThanTheQueueHoldsAllPlayInOrder) {
    RecordingSound speaker(true);
    ToneState tones(speaker);
    Events expected;
    for (int i = 0; i < 400; ++i) {
        const int frequency = 100 + i;
        // Alternating lengths of 1 and 2 ticks keep neighbours apart.
        playTone(tones, frequency, (1 + i % 2) / 32.0f);
        expected.push_back(speakerSound(static_cast<std::uint16_t>(1193182 / frequency), 1 + i % 2));
    }
    finishTones(tones);
    EXPECT_EQ(audibleTones(speaker.events), expected);
    EXPECT_EQ(speaker.events.front(), speakerOnEvent);
    EXPECT_EQ(speaker.events.back(), speakerFinishEvent);
    EXPECT_EQ(speaker.events[speaker.events.size() - 2], speakerOffEvent);
}

TEST(TonePlayerThread, DurationZeroStopsOnAStandardClockTick) {
    RecordingSound speaker(true);
    ToneState tones(speaker);
    playTone(tones, 100, 100);
    playTone(tones, 200, 100);
    playTone(tones, 0, 0);
    {
        std::lock_guard held(tones.lock);
        EXPECT_FALSE(tones.running);
        EXPECT_EQ(tones.count, 0u);
    }
    ASSERT_EQ(speaker.events.size(), 3u);
    EXPECT_EQ(speaker.events[0], speakerOnEvent);
    // The stopping tick is a multiple of 32 and plays nothing itself.
    EXPECT_EQ(speaker.events[1].divisor, 11931);
    EXPECT_EQ(speaker.events[1].ticks % 32, 31u);
    EXPECT_EQ(speaker.events[2], speakerOffEvent);
}

// What std::thread throws when the system has no thread to give.
int threadAttempts = 0;
std::thread noThread(ToneState&) {
    ++threadAttempts;
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
}

TEST(TonePlayerThread, AThreadThatCannotStartLeavesTheRunSilent) {
    RecordingSound speaker(true);
    ToneState tones(speaker);
    threadAttempts = 0;
    tones.startThread = noThread;
    // More tones than the queue holds: none waits for a player that is not
    // there.
    for (int i = 0; i < 300; ++i) playTone(tones, 440, 1);
    queueBeep(tones);
    playTone(tones, 0, 0);
    finishTones(tones);
    EXPECT_EQ(threadAttempts, 1);
    EXPECT_EQ(speaker.events, Events{speakerFinishEvent});
    // Arguments are still checked.
    EXPECT_THROW(playTone(tones, 20, 1), RaisedError);
}

}  // namespace
}  // namespace taxameter::testing
