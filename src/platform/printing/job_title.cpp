// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/printing/job_title.h"

#include <time.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace taxameter {

namespace {

constexpr const char* programName = "Sitzungstaxameter";

void localTime(std::time_t when, tm& local) {
#ifdef _WIN32
    localtime_s(&local, &when);
#else
    localtime_r(&when, &local);
#endif
}

}  // namespace

std::string printJobTitle(std::string_view startTime, std::time_t now) {
    if (startTime.empty()) return programName;
    // The date of the most recent moment, at or before now, whose local
    // time of day is the start: a meeting that began before midnight and
    // is printed after it began yesterday.
    tm local{};
    localTime(now, local);
    int hours = 0, minutes = 0, seconds = 0;
    const std::string start(startTime);
    if (std::sscanf(start.c_str(), "%d:%d:%d", &hours, &minutes, &seconds) == 3 &&
        (hours * 60 + minutes) * 60 + seconds > (local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) {
        now -= 24 * 3600;
        localTime(now, local);
    }
    char date[40];
    std::snprintf(date, sizeof date, "%02d.%02d.%04d", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
    return std::string(programName) + " " + date + " " + start;
}

}  // namespace taxameter
