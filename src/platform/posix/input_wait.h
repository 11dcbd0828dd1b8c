// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Sleeping until input arrives: the display connection has data, something
// woke the wait (a signal handler, another thread), or the time is up.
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
};

// Waits at most `timeoutNanoseconds` (0: only looks) for data on
// `connection` (-1: none) or a wake-up. A signal ends the wait early.
InputReady waitForInput(int connection, std::int64_t timeoutNanoseconds);

// CLOCK_MONOTONIC in nanoseconds: the clock the waits' time-outs run on.
std::uint64_t monotonicNanoseconds();

}  // namespace taxameter
