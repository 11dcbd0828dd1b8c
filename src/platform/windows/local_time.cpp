// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/windows/local_time.h"

#include <windows.h>

namespace taxameter {

// GetLocalTime converts with the time zone in force itself, and cheaply.
ClockReading localTimeOfDay() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return ClockReading{now.wHour, now.wMinute, now.wSecond, now.wMilliseconds / 10};
}

}  // namespace taxameter
