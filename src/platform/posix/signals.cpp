// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/posix/signals.h"

#include <atomic>
#include <csignal>

#include "platform/posix/input_wait.h"

namespace taxameter {

namespace {
// A signal handler can only reach static storage; this flag is the whole of
// it, set by the handler and read by the program's threads. Lock-free, so
// the handler never waits on a lock the interrupted thread holds.
std::atomic<bool> quitPending{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// Also wakes the window's wait, whichever thread the signal reached.
extern "C" void onQuitSignal(int) {
    quitPending.store(true, std::memory_order_relaxed);
    wakeUpWaits();
}
}  // namespace

void installSignalHandlers() {
    wakeUpDescriptor();  // made here, never first in a handler
    // No SA_RESTART: a wait in a system call (a printer that does not take
    // its byte, a FIFO nobody reads) returns with EINTR, and the caller sees
    // the request at once instead of at the wait's end.
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = onQuitSignal;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    action.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &action, nullptr);
}

bool quitSignalled() { return quitPending.load(std::memory_order_relaxed); }

}  // namespace taxameter
