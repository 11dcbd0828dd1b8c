// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The local wall clock as a time of day with hundredths. The conversion to
// a time of day is the costly part; it is done once for each new second and
// kept, as the clock is read several times in every pass of the meter.
#include <ctime>

#include "platform/platform.h"

namespace taxameter {

struct LocalClock {
    std::time_t second = -1;  // the second converted last
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
};

// The reading at `now` (CLOCK_REALTIME).
ClockReading localTimeOfDay(LocalClock& clock, const timespec& now);
// The reading of the clock now.
ClockReading localTimeOfDay(LocalClock& clock);

}  // namespace taxameter
