// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/posix/input_wait.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace taxameter {

namespace {

// Made before the signal handlers are installed (see signals.cpp), so a
// handler only ever reads it.
int makeWakeUp() { return eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC); }

}  // namespace

int wakeUpDescriptor() {
    static const int descriptor = makeWakeUp();
    return descriptor;
}

void wakeUpWaits() {
    const int descriptor = wakeUpDescriptor();
    if (descriptor < 0) return;
    const int savedErrno = errno;
    const std::uint64_t one = 1;
    // A full counter already wakes the wait; nothing else can go wrong.
    [[maybe_unused]] const ssize_t written = write(descriptor, &one, sizeof one);
    errno = savedErrno;
}

InputReady waitForInput(int connection, std::int64_t timeoutNanoseconds) {
    const int wakeUp = wakeUpDescriptor();
    pollfd watched[2] = {{connection, POLLIN, 0}, {wakeUp, POLLIN, 0}};
    if (timeoutNanoseconds < 0) timeoutNanoseconds = 0;
    const timespec timeout{static_cast<time_t>(timeoutNanoseconds / 1000000000),
                           static_cast<long>(timeoutNanoseconds % 1000000000)};
    InputReady ready;
    // A descriptor of -1 is skipped by ppoll.
    if (ppoll(watched, 2, &timeout, nullptr) <= 0) return ready;
    ready.connection = (watched[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
    if ((watched[1].revents & POLLIN) != 0) {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t taken = read(wakeUp, &count, sizeof count);
        ready.wokenUp = true;
    }
    return ready;
}

std::uint64_t monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000000000ULL + static_cast<std::uint64_t>(now.tv_nsec);
}

}  // namespace taxameter
