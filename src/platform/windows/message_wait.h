// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Sleeping until a window message arrives, something woke the wait (a
// request to end from the console or another thread), or the time is up:
// a waitable timer and MsgWaitForMultipleObjects, the counterpart of the
// POSIX host's wait on its display connection.
#include <cstdint>

namespace taxameter {

// Makes the next (or the current) waitForMessages return. Safe from any
// thread.
void wakeUpWaits();

struct MessagesReady {
    bool messages = false;  // the thread's queue has input
    bool wokenUp = false;   // wakeUpWaits was called (and is now taken)
};

// Waits at most `timeoutNanoseconds` (0: only looks) for a message in the
// calling thread's queue or a wake-up.
MessagesReady waitForMessages(std::int64_t timeoutNanoseconds);

// The performance counter in nanoseconds: the clock the waits run on.
std::uint64_t monotonicNanoseconds();

}  // namespace taxameter
