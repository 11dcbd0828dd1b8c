// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Sleeping until input arrives: the display connection has data, something
// woke the wait (a signal handler, another thread), the wall clock reached a
// given time or was set, or the time is up.
#include <cstdint>

namespace taxameter {

// The wake-up descriptor, made once. Returns -1 when the host has none.
int wakeUpDescriptor();
// Makes the next (or the current) waitForInput return. Safe in a signal
// handler and from any thread.
void wakeUpWaits();

struct InputReady {
    bool connection = false;  // the connection descriptor has data
    bool wokenUp = false;     // wakeUpWaits was called (and is now taken)
    // The wall clock reached the wait's alarm, or it was set (stepped
    // forward or back, or the machine woke from suspend) meanwhile.
    bool wallClock = false;
};

// No time-out: only input, a wake-up or the alarm ends the wait.
inline constexpr std::int64_t noTimeout = -1;
// No alarm on the wall clock.
inline constexpr std::int64_t noAlarm = -1;

// Waits at most `timeoutNanoseconds` (0: only looks; noTimeout: as long as
// it takes) for data on `connection` (-1: none), a wake-up or, unless
// noAlarm, the wall clock (CLOCK_REALTIME) reaching `alarmAt` nanoseconds.
// A signal ends the wait early.
InputReady waitForInput(int connection, std::int64_t timeoutNanoseconds, std::int64_t alarmAt = noAlarm);

// CLOCK_MONOTONIC in nanoseconds: the clock the waits' time-outs run on.
std::uint64_t monotonicNanoseconds();
// CLOCK_REALTIME in nanoseconds: the wall clock the time of day is read from.
std::int64_t wallClockNanoseconds();

}  // namespace taxameter
