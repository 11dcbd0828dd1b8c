// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/windows/message_wait.h"

#include <windows.h>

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

// A high-resolution timer where Windows has one (10 and later); the plain
// kind elsewhere, which keeps to the system's tick of about 1 to 16 ms.
HANDLE frameTimer() {
    static const HANDLE timer = [] {
        HANDLE made = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
        if (made == nullptr) made = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
        return made;
    }();
    return timer;
}

}  // namespace

void wakeUpWaits() { SetEvent(wakeEvent()); }

MessagesReady waitForMessages(std::int64_t timeoutNanoseconds) {
    HANDLE handles[2] = {wakeEvent(), frameTimer()};
    DWORD count = 1;
    DWORD milliseconds = 0;
    if (timeoutNanoseconds > 0) {
        LARGE_INTEGER due;
        due.QuadPart = -((timeoutNanoseconds + 99) / 100);  // relative, in 100 ns
        if (handles[1] != nullptr && SetWaitableTimer(handles[1], &due, 0, nullptr, nullptr, FALSE)) {
            count = 2;
            milliseconds = INFINITE;
        } else {
            milliseconds = static_cast<DWORD>((timeoutNanoseconds + 999999) / 1000000);
        }
    }
    // MWMO_INPUTAVAILABLE: messages already in the queue count, not only
    // those that arrive during the wait.
    const DWORD woke = MsgWaitForMultipleObjectsEx(count, handles, milliseconds, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (count == 2 && woke != WAIT_OBJECT_0 + 1) CancelWaitableTimer(handles[1]);
    MessagesReady ready;
    ready.wokenUp = woke == WAIT_OBJECT_0;
    ready.messages = woke == WAIT_OBJECT_0 + count;
    return ready;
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
