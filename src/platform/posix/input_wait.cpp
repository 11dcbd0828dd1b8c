// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/posix/input_wait.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace taxameter {

namespace {

// Made before the signal handlers are installed (see signals.cpp), so a
// handler only ever reads it.
int makeWakeUp() { return eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC); }

// The alarm: a timer on the wall clock at an absolute time, which the
// kernel also ends when the wall clock is set, so that a sleep to a time of
// day notices a clock that jumped. -1 when the host has none; the waits
// then end at a time-out on the monotonic clock instead.
int alarmDescriptor() {
    static const int descriptor = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    return descriptor;
}

timespec timespecOf(std::int64_t nanoseconds) {
    return timespec{static_cast<time_t>(nanoseconds / 1000000000), static_cast<long>(nanoseconds % 1000000000)};
}

bool armAlarm(std::int64_t at) {
    const int alarm = alarmDescriptor();
    if (alarm < 0) return false;
    itimerspec when{};
    when.it_value = timespecOf(at > 0 ? at : 1);
    return timerfd_settime(alarm, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when, nullptr) == 0;
}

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

InputReady waitForInput(int connection, std::int64_t timeoutNanoseconds, std::int64_t alarmAt) {
    const int wakeUp = wakeUpDescriptor();
    const bool alarmed = alarmAt != noAlarm && armAlarm(alarmAt);
    bool timeoutIsAlarm = false;
    if (alarmAt != noAlarm && !alarmed) {
        // No alarm to be had: the same time on the monotonic clock.
        const std::int64_t left = alarmAt - wallClockNanoseconds();
        const std::int64_t bound = left > 0 ? left : 0;
        if (timeoutNanoseconds == noTimeout || bound < timeoutNanoseconds) {
            timeoutNanoseconds = bound;
            timeoutIsAlarm = true;
        }
    }
    // A descriptor of -1 is skipped by ppoll.
    pollfd watched[3] = {{connection, POLLIN, 0}, {wakeUp, POLLIN, 0}, {alarmed ? alarmDescriptor() : -1, POLLIN, 0}};
    if (timeoutNanoseconds < 0 && timeoutNanoseconds != noTimeout) timeoutNanoseconds = 0;
    const timespec timeout = timespecOf(timeoutNanoseconds);
    InputReady ready;
    const int got = ppoll(watched, 3, timeoutNanoseconds == noTimeout ? nullptr : &timeout, nullptr);
    if (got == 0 && timeoutIsAlarm) ready.wallClock = true;
    if (got <= 0) return ready;
    ready.connection = (watched[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
    if ((watched[1].revents & POLLIN) != 0) {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t taken = read(wakeUp, &count, sizeof count);
        ready.wokenUp = true;
    }
    if ((watched[2].revents & POLLIN) != 0) {
        // Expired or, with ECANCELED, ended by a setting of the clock; the
        // next alarm is armed anew either way.
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t taken = read(alarmDescriptor(), &count, sizeof count);
        ready.wallClock = true;
    }
    return ready;
}

std::uint64_t monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000000000ULL + static_cast<std::uint64_t>(now.tv_nsec);
}

std::int64_t wallClockNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

}  // namespace taxameter
