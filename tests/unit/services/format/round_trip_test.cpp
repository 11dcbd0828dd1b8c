// SPDX-License-Identifier: GPL-2.0-or-later
// Texts made by numberToText read back by textToNumber must give the same
// texts again: the meter keeps its money in that form.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include "services/format/format.h"

namespace taxameter {
namespace {

// Draws random bit patterns, reads each as a float or double, turns it into text with the given
// digit count, reads that text back and formats it again; the two texts must match. Drawing bits
// instead of values spreads the samples over the whole exponent range and both signs. The seed is
// the digit count, so a failing value turns up again on the next run.
template <typename Float, typename Bits>
void expectRoundTrips(int significantDigits, int count) {
    std::mt19937_64 random(significantDigits);
    int checked = 0;
    while (checked < count) {
        const Float value = std::bit_cast<Float>(static_cast<Bits>(random()));
        // Patterns that give an infinity or a NaN are passed over without counting, so the count
        // is of finite values tested.
        if (!std::isfinite(value)) continue;
        const Text text = numberToText(value, significantDigits);
        ASSERT_EQ(numberToText(textToNumber(text), significantDigits), text) << std::hexfloat << value;
        ++checked;
    }
}

TEST(RoundTrip, SinglePrecisionValuesWithSevenDigits) { expectRoundTrips<float, std::uint32_t>(7, 200000); }

TEST(RoundTrip, DoublePrecisionValuesWithFifteenDigits) { expectRoundTrips<double, std::uint64_t>(15, 200000); }

TEST(RoundTrip, MoneyValuesWithBothDigitCounts) {
    std::mt19937_64 random(3);
    std::uniform_int_distribution<std::int64_t> cents(-1'000'000'000'000, 1'000'000'000'000);
    for (int i = 0; i < 50000; ++i) {
        // Dividing by 3600 gives mostly endless fractions, up to about 277,777,777.8 in size, so
        // both digit counts have to round.
        const Extended value = static_cast<Extended>(cents(random)) / 3600;
        for (const int digits : {7, 15}) {
            const Text text = numberToText(value, digits);
            ASSERT_EQ(numberToText(textToNumber(text), digits), text) << text;
        }
    }
}

}  // namespace
}  // namespace taxameter
