// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Speaker tones: a queue of tones and the player that sounds them on its own
// periodic tick, so the caller never waits for a tone to play.
//
// The player ticks 32 times per standard clock tick: 1193182 / 2048, about
// 582.6 times a second. A tone's length counts those ticks. On a real
// speaker the ticks come from a thread of the player's own; on a recording
// (SoundOutput::realTime() false) nobody ticks but the tests, through
// tonePlayerTick, and a caller that has to wait for the player runs the
// ticks itself, so a wait is never a hang.
#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>

namespace taxameter {

class SoundOutput;

inline constexpr std::uint32_t timerClockHz = 1193182;
inline constexpr std::uint32_t timerClocksPerPlayerTick = 2048;
inline constexpr std::uint32_t playerTicksPerClockTick = 32;
inline constexpr std::uint16_t inaudibleDivisor = 36;
inline constexpr std::size_t toneQueueCapacity = 256;
// A player without a tone for two standard clock ticks goes idle.
inline constexpr std::uint32_t idleAfterTicks = 2 * playerTicksPerClockTick;

struct Tone {
    std::uint16_t divisor = 0;  // of the timer clock: 1193182 / divisor Hz
    std::uint32_t length = 0;   // player ticks, at least 1
};

struct ToneState;

// Starts the player's thread; throws std::system_error when the system has
// no thread to give (limits on processes, memory).
std::thread startPlayerThread(ToneState& tones);

// The tone queue and the player. Everything below `lock` is shared between
// the caller's thread and the player's and is touched only with it held.
struct ToneState {
    explicit ToneState(SoundOutput& output);
    ~ToneState();
    ToneState(const ToneState&) = delete;
    ToneState& operator=(const ToneState&) = delete;

    SoundOutput* sound;
    const bool realTime;

    std::mutex lock;
    // Signalled on every change a waiter may wait for: a tone taken, the
    // player started or stopped, the thread asked to quit.
    std::condition_variable changed;

    std::array<Tone, toneQueueCapacity> queue{};
    std::size_t first = 0;  // index of the oldest waiting tone
    std::size_t count = 0;  // tones waiting

    bool running = false;
    bool sounding = false;  // a tone is sounding; `remaining` ticks are left of it
    std::uint32_t remaining = 0;
    std::uint16_t speakerDivisor = inaudibleDivisor;
    std::uint32_t quietTicks = 0;  // ticks since the queue ran dry
    std::uint64_t ticks = 0;       // since the player started
    bool stopRequested = false;    // stop at the next standard clock tick
    std::uint64_t roomWaits = 0;   // times a caller found the queue full

    bool quitting = false;
    std::thread player;  // started with the first tone on a real speaker
    // How the player's thread is started; tests make it fail.
    std::thread (*startThread)(ToneState&) = startPlayerThread;
    // The thread could not be started: the run goes on without sound.
    bool silent = false;
};

// Queues a tone of `frequency` Hz for `duration` standard clock ticks
// (18.2 a second) and returns at once; it waits only when 256 tones are
// already waiting. Duration 0 stops all sound. Error 5 for a duration
// outside 0 ... 2^26, or a frequency outside 37 ... 32767 with a duration
// that is not 0.
void playTone(ToneState& tones, int frequency, float duration);
// The beep of character 7: about 800 Hz for 4.5 standard clock ticks.
void queueBeep(ToneState& tones);
// Lets queued tones finish, then silences the speaker and stops the player.
void finishTones(ToneState& tones);

// One tick of the player. The player's thread calls it at the player's
// rate; tests call it directly.
void tonePlayerTick(ToneState& tones);

}  // namespace taxameter
