// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/windows/local_time.h"

#include <windows.h>

namespace taxameter {

namespace {

// From 1601-01-01 (FILETIME's start) to 1970-01-01, in 100 ns.
constexpr std::int64_t fileTimeAt1970 = 116444736000000000LL;

std::int64_t countOf(const FILETIME& time) {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

FILETIME systemTime() {
    FILETIME now;
    GetSystemTimePreciseAsFileTime(&now);
    return now;
}

}  // namespace

std::int64_t wallClockNanoseconds() { return (countOf(systemTime()) - fileTimeAt1970) * 100; }

std::int64_t fileTimeOfWallClock(std::int64_t wall) {
    return fileTimeAt1970 + wall / 100 - (wall % 100 < 0 ? 1 : 0);
}

// The time zone's offset in force now, as GetLocalTime applies it.
ClockReading localTimeOfDay() {
    const FILETIME utc = systemTime();
    FILETIME local;
    SYSTEMTIME now;
    if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &now)) GetLocalTime(&now);
    return ClockReading{now.wHour, now.wMinute, now.wSecond, now.wMilliseconds / 10};
}

}  // namespace taxameter
