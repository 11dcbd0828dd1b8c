// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/posix/signals.h"

#include <pthread.h>
#include <semaphore.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <csignal>
#include <ctime>
#include <mutex>

#include "platform/posix/input_wait.h"

namespace taxameter {

namespace {
// A signal handler can only reach static storage; these are the whole of
// it, set by the handler and read by the program's threads. Lock-free, so
// the handler never waits on a lock the interrupted thread holds.
std::atomic<bool> quitPending{false};
static_assert(std::atomic<bool>::is_always_lock_free);
std::atomic<void (*)()> stallAction{nullptr};
static_assert(std::atomic<void (*)()>::is_always_lock_free);
// Posted by the handler (sem_post may be called from one), taken by the
// stall watch.
sem_t quitArrived;
constexpr std::size_t stallWatchStack = 64 * 1024;

// Also wakes the window's wait, whichever thread the signal reached.
extern "C" void onQuitSignal(int) {
    const int saved = errno;
    if (!quitPending.exchange(true, std::memory_order_relaxed)) sem_post(&quitArrived);
    wakeUpWaits();
    errno = saved;
}

// Sleeps through the grace after the first quit signal, then runs the
// stall action. A run that ended meanwhile has taken the thread with it.
void* watchForStall(void*) {
    while (sem_wait(&quitArrived) != 0) {
    }
    timespec grace{quitGraceMilliseconds / 1000, (quitGraceMilliseconds % 1000) * 1000000L};
    while (nanosleep(&grace, &grace) != 0) {
    }
    if (auto* stalled = stallAction.load()) stalled();
    return nullptr;
}

void startStallWatch() {
    sem_init(&quitArrived, 0, 0);
    // The watch blocks the three signals, so that they reach the thread
    // that waits for them.
    sigset_t quitSignals;
    sigset_t before;
    sigemptyset(&quitSignals);
    sigaddset(&quitSignals, SIGINT);
    sigaddset(&quitSignals, SIGTERM);
    sigaddset(&quitSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &quitSignals, &before);
    // A small stack: the watch needs next to none, and short of memory a
    // thread with the default 8 MB could not be made. Without the watch
    // the signals still work; only a stalled call is not broken.
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, stallWatchStack);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t watch;
    pthread_create(&watch, &attributes, watchForStall, nullptr);
    pthread_attr_destroy(&attributes);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}
}  // namespace

void installSignalHandlers() {
    wakeUpDescriptor();  // made here, never first in a handler
    static std::once_flag watchStarted;
    std::call_once(watchStarted, startStallWatch);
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

void whenQuitStalls(void (*stalled)()) { stallAction.store(stalled); }

}  // namespace taxameter
