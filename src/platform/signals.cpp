#include "platform/signals.h"

#include <csignal>

namespace taxameter {

namespace {
// A signal handler can only reach static storage; these two flags are the
// whole of it, written by the handler and read by the program's thread.
volatile std::sig_atomic_t interruptPending = 0;
volatile std::sig_atomic_t terminationPending = 0;

extern "C" void onInterrupt(int) { interruptPending = 1; }
extern "C" void onTermination(int) { terminationPending = 1; }
}  // namespace

void installSignalHandlers() {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = onInterrupt;
    sigaction(SIGINT, &action, nullptr);
    action.sa_handler = onTermination;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    // A printer device whose reader has gone (a FIFO, a closed pipe) must
    // fail the write with an I/O error rather than kill the process.
    action.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &action, nullptr);
}

bool takeInterruptSignal() {
    if (interruptPending == 0) return false;
    interruptPending = 0;
    return true;
}

bool terminationRequested() { return terminationPending != 0; }

}  // namespace taxameter
