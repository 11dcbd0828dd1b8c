// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Sleeping until a window message arrives, something woke the wait (a
// request to end from the console or another thread), the wall clock
// reached a given time, or the time is up: waitable timers and
// MsgWaitForMultipleObjects, the counterpart of the POSIX host's wait on
// its display connection.
#include <cstdint>

namespace taxameter {

// Makes the next (or the current) waitForMessages return. Safe from any
// thread.
void wakeUpWaits();

struct MessagesReady {
    bool messages = false;   // the thread's queue has input
    bool wokenUp = false;    // wakeUpWaits was called (and is now taken)
    bool wallClock = false;  // the wall clock reached the wait's alarm
};

// No time-out: only a message, a wake-up or the alarm ends the wait.
inline constexpr std::int64_t noTimeout = -1;
// No alarm on the wall clock.
inline constexpr std::int64_t noAlarm = -1;

// Waits at most `timeoutNanoseconds` (0: only looks; noTimeout: as long as
// it takes) for a message in the calling thread's queue, a wake-up or,
// unless noAlarm, the wall clock reaching `alarmAt` (wallClockNanoseconds).
// The alarm is a timer on the system time itself, so a clock set forward
// past it ends the wait; a clock set back is told by WM_TIMECHANGE, a
// message like any other.
MessagesReady waitForMessages(std::int64_t timeoutNanoseconds, std::int64_t alarmAt = noAlarm);

// The performance counter in nanoseconds: the clock the time-outs run on.
std::uint64_t monotonicNanoseconds();
// The system time (UTC) in nanoseconds since 1970: the wall clock the time
// of day is read from.
std::int64_t wallClockNanoseconds();

}  // namespace taxameter
