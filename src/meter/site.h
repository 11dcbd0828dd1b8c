// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Where the meter calls a service, for the error report.
//
// Every meter call that can fail takes a Site first, made from the Meter at
// the call, so the call records its own place:
//
//     moveCursor(meter, 11, 55);
//
// The location is the file number times 10000 plus the line of the call:
// "Error 57 at pgm-ctr: 61042" is line 1042 of results.cpp. A meter helper
// that takes a Site passes it on, so what fails inside it is reported at the
// line that called the helper.
#include <array>
#include <cstdint>
#include <string_view>
#include <version>
#if defined(__cpp_lib_source_location)
#include <source_location>
#endif

#include "meter/meter_state.h"

namespace taxameter {

// The meter's files by number, from 1.
inline constexpr std::array<std::string_view, 6> siteFiles = {
    "flow.cpp", "entry_dialog.cpp", "accumulation.cpp", "seven_segment.cpp", "fixed_screen.cpp", "results.cpp",
};

// The number of a meter source file (by its name, a path or not), 0 for
// another file.
constexpr std::uint32_t siteFileNumber(std::string_view path) {
    const std::string_view name = path.substr(path.find_last_of("/\\") + 1);
    for (std::size_t k = 0; k < siteFiles.size(); ++k) {
        if (siteFiles[k] == name) return static_cast<std::uint32_t>(k + 1);
    }
    return 0;
}

// The reported number of a place; 0 before the meter's first call.
constexpr std::uint32_t siteLocation(CallPlace place) {
    if (place.file == nullptr) return 0;
    return siteFileNumber(place.file) * 10000U + static_cast<std::uint32_t>(place.line);
}

// A Site only notes the place; the number is worked out when an error is
// reported (the meter makes about a hundred calls a pass).
struct Site {
#if defined(__cpp_lib_source_location)
    Site(Meter& caller, std::source_location where = std::source_location::current())
        : meter(caller), services(caller.services) {
        caller.lastCall = CallPlace{where.file_name(), where.line()};
    }
#else
    // A standard library without std::source_location (the browser build's):
    // the compiler's own builtins name the same file and line.
    Site(Meter& caller, const char* file = __builtin_FILE(), std::uint_least32_t line = __builtin_LINE())
        : meter(caller), services(caller.services) {
        caller.lastCall = CallPlace{file, line};
    }
#endif
    Meter& meter;
    Services& services;
};

}  // namespace taxameter
