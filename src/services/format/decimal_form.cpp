// SPDX-License-Identifier: GPL-2.0-or-later
// The 18-digit expansion is computed exactly: the extended value is an
// integer significand times a power of two, and scaling it by a power of ten is done
// on a big natural number, never with floating-point steps, so that no
// rounding happens before the one that the rule asks for.
#include <cmath>
#include <string>

#include "services/errors/run_time_error.h"
#include "services/format/big_natural.h"
#include "services/format/decimal_expansion.h"
#include "services/format/format.h"

namespace taxameter {

namespace {

constexpr double log10Of2 = 0.30102999566398119521;

// floor(2 * m * 2^binaryExponent * 10^tenExponent), and whether anything
// non-zero was cut off by the floor.
Uint128 scaledTwice(std::uint64_t m, int binaryExponent, int tenExponent, bool& lost) {
    BigNatural n = bigNaturalFrom(static_cast<Uint128>(m) << 1);
    lost = false;
    if (binaryExponent > 0) shiftLeft(n, static_cast<unsigned>(binaryExponent));
    if (tenExponent >= 0) {
        multiplyByPowerOfTen(n, static_cast<unsigned>(tenExponent));
    } else {
        lost = divideByPowerOfTen(n, static_cast<unsigned>(-tenExponent));
    }
    if (binaryExponent < 0) lost = shiftRight(n, static_cast<unsigned>(-binaryExponent)) || lost;
    return toU128(n);
}

}  // namespace

std::uint64_t powerOfTen(int exponent) {
    std::uint64_t power = 1;
    for (int i = 0; i < exponent; ++i) power *= 10;
    return power;
}

Expansion18 expansion18(Extended value) {
    Expansion18 form;
    if (value == 0) return form;
    form.negative = signBit(value);
    const BinaryParts parts = binaryParts(value);
    const int e = parts.exponent + 64;
    // |value| lies in [2^(e-1), 2^e), so its count of integer digits is this
    // estimate or one more. No |e| up to 16445 brings (e - 1) * log10(2)
    // within 10^-5 of a whole number, so double precision floors it exactly.
    int point = static_cast<int>(std::floor((e - 1) * log10Of2)) + 1;
    bool lost = false;
    Uint128 twice = scaledTwice(parts.significand, parts.exponent, expansionDigits - point, lost);
    const Uint128 upper = static_cast<Uint128>(powerOfTen(expansionDigits)) * 2;
    if (twice >= upper) {
        // floor(floor(a) / 10) = floor(a / 10): one more integer digit.
        lost = lost || twice % 10 != 0;
        twice /= 10;
        ++point;
    }
    auto digits = static_cast<std::uint64_t>(twice >> 1);
    const bool half = (twice & 1) != 0;
    if (half && (lost || (digits & 1) != 0)) ++digits;  // ties to even
    if (digits == powerOfTen(expansionDigits)) {
        digits = powerOfTen(expansionDigits - 1);
        ++point;
    }
    form.digits = digits;
    form.pointPosition = point;
    return form;
}

std::uint64_t cutDigits(std::uint64_t digits18, int wanted, int& pointPosition) {
    if (wanted >= expansionDigits || digits18 == 0) return digits18 / powerOfTen(expansionDigits - wanted);
    const std::uint64_t divisor = powerOfTen(expansionDigits - wanted);
    std::uint64_t kept = digits18 / divisor;
    if (digits18 % divisor >= divisor / 2) ++kept;  // round half up
    if (kept == powerOfTen(wanted)) {
        kept = powerOfTen(wanted - 1);
        ++pointPosition;
    }
    return kept;
}

DecimalForm decimalForm(Extended value, int wantedDigits) {
    if (!isFinite(value)) raiseError(errorNumber::overflow);
    const int wanted = clampedDigits(wantedDigits);
    const Expansion18 full = expansion18(value);
    DecimalForm form;
    form.negative = full.negative;
    int point = full.pointPosition;
    const std::uint64_t kept = cutDigits(full.digits, wanted, point);
    form.pointPosition = static_cast<std::int16_t>(point);
    form.digits = std::to_string(kept);
    form.digits.insert(0, static_cast<std::size_t>(wanted) - form.digits.size(), '0');
    return form;
}

}  // namespace taxameter
