// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// TAXAMETER_TRACE=1: the first frame's wall-clock time and the rate of the
// waits that sleep on a timer (to the next frame, or to the next change of
// the clock's text: about one a second while the meter runs), over the time
// from each to the next, go to standard error, for the measuring scripts in
// bench/. Off, each call is one test of a flag.
#include <cstdint>

namespace taxameter {

struct WaitTrace {
    bool on = false;
    std::uint64_t frameWaits = 0;
    std::uint64_t frameWaitNanoseconds = 0;
    std::uint64_t lastWaitAt = 0;
    bool lastWaitToFrame = false;
};

WaitTrace waitTraceFromEnvironment();

// A window opened: counting starts anew.
inline void restartTrace(WaitTrace& trace) {
    trace.frameWaits = 0;
    trace.frameWaitNanoseconds = 0;
    trace.lastWaitToFrame = false;
}

// A wait begins at `now` (monotonic nanoseconds); `onlyForKey`: it sleeps
// without a timer, until an event.
inline void traceWait(WaitTrace& trace, std::uint64_t now, bool onlyForKey) {
    if (!trace.on) return;
    if (trace.lastWaitToFrame) {
        ++trace.frameWaits;
        trace.frameWaitNanoseconds += now - trace.lastWaitAt;
    }
    trace.lastWaitAt = now;
    trace.lastWaitToFrame = !onlyForKey;
}

// The first present of a window: its wall-clock time.
void traceFirstFrame(const WaitTrace& trace);
// The window closes: the passes per second it made.
void traceWindowClosed(const WaitTrace& trace);

}  // namespace taxameter
