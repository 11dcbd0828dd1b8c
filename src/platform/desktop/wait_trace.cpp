// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/desktop/wait_trace.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace taxameter {

// Switches tracing on from the environment and prints to standard error what traceWait has summed
// by the time a window closes.
WaitTrace waitTraceFromEnvironment() {
    WaitTrace trace;
    // Only presence counts: an empty value or 0 also turns it on.
    trace.on = std::getenv("TAXAMETER_TRACE") != nullptr;
    return trace;
}

void traceFirstFrame(const WaitTrace& trace) {
    if (!trace.on) return;
    timespec wall{};
    clock_gettime(CLOCK_REALTIME, &wall);
    std::fprintf(stderr, "first frame %lld\n", static_cast<long long>(wall.tv_sec) * 1000000000LL + wall.tv_nsec);
}

void traceWindowClosed(const WaitTrace& trace) {
    // Zero until a timed wait is followed by another wait; dividing by it would give no rate.
    if (!trace.on || trace.frameWaitNanoseconds == 0) return;
    // 3 waits over 2000000000 ns print 1.50.
    std::fprintf(stderr, "timed sleeps per second %.2f\n",
                 1e9 * static_cast<double>(trace.frameWaits) / static_cast<double>(trace.frameWaitNanoseconds));
}

}  // namespace taxameter
