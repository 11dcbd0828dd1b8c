// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/posix/local_clock.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace taxameter {
namespace {

// One LocalClock serves every reading in turn, so whatever it keeps from one second must not leak
// into the next reading; the zone is pinned to UTC first to make the expected hours hold on any
// host.
TEST(LocalClock, KeepsTheTimeOfDayOfASecondAndConvertsTheNext) {
    setenv("TZ", "UTC", 1);
    tzset();
    LocalClock clock;
    // 2026-12-29 09:00:59 UTC and on.
    const std::time_t second = 1798534859;
    // The order matters: repeats of a second, a step forward, then an hour back. Hundredths are
    // cut, not rounded, so 499999999 ns gives 49.
    const struct {
        std::time_t second;
        long nanoseconds;
        ClockReading expected;
    } readings[] = {
        {second, 0, {9, 0, 59, 0}},
        {second, 499999999, {9, 0, 59, 49}},
        {second, 999999999, {9, 0, 59, 99}},
        {second + 1, 0, {9, 1, 0, 0}},
        {second - 3600, 10000000, {8, 0, 59, 1}},  // a clock set back
        {second + 1, 20000000, {9, 1, 0, 2}},
    };
    for (const auto& r : readings) {
        const ClockReading got = localTimeOfDay(clock, timespec{r.second, r.nanoseconds});
        SCOPED_TRACE(::testing::Message() << r.second << "." << r.nanoseconds);
        EXPECT_EQ(got.hours, r.expected.hours);
        EXPECT_EQ(got.minutes, r.expected.minutes);
        EXPECT_EQ(got.seconds, r.expected.seconds);
        EXPECT_EQ(got.hundredths, r.expected.hundredths);
    }
}

}  // namespace
}  // namespace taxameter
