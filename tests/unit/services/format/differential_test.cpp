// SPDX-License-Identifier: GPL-2.0-or-later
// The service against the exact model in exact_reference.cpp, over many
// random values, half-way cases included.
#include <gtest/gtest.h>

#include <cmath>
#include <bit>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "exact_reference.h"
#include "services/format/format.h"

namespace taxameter {
namespace {

using testing::cpp_int;
using testing::referenceDigits;
using testing::referenceExpansion;
using testing::referenceField;

Extended fromBits(std::uint64_t significand, unsigned signAndExponent) {
    return extendedFromBits({significand, static_cast<std::uint16_t>(signAndExponent)});
}

// A random finite value with its binary exponent within ±exponentRange of
// 2^0, or anywhere when exponentRange is large; subnormals when asked.
Extended randomExtended(std::mt19937_64& random, int exponentRange, bool subnormal) {
    const std::uint64_t bits = random();
    const unsigned sign = (random() & 1) != 0 ? 0x8000U : 0U;
    if (subnormal) return fromBits(bits >> 1, sign);
    std::uniform_int_distribution<int> exponent(std::max(1, 16383 - exponentRange), std::min(32766, 16383 + exponentRange));
    return fromBits(bits | (std::uint64_t{1} << 63), sign | static_cast<unsigned>(exponent(random)));
}

void expectSameExpansion(Extended value, int wanted) {
    const testing::ReferenceExpansion exact = referenceExpansion(value);
    int point = 0;
    const std::string digits = referenceDigits(exact, wanted, point);
    const DecimalForm form = decimalForm(value, wanted);
    ASSERT_EQ(form.digits, digits) << value << " to " << wanted;
    ASSERT_EQ(form.pointPosition, point) << value << " to " << wanted;
    ASSERT_EQ(form.negative, exact.negative) << value;
}

TEST(Differential, ExpansionOfRandomValuesMatchesExactModel) {
    std::mt19937_64 random(20260101);
    std::uniform_int_distribution<int> wanted(1, 18);
    for (int i = 0; i < 20000; ++i) {
        const Extended value = randomExtended(random, 200, false);
        expectSameExpansion(value, 18);
        expectSameExpansion(value, wanted(random));
    }
    for (int i = 0; i < 300; ++i) {
        expectSameExpansion(randomExtended(random, 20000, false), wanted(random));
        expectSameExpansion(randomExtended(random, 0, true), wanted(random));
    }
}

// M / 2^j with M * 5^j of exactly 19 digits ending in 5: half-way between two
// 18-digit neighbours, which ties to the even one.
TEST(Differential, ExactHalfWayAtTheEighteenthDigit) {
    std::mt19937_64 random(7);
    int ties = 0;
    for (int j = 0; j <= 26; ++j) {
        const cpp_int five = boost::multiprecision::pow(cpp_int(5), static_cast<unsigned>(j));
        const cpp_int low = (boost::multiprecision::pow(cpp_int(10), 18) + five - 1) / five;
        const cpp_int high = boost::multiprecision::pow(cpp_int(10), 19) / five;
        const auto lowM = static_cast<std::uint64_t>(low);
        const auto highM = static_cast<std::uint64_t>(high < cpp_int(UINT64_MAX) ? high : cpp_int(UINT64_MAX));
        std::uniform_int_distribution<std::uint64_t> pick(lowM, highM - 1);
        for (int i = 0; i < 60; ++i) {
            const std::uint64_t m = pick(random) | 1U;
            if (cpp_int(m) * five >= boost::multiprecision::pow(cpp_int(10), 19)) continue;
            const Extended value = extendedFromParts(m, -j);
            ASSERT_EQ(binaryParts(value).significand >> std::countl_zero(m), m);  // exact
            ties += referenceExpansion(value).tie ? 1 : 0;
            expectSameExpansion(value, 18);
            expectSameExpansion(-value, 7);
        }
    }
    EXPECT_GT(ties, 1000);
}

struct Field {
    int positions;
    int decimals;
};

std::string fieldTemplate(Field field) {
    return std::string(static_cast<std::size_t>(field.positions), '#') + '.' + std::string(static_cast<std::size_t>(field.decimals), '#');
}

// The model knows only the fixed form, so values of 10^(19 - d) and more
// are left to the table tests.
void expectSameField(Extended value, Field field) {
    if (referenceExpansion(value).pointPosition > 19 - field.decimals) return;
    TemplateState state;
    setTemplate(state, fieldTemplate(field));
    ASSERT_EQ(formatWithTemplate(state, value), referenceField(value, field.positions, field.decimals))
        << value << " in " << fieldTemplate(field);
}

TEST(Differential, TemplateRoundingMatchesExactModel) {
    std::mt19937_64 random(42);
    const Field fields[] = {{4, 2}, {5, 2}, {5, 4}, {2, 1}, {9, 6}, {12, 3}};
    std::uniform_int_distribution<int> cents(-20'000'000, 20'000'000);
    std::uniform_int_distribution<int> scale(0, 6);
    std::uniform_int_distribution<int> persons(1, 40);
    for (const Field field : fields) {
        for (int i = 0; i < 3000; ++i) {
            // Money-like decimals in every precision the meter holds.
            const Extended decimal = cents(random) / std::pow(10.0L, scale(random));
            expectSameField(static_cast<double>(decimal), field);
            expectSameField(static_cast<float>(decimal), field);
            const float hourly = static_cast<float>(persons(random)) * static_cast<float>(decimal);
            expectSameField(static_cast<Extended>(hourly) / 3600, field);
            // Exactly half-way at the last decimal: k / 2^(d + 1), k odd.
            const Extended half = Extended(cents(random) | 1) * extendedFromParts(1, -(field.decimals + 1));
            expectSameField(half, field);
            expectSameField(randomExtended(random, 60, false), field);
        }
    }
}

}  // namespace
}  // namespace taxameter
