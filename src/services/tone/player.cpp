// SPDX-License-Identifier: GPL-2.0-or-later
// The tone player: what happens on each of its ticks, and the thread that
// raises the ticks on a real speaker.
#include <chrono>
#include <system_error>
#include <thread>

#include "platform/sound_output.h"
#include "services/tone/tone_player.h"

namespace taxameter {

namespace {

// Time of player tick n after the start, exactly: 596591 ticks are 1024 s,
// and splitting there keeps the product inside 64 bits for any run.
std::chrono::nanoseconds tickTime(std::uint64_t n) {
    constexpr std::uint64_t ticksPerPeriod = timerClockHz / 2;  // 596591
    constexpr std::uint64_t periodNanoseconds = 1'024'000'000'000;
    const std::uint64_t whole = n / ticksPerPeriod;
    const std::uint64_t rest = n % ticksPerPeriod;
    return std::chrono::nanoseconds(whole * periodNanoseconds + rest * periodNanoseconds / ticksPerPeriod);
}

// Ticks are scheduled against the steady clock from the moment the player
// started, so a late wake-up is made good by the next ones instead of
// adding up. Only after a stall of more than a second (a suspended machine)
// does the schedule start afresh, rather than play the lost time in a burst.
void playerThread(ToneState& tones) {
    constexpr auto longestStall = std::chrono::seconds(1);
    std::unique_lock held(tones.lock);
    for (;;) {
        tones.changed.wait(held, [&] { return tones.running || tones.quitting; });
        if (tones.quitting) return;
        auto start = std::chrono::steady_clock::now();
        std::uint64_t n = 0;
        while (tones.running) {
            ++n;
            const auto now = std::chrono::steady_clock::now();
            if (now - (start + tickTime(n)) > longestStall) start = now - tickTime(n);
            // Sleep, not a timed wait on the condition: a clock that is sped
            // up for tests (faketime) speeds up sleeps too, but not the
            // kernel's own deadline of a timed wait.
            const auto due = start + tickTime(n);
            if (due > now) {
                held.unlock();
                std::this_thread::sleep_for(due - now);
                held.lock();
            }
            if (tones.quitting) return;
            playerTick(tones);
        }
    }
}

Tone takeTone(ToneState& tones) {
    const Tone tone = tones.queue[tones.first];
    tones.first = (tones.first + 1) % toneQueueCapacity;
    --tones.count;
    return tone;
}

// The player's state as it is between tones: nothing sounding, speaker at
// the inaudible pitch, the tick count from the start.
void settlePlayer(ToneState& tones, bool running) {
    tones.running = running;
    tones.sounding = false;
    tones.speakerDivisor = inaudibleDivisor;
    tones.quietTicks = 0;
    tones.ticks = 0;
    tones.stopRequested = false;
    tones.changed.notify_all();
}

}  // namespace

ToneState::ToneState(SoundOutput& output) : sound(&output), realTime(output.realTime()) {}

ToneState::~ToneState() {
    {
        std::lock_guard held(lock);
        quitting = true;
    }
    changed.notify_all();
    if (player.joinable()) player.join();
}

std::thread startPlayerThread(ToneState& tones) { return std::thread(playerThread, std::ref(tones)); }

void startPlayer(ToneState& tones) {
    if (tones.silent) return;
    if (tones.realTime && !tones.player.joinable()) {
        // Without a thread nothing would play the queue, and every wait for
        // it would hang: a speaker that cannot be driven is no speaker.
        try {
            tones.player = tones.startThread(tones);
        } catch (const std::system_error&) {
            tones.silent = true;
            return;
        }
    }
    settlePlayer(tones, true);
    tones.sound->speakerOn();
}

void stopPlayer(ToneState& tones) {
    tones.first = 0;
    tones.count = 0;
    settlePlayer(tones, false);
    tones.sound->speakerOff();
}

void playerTick(ToneState& tones) {
    if (!tones.running) return;
    ++tones.ticks;
    // The standard clock tick: where a requested stop takes effect. (The
    // time of day needs no advancing here; the host's clock runs by itself.)
    if (tones.stopRequested && tones.ticks % playerTicksPerClockTick == 0) {
        stopPlayer(tones);
        return;
    }
    if (tones.sounding && --tones.remaining == 0) tones.sounding = false;
    if (!tones.sounding) {
        if (tones.count > 0) {
            const Tone next = takeTone(tones);
            tones.sounding = true;
            tones.remaining = next.length;
            tones.speakerDivisor = next.divisor;
            tones.quietTicks = 0;
            tones.changed.notify_all();
        } else {
            tones.speakerDivisor = inaudibleDivisor;
            // The queue has just run dry: what finishTones waits for.
            if (tones.quietTicks == 0) tones.changed.notify_all();
            if (tones.quietTicks == idleAfterTicks) {
                stopPlayer(tones);
                return;
            }
            ++tones.quietTicks;
        }
    }
    tones.sound->playTick(tones.speakerDivisor);
}

void tonePlayerTick(ToneState& tones) {
    std::lock_guard held(tones.lock);
    playerTick(tones);
}

}  // namespace taxameter
