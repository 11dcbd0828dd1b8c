#pragma once
// Locations of the error report.
//
// Before each service call or calculating statement that can fail, the meter
// marks its place with SITE(meter). The location is the file number times
// 10000 plus the source line: "Error 57 at pgm-ctr: 61042" is line 1042 of
// the file numbered 6 below. Each meter file declares its number as
// `constexpr std::uint32_t siteFile`.
//
//   1 flow.cpp   2 entry_dialog.cpp   3 accumulation.cpp   4 seven_segment.cpp
//   5 fixed_screen.cpp   6 results.cpp
#include <cstdint>

#define SITE(meter) ((meter).services.errors.location = siteFile * 10000U + static_cast<std::uint32_t>(__LINE__))
