// SPDX-License-Identifier: GPL-2.0-or-later
// A meeting of 24 hours on the virtual clock, from noon across midnight,
// with the persons changing every hour (down to 0 and below). The expected
// total is built here from the seconds digits that each pass sees and the
// persons in force, in exact decimal (integers of 10^-10 DM).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "unit/meter/allocation_count.h"
#include "meter/flow.h"
#include "services/format/format.h"
#include "services/keyboard/keyboard.h"
#include "support/seven_segment_reader.h"
#include "support/whole_run.h"

namespace taxameter::testing {
namespace {

constexpr std::int64_t scale = 10'000'000'000;  // 10^-10 DM per unit
constexpr Time hour = 3600 * HeadlessPlatform::second;

// The persons in hour 0 to 23; a "+" or "-" one second into each hour
// leads there.
constexpr std::array<int, 24> personsInHour = {1,  2,  3,  2,  1, 0, -1, -2, -1, 0, 1, 2,
                                               3,  2,  1,  0, -1, -2, -3, -2, -1, 0, 1, 2};

// 69.50 DM per person and hour: the cost per second of `persons` is
// 139 * persons / 7200 DM, to 7 significant digits, halves away from zero.
std::int64_t perSecond(int persons) {
    if (persons == 0) return 0;
    const std::int64_t numerator = 139LL * std::abs(persons) * scale;
    std::int64_t unit = 1;
    while (numerator / 7200 / unit >= 10'000'000) unit *= 10;
    const std::int64_t denominator = 7200 * unit;
    const std::int64_t magnitude = (numerator + denominator / 2) / denominator * unit;
    return persons < 0 ? -magnitude : magnitude;
}

// The text of a total as the meter keeps it: sign character, no "0" before
// the point, no trailing zeros, no point for whole numbers.
std::string totalTextOf(std::int64_t total) {
    if (total == 0) return " 0";
    std::string text = total < 0 ? "-" : " ";
    const std::int64_t magnitude = std::llabs(total);
    if (magnitude / scale > 0) text += std::to_string(magnitude / scale);
    std::string fraction = std::to_string(magnitude % scale + scale).substr(1);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) text += "." + fraction;
    return text;
}

// The amount read-out of a total: four integer digits and two decimals of
// its magnitude, cut, not rounded; 9999,99 from 10,000 DM on.
std::string amountOf(std::int64_t total) {
    const std::int64_t cents = std::min<std::int64_t>(std::llabs(total) / (scale / 100), 999'999);
    std::string digits = std::to_string(cents % 1'000'000 + 1'000'000).substr(1);
    return digits.substr(0, 4) + "," + digits.substr(4);
}

std::string clockOf(const Text& time) {
    std::string shown = time;
    shown[2] = shown[5] = ' ';
    return shown;
}

TEST(LongMeeting, TwentyFourHoursAcrossMidnightAddEverySecondOnceAndKeepTheirMemory) {
    // Two passes a second, each half a second after the one before.
    WholeRun run({12, 0, 0, 0}, 50);
    run.host.idleLimit = 48 * hour;
    run.answerDialog(0, "69.50", "1");
    for (std::size_t h = 1; h < personsInHour.size(); ++h) {
        run.host.typeText(static_cast<Time>(h) * hour + HeadlessPlatform::second, personsInHour[h] > personsInHour[h - 1] ? "+" : "-");
    }
    Meter& meter = run.meter;
    startUp(meter);
    entryDialog(meter);
    startMeter(meter);

    int persons = 1;
    std::string lastDigit;
    std::int64_t total = 0;
    int additions = 0;
    std::vector<int> additionsPerHour;
    std::vector<LiveAllocations> allocationsPerHour;
    // Reserved, so that the test's own records do not count as the meter's.
    additionsPerHour.reserve(personsInHour.size());
    allocationsPerHour.reserve(personsInHour.size());
    Time nextHour = hour;
    while (run.host.now() < 24 * hour) {
        const std::string digit = timeOfDayText(run.services).substr(7, 1);
        if (digit != lastDigit) {
            total += perSecond(persons);
            ++additions;
        }
        lastDigit = digit;
        ASSERT_EQ(meterPass(meter), PassOutcome::nextPass);
        if (meter.state.passKey == "+") ++persons;
        if (meter.state.passKey == "-") --persons;

        // The read-outs show what this pass drew; around midnight every pass
        // is checked, otherwise one a minute.
        const Text time = timeOfDayText(run.services);
        const bool nearMidnight = time >= "23:59:58" || time <= "00:00:02";
        if (nearMidnight || time.ends_with(":00")) {
            const ScreenState& screen = run.services.screen;
            ASSERT_EQ(clockShown(screen, 0), clockOf(time));
            ASSERT_EQ(amountShown(screen, 0), amountOf(total));
        }

        if (run.host.now() >= nextHour) {
            SCOPED_TRACE(::testing::Message() << "hour " << additionsPerHour.size());
            ASSERT_EQ(meter.state.totalText, totalTextOf(total));
            ASSERT_EQ(std::llround(static_cast<double>(textToNumber(meter.state.totalText) * scale)), total);
            ASSERT_EQ(persons, personsInHour[additionsPerHour.size()]);
            additionsPerHour.push_back(additions);
            additions = 0;
            allocationsPerHour.push_back(liveAllocations());
            nextHour += hour;
        }
    }

    ASSERT_EQ(additionsPerHour.size(), 24U);
    // Every second adds once; the first hour adds one more at its start,
    // its first pass finding no digit before it.
    for (std::size_t h = 1; h < additionsPerHour.size(); ++h) EXPECT_EQ(additionsPerHour[h], 3600) << "hour " << h;
    EXPECT_NEAR(additionsPerHour[0], 3600, 1);
    // Hour after hour the meter holds the same memory: a block kept per
    // second would add 3600 blocks an hour.
    for (std::size_t h = 2; h < allocationsPerHour.size(); ++h) {
        EXPECT_LE(allocationsPerHour[h].blocks, allocationsPerHour[1].blocks) << "hour " << h;
        EXPECT_LE(allocationsPerHour[h].bytes, allocationsPerHour[1].bytes) << "hour " << h;
    }
}

}  // namespace
}  // namespace taxameter::testing
