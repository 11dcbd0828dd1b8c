/*
 * Reads the wall clock and converts it to local time, cutting nanoseconds to hundredths: 129999999
 * becomes 12.
 */
#include "platform/local_clock.h"

#include <time.h>

namespace taxameter {

ClockReading localTimeOfDay() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    return ClockReading{local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(now.tv_nsec / 10000000)};
}

}  // namespace taxameter
