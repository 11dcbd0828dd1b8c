// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/posix/local_clock.h"

#include <time.h>

namespace taxameter {

ClockReading localTimeOfDay(LocalClock& clock, const timespec& now) {
    // Compared for inequality, so a clock set back is converted again too. The caller keeps
    // `clock` between calls; a fresh one converts at its first reading.
    if (now.tv_sec != clock.second) {
        tm local{};
        localtime_r(&now.tv_sec, &local);
        clock.second = now.tv_sec;
        clock.hours = local.tm_hour;
        clock.minutes = local.tm_min;
        clock.seconds = local.tm_sec;
    }
    // Hundredths come from `now` each time, so they advance while the second is cached.
    return ClockReading{clock.hours, clock.minutes, clock.seconds, static_cast<int>(now.tv_nsec / 10000000)};
}

ClockReading localTimeOfDay(LocalClock& clock) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return localTimeOfDay(clock, now);
}

}  // namespace taxameter
