// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The wall clock: the system time, and the local time of day read from it.
// Both come from the same precise reading, so that a wait for the clock's
// next second and the time of day read when it ends agree on that second.
#include <cstdint>

#include "platform/platform.h"

namespace taxameter {

// The system time (UTC) in nanoseconds since 1970.
std::int64_t wallClockNanoseconds();
// Wall-clock nanoseconds as a FILETIME count (100 ns since 1601), rounded
// down.
std::int64_t fileTimeOfWallClock(std::int64_t wall);

ClockReading localTimeOfDay();

}  // namespace taxameter
