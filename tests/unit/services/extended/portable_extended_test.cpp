// SPDX-License-Identifier: GPL-2.0-or-later
// PortableExtended on the cases where an implementation goes wrong, on every
// processor; and where long double is the x87 format, against the x87 unit,
// bit for bit: +, -, x, /, the comparisons and the conversions, on random
// operands and on the hard ones (ties at the 64th bit, carries and borrows
// across the whole significand, operands 60 to 70 binary places apart,
// subnormals, the ends of the range, values near every power of ten).
//
// TAXAMETER_EXTENDED_OPERATIONS sets how many operations the run against
// the x87 unit checks (default 1000000); it prints what it checked.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "services/extended/portable_extended.h"

namespace taxameter {
namespace {

using P = PortableExtended;

P parts(std::uint64_t significand, int biased, bool negative) {
    return P::fromBits(significand, static_cast<std::uint16_t>((negative ? 0x8000U : 0U) | static_cast<unsigned>(biased)));
}

P twoTo(int exponent) { return parts(P::leadingBit, 16383 + exponent, false); }

// The case an off-the-shelf multiprecision type gets wrong: a larger value
// minus one 65 binary places below it keeps the larger value.
TEST(PortableExtended, SubtractsAValueFarBelowTheLastPlace) {
    // 34021397795.9484248739 + -8.1876414992260261E-10
    const P a = P::fromBits(0xFD7AAAA47E597F1F, 0x4021);
    const P b = P::fromBits(0xE10F67AE96705EC3, 0xBFE0);
    EXPECT_EQ(a + b, a);
    EXPECT_EQ(a - -b, a);
    // A power of two has a finer last place below it: there the result moves
    // one of those places down.
    const P tiny = parts(P::leadingBit | 1, 16383 - 64, false);
    EXPECT_EQ(P{2} - tiny, parts(~std::uint64_t{0}, 16383, false));
}

TEST(PortableExtended, RoundsTiesToEvenAndUnderflowsGradually) {
    using L = std::numeric_limits<P>;
    const P odd = P{(std::uint64_t{1} << 63) + 1};
    const P even = P{std::uint64_t{1} << 63};
    EXPECT_EQ(odd + P{0.5}, P{(std::uint64_t{1} << 63) + 2});
    EXPECT_EQ(even + P{0.5}, even);
    EXPECT_EQ(L::min() / P{2}, parts(P::leadingBit >> 1, 0, false));
    EXPECT_EQ(L::denorm_min() / P{2}, P{});
    EXPECT_TRUE(L::denorm_min() * P{0.75} == L::denorm_min());
    EXPECT_TRUE(isInfinite(L::max() * P{2}));
    EXPECT_TRUE(isNan(L::infinity() - L::infinity()));
}

TEST(PortableExtended, ConvertsExactlyInAndRoundsOut) {
    EXPECT_EQ(static_cast<double>(P{0.1}), 0.1);
    EXPECT_EQ(static_cast<float>(P{0.1F}), 0.1F);
    EXPECT_EQ(static_cast<double>(P{std::numeric_limits<double>::denorm_min()}), std::numeric_limits<double>::denorm_min());
    // 1 + 2^-24 lies half-way between two floats: to the even one.
    EXPECT_EQ(static_cast<float>(P{1} + twoTo(-24)), 1.0F);
    EXPECT_EQ(static_cast<float>(P{1} + P{3} * twoTo(-24)), 1.0F + 0x1p-22F);
    EXPECT_EQ(static_cast<double>(std::numeric_limits<P>::max()), std::numeric_limits<double>::infinity());
    EXPECT_EQ(static_cast<int>(P{-2.75}), -2);
    EXPECT_EQ(static_cast<std::int64_t>(P{std::numeric_limits<std::int64_t>::min()}), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(static_cast<std::uint64_t>(P{~std::uint64_t{0}}), ~std::uint64_t{0});
    EXPECT_LT(P{-0.0}, P{std::numeric_limits<double>::denorm_min()});
    EXPECT_EQ(P{-0.0}, P{0});
    EXPECT_FALSE(std::numeric_limits<P>::quiet_NaN() == std::numeric_limits<P>::quiet_NaN());
}

#if LDBL_MANT_DIG > 64
// A wider long double (64-bit ARM, WebAssembly) is rounded once, to nearest
// even, into the 64 bits.
TEST(PortableExtended, RoundsAWiderLongDouble) {
    EXPECT_EQ(P{1.0L + 0x1p-64L}, P{1});
    EXPECT_EQ(P{1.0L + 0x1p-64L + 0x1p-100L}, P{1} + twoTo(-63));
    EXPECT_EQ(P{1.0L + 0x3p-64L}, P{1} + twoTo(-62));
    EXPECT_EQ(P{0x1p-16440L * 0x1p-3L}, std::numeric_limits<P>::denorm_min() * P{4});
    EXPECT_TRUE(isInfinite(P{std::numeric_limits<long double>::max()}));
    EXPECT_EQ(static_cast<long double>(P{0.1}), static_cast<long double>(0.1));
}
#endif

#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384

long double x87(P x) { return static_cast<long double>(x); }

bool sameBits(P a, long double b) {
    const P c(b);
    return a.significandBits() == c.significandBits() && a.signAndExponentBits() == c.signAndExponentBits();
}

template <typename T>
auto bitsOf(T value) {
    if constexpr (sizeof(T) == 4) return std::bit_cast<std::uint32_t>(value);
    else return std::bit_cast<std::uint64_t>(value);
}

// Operands of every kind the arithmetic treats differently.
class Operands {
public:
    // 10^k for every k whose power is a normal value, each the nearest one
    // (the C library reads decimal texts exactly).
    explicit Operands(std::uint64_t seed) : random_(seed) {
        for (int k = -4931; k <= 4932; ++k) powersOfTen_.push_back(std::strtold(("1E" + std::to_string(k)).c_str(), nullptr));
    }

    P next() {
        const bool negative = (random_() & 1) != 0;
        switch (random_() % 10) {
            case 0: return normal(16383 - 40, 16383 + 40, negative);
            case 1: return normal(1, 32766, negative);
            case 2: return parts((random_() >> 1) >> (random_() % 63), 0, negative);  // subnormal
            case 3: return special(negative);
            case 4: {  // near a power of ten: a few units in the last place off
                const P ten(powersOfTen_[random_() % powersOfTen_.size()]);
                const auto offset = static_cast<std::int64_t>(random_() % 9) - 4;
                const std::uint64_t significand = ten.significandBits() + static_cast<std::uint64_t>(offset);
                return parts(significand | P::leadingBit, ten.biasedExponent(), negative);
            }
            case 5: {  // a short significand: exact results and ties are frequent
                const std::uint64_t significand = (random_() >> (random_() % 60)) | 1;
                const int shift = std::countl_zero(significand);
                return parts(significand << shift, static_cast<int>(16383 + random_() % 80) - 40, negative);
            }
            case 6: {  // runs of ones or zeros: carries and borrows through all bits
                const unsigned run = static_cast<unsigned>(random_() % 64);
                std::uint64_t significand = run == 0 ? ~std::uint64_t{0} : (~std::uint64_t{0} << run);
                if ((random_() & 1) != 0) significand = P::leadingBit | (random_() & 3) | ((random_() & 1) << run % 63);
                return parts(significand | P::leadingBit, static_cast<int>(16383 + random_() % 80) - 40, negative);
            }
            default: return normal(16383 - 40, 16383 + 40, negative);
        }
    }

    // A second operand that sits near `a` in magnitude: 60 to 70 places
    // below it, half a unit of its last place below it, or just beside it.
    P partner(P a) {
        if (!isFinite(a) || a.isZero() || a.biasedExponent() < 80 || a.biasedExponent() > 32700) return next();
        const bool negative = (random_() & 1) != 0;
        switch (random_() % 4) {
            case 0: return normal(a.biasedExponent() - 70, a.biasedExponent() - 60, negative);
            case 1: return parts(P::leadingBit, a.biasedExponent() - 64, negative);  // half a unit of a's last place
            case 2: return parts(a.significandBits() ^ (random_() & 7), a.biasedExponent(), negative);
            default: return normal(a.biasedExponent() - 3, a.biasedExponent() + 3, negative);
        }
    }

    std::uint64_t bits() { return random_(); }
    std::mt19937_64& engine() { return random_; }

private:
    P normal(int lowest, int highest, bool negative) {
        std::uniform_int_distribution<int> exponent(std::max(lowest, 1), std::min(highest, 32766));
        return parts(random_() | P::leadingBit, exponent(random_), negative);
    }

    P special(bool negative) {
        using L = std::numeric_limits<P>;
        const P values[] = {P{},           L::infinity(), L::quiet_NaN(),      L::max(),
                            L::min(),      L::denorm_min(), parts(~std::uint64_t{0} >> 1, 0, false),
                            P{1},          parts(P::leadingBit, 16383 + 64, false), parts(P::leadingBit | 1, 16383, false)};
        const P value = values[random_() % std::size(values)];
        return negative ? -value : value;
    }

    std::mt19937_64 random_;
    std::vector<long double> powersOfTen_;
};

// Mismatches by operation, with the first few operands.
struct Tally {
    std::uint64_t checked = 0;
    std::map<std::string, std::uint64_t> counts;
    std::map<std::string, std::uint64_t> mismatches;
    std::vector<std::string> examples;
    // Subtractions of magnitudes 65 binary places apart, where a common
    // multiprecision type rounds wrongly.
    std::uint64_t farSubtractions = 0;

    void check(bool same, const std::string& operation, P a, P b) {
        ++checked;
        ++counts[operation];
        if (same) return;
        ++mismatches[operation];
        if (examples.size() < 20) {
            std::ostringstream text;
            text << operation << " of " << a << " and " << b;
            examples.push_back(text.str());
        }
    }
};

void checkPair(Tally& tally, P a, P b) {
    const long double x = x87(a);
    const long double y = x87(b);
    const int distance = a.biasedExponent() - b.biasedExponent();
    if (isFinite(a) && isFinite(b) && b.biasedExponent() != 0 && (distance == 65 || distance == -65)) {
        tally.farSubtractions += 1;  // one of a + b and a - b subtracts magnitudes
    }
    tally.check(sameBits(a + b, x + y), "+", a, b);
    tally.check(sameBits(a - b, x - y), "-", a, b);
    tally.check(sameBits(a * b, x * y), "*", a, b);
    tally.check(sameBits(a / b, x / y), "/", a, b);
    tally.check((a == b) == (x == y) && (a != b) == (x != y), "==", a, b);
    tally.check((a < b) == (x < y) && (a <= b) == (x <= y), "<", a, b);
    tally.check((a > b) == (x > y) && (a >= b) == (x >= y), ">", a, b);
}

void checkConversions(Tally& tally, Operands& operands, P a) {
    const long double x = x87(a);
    tally.check(bitsOf(static_cast<float>(a)) == bitsOf(static_cast<float>(x)), "to float", a, a);
    tally.check(bitsOf(static_cast<double>(a)) == bitsOf(static_cast<double>(x)), "to double", a, a);
    if (isFinite(a) && x > -0x1p63L && x < 0x1p63L) {
        tally.check(static_cast<std::int64_t>(a) == static_cast<std::int64_t>(x), "to int64", a, a);
        if (x > -0x1p31L && x < 0x1p31L) tally.check(static_cast<int>(a) == static_cast<int>(x), "to int", a, a);
    }
    if (isFinite(a) && x >= 0 && x < 0x1p64L) {
        tally.check(static_cast<std::uint64_t>(a) == static_cast<std::uint64_t>(x), "to uint64", a, a);
    }
    const std::uint64_t bits = operands.bits();
    const auto d = std::bit_cast<double>(bits >> (bits % 3 == 0 ? (bits >> 8) % 64 : 0));
    const auto f = std::bit_cast<float>(static_cast<std::uint32_t>(bits >> (bits % 3 == 0 ? 32 + (bits >> 8) % 32 : 32)));
    tally.check(sameBits(P(d), static_cast<long double>(d)), "from double", a, a);
    tally.check(sameBits(P(f), static_cast<long double>(f)), "from float", a, a);
    const auto i = static_cast<std::int64_t>(bits >> (bits % 64));
    tally.check(sameBits(P(i), static_cast<long double>(i)), "from int64", a, a);
    tally.check(sameBits(P(bits), static_cast<long double>(bits)), "from uint64", a, a);
    tally.check(sameBits(P(static_cast<int>(i)), static_cast<long double>(static_cast<int>(i))), "from int", a, a);
}

Tally run(std::uint64_t operations, std::uint64_t seed) {
    Operands operands(seed);
    Tally tally;
    while (tally.checked < operations) {
        const P a = operands.next();
        const P b = (operands.bits() & 1) != 0 ? operands.partner(a) : operands.next();
        checkPair(tally, a, b);
        checkPair(tally, b, a);
        checkConversions(tally, operands, a);
    }
    return tally;
}

std::string report(const Tally& tally) {
    std::ostringstream text;
    text << tally.checked << " operations checked, ";
    std::uint64_t total = 0;
    for (const auto& [operation, count] : tally.mismatches) total += count;
    text << total << " differ (checked:";
    for (const auto& [operation, count] : tally.counts) text << " " << operation << " " << count;
    text << "; subtractions of magnitudes 65 places apart: " << tally.farSubtractions << ")";
    for (const auto& [operation, count] : tally.mismatches) text << "; " << operation << ": " << count;
    for (const std::string& example : tally.examples) text << "\n  " << example;
    return text.str();
}

TEST(PortableExtended, GivesTheBitsOfTheX87Unit) {
    std::uint64_t operations = 1000000;
    if (const char* wanted = std::getenv("TAXAMETER_EXTENDED_OPERATIONS")) operations = std::strtoull(wanted, nullptr, 10);
    const Tally tally = run(operations, 20261224);
    std::cout << report(tally) << "\n";
    EXPECT_TRUE(tally.mismatches.empty()) << report(tally);
}

#endif

}  // namespace
}  // namespace taxameter
