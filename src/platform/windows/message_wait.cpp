// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/windows/message_wait.h"

#include <windows.h>

#include <algorithm>

#include "platform/windows/local_time.h"

namespace taxameter {

namespace {

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

HANDLE wakeEvent() {
    // Auto-reset: a wait that takes the wake-up clears it.
    static const HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    return event;
}

// For the time-outs: a high-resolution timer where Windows has one (10 and
// later); the plain kind elsewhere, which keeps to the system's tick of
// about 1 to 16 ms.
HANDLE frameTimer() {
    static const HANDLE timer = [] {
        HANDLE made = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
        if (made == nullptr) made = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
        return made;
    }();
    return timer;
}

// For the alarm: a plain timer, set to an absolute system time (which a
// high-resolution timer does not take everywhere). Windows moves such a
// timer with the clock: one set forward past the alarm signals it.
HANDLE alarmTimer() {
    static const HANDLE timer = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    return timer;
}

bool arm(HANDLE timer, std::int64_t due) {
    LARGE_INTEGER at;
    at.QuadPart = due;
    return timer != nullptr && SetWaitableTimer(timer, &at, 0, nullptr, nullptr, FALSE) != 0;
}

// One wait; the alarm on the alarm timer only if `onTimer`, else on the
// performance counter.
MessagesReady waitOnce(std::int64_t timeoutNanoseconds, std::int64_t alarmAt, bool onTimer) {
    HANDLE handles[3] = {wakeEvent(), nullptr, nullptr};
    DWORD count = 1;
    DWORD alarmIndex = MAXDWORD;
    DWORD timerIndex = MAXDWORD;
    bool timeoutIsAlarm = false;
    if (alarmAt != noAlarm) {
        // Positive: an absolute time in 100 ns since 1601, rounded up.
        if (onTimer && alarmAt >= 0 && arm(alarmTimer(), fileTimeOfWallClock(alarmAt + 99))) {
            alarmIndex = count;
            handles[count++] = alarmTimer();
        } else {
            // No alarm to be had: the same time on the performance counter.
            const std::int64_t left = alarmAt - wallClockNanoseconds();
            const std::int64_t bound = left > 0 ? left : 0;
            if (timeoutNanoseconds == noTimeout || bound < timeoutNanoseconds) {
                timeoutNanoseconds = bound;
                timeoutIsAlarm = true;
            }
        }
    }
    DWORD milliseconds = INFINITE;
    if (timeoutNanoseconds != noTimeout) {
        // Negative: relative, in 100 ns.
        if (timeoutNanoseconds <= 0) {
            milliseconds = 0;
        } else if (arm(frameTimer(), -((timeoutNanoseconds + 99) / 100))) {
            timerIndex = count;
            handles[count++] = frameTimer();
        } else {
            milliseconds = static_cast<DWORD>((timeoutNanoseconds + 999999) / 1000000);
        }
    }
    // MWMO_INPUTAVAILABLE: messages already in the queue count, not only
    // those that arrive during the wait.
    const DWORD woke = MsgWaitForMultipleObjectsEx(count, handles, milliseconds, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (alarmIndex != MAXDWORD && woke != WAIT_OBJECT_0 + alarmIndex) CancelWaitableTimer(alarmTimer());
    if (timerIndex != MAXDWORD && woke != WAIT_OBJECT_0 + timerIndex) CancelWaitableTimer(frameTimer());
    MessagesReady ready;
    ready.wokenUp = woke == WAIT_OBJECT_0;
    ready.messages = woke == WAIT_OBJECT_0 + count;
    const bool alarmSignalled = alarmIndex != MAXDWORD && woke == WAIT_OBJECT_0 + alarmIndex;
    const bool timedOut = woke == WAIT_TIMEOUT || (timerIndex != MAXDWORD && woke == WAIT_OBJECT_0 + timerIndex);
    ready.wallClock = alarmSignalled || (timeoutIsAlarm && timedOut);
    return ready;
}

}  // namespace

void wakeUpWaits() { SetEvent(wakeEvent()); }

MessagesReady waitForMessages(std::int64_t timeoutNanoseconds, std::int64_t alarmAt) {
    const std::uint64_t start = monotonicNanoseconds();
    const MessagesReady ready = waitOnce(timeoutNanoseconds, alarmAt, true);
    if (!ready.wallClock || alarmAt - wallClockNanoseconds() <= 0) return ready;
    // The timer signalled before the wall clock read here reached the
    // alarm: the system time it keeps runs ahead of this one (under Wine,
    // where the server keeps the timers, each process on a test's faked
    // clock keeps its own). The rest of the wait runs on the counter.
    std::int64_t rest = timeoutNanoseconds;
    if (rest != noTimeout) rest = std::max<std::int64_t>(0, rest - static_cast<std::int64_t>(monotonicNanoseconds() - start));
    return waitOnce(rest, alarmAt, false);
}

std::uint64_t monotonicNanoseconds() {
    static const std::uint64_t frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<std::uint64_t>(f.QuadPart);
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    const auto ticks = static_cast<std::uint64_t>(now.QuadPart);
    return ticks / frequency * 1000000000 + ticks % frequency * 1000000000 / frequency;
}

}  // namespace taxameter
