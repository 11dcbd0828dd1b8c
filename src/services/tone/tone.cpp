// SPDX-License-Identifier: GPL-2.0-or-later
// Queueing tones, stopping all sound, and the end of the tones at the
// program's end.
#include <cmath>

#include "platform/sound_output.h"
#include "services/errors/run_time_error.h"
#include "services/tone/tone_player.h"

namespace taxameter {

namespace {

constexpr float longestDuration = 67108864.0f;  // 2^26 standard clock ticks
constexpr int lowestFrequency = 37;
constexpr int highestFrequency = 32767;  // the frequency is a 16-bit integer
constexpr Tone beep{1492, 144};          // about 800 Hz for 4.5 standard clock ticks

void queueTone(ToneState& tones, Tone tone) {
    std::unique_lock held(tones.lock);
    // A tone that waits for the next tick counts as sounding here: calls
    // that follow each other faster than one tick must not drop the tones
    // that came before, so nothing waiting is ever thrown away.
    if (!tones.running) startPlayer(tones);
    if (!tones.running) return;  // no player, no sound
    if (tones.count == toneQueueCapacity) ++tones.roomWaits;
    waitForPlayer(tones, held, [&] { return tones.count < toneQueueCapacity; });
    tones.queue[(tones.first + tones.count) % toneQueueCapacity] = tone;
    ++tones.count;
}

// Silence at the next standard clock tick; waiting tones are dropped.
void stopAllSound(ToneState& tones) {
    std::unique_lock held(tones.lock);
    if (!tones.running) return;
    tones.stopRequested = true;
    waitForPlayer(tones, held, [&] { return !tones.running; });
}

}  // namespace

void playTone(ToneState& tones, int frequency, float duration) {
    // Written so that NaN fails too.
    if (!(duration >= 0.0f && duration <= longestDuration)) raiseError(errorNumber::illegalCall);
    if (duration == 0.0f) {
        stopAllSound(tones);
        return;
    }
    if (frequency < lowestFrequency || frequency > highestFrequency) raiseError(errorNumber::illegalCall);
    const auto divisor = static_cast<std::uint16_t>(timerClockHz / static_cast<std::uint32_t>(frequency));
    // duration × 32 is exact in single precision; nearbyint rounds halfway
    // cases to even in the default rounding mode.
    auto length = static_cast<std::uint32_t>(std::nearbyint(duration * static_cast<float>(playerTicksPerClockTick)));
    if (length == 0) length = 1;
    queueTone(tones, Tone{divisor, length});
}

void queueBeep(ToneState& tones) { queueTone(tones, beep); }

void finishTones(ToneState& tones) {
    std::unique_lock held(tones.lock);
    waitForPlayer(tones, held, [&] { return !tones.running || (!tones.sounding && tones.count == 0); });
    if (tones.running) stopPlayer(tones);
    tones.sound->finish();
}

}  // namespace taxameter
