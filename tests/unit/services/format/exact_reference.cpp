// SPDX-License-Identifier: GPL-2.0-or-later
#include "exact_reference.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace taxameter::testing {

namespace {

// Derives the expected digits with unbounded integers alone. exactParts splits the bits into sign,
// significand and power of two; referenceExpansion turns them into a fraction and rounds it to 18
// digits, ties to even. referenceDigits and referenceField then round half up from those 18
// digits, not from the exact value, so both roundings of the service are modelled.
cpp_int tenTo(int n) { return boost::multiprecision::pow(cpp_int(10), static_cast<unsigned>(n)); }

// The decimal digits of n >= 0, by hand: cpp_int's own str() trips a false
// -Wrestrict of GCC 12 in optimised builds.
std::string decimalText(cpp_int n) {
    // The loop body runs before the test so that 0 gives one digit, not an empty text.
    std::string reversed;
    do {
        reversed += static_cast<char>('0' + static_cast<int>(n % 10));
        n /= 10;
    } while (n != 0);
    return {reversed.rbegin(), reversed.rend()};
}

}  // namespace

void exactParts(Extended value, bool& negative, cpp_int& significand, int& exponent) {
    const ExtendedBits bits = extendedBits(value);
    const std::uint64_t mantissa = bits.significand;
    const unsigned signAndExponent = bits.signAndExponent;
    negative = (signAndExponent & 0x8000U) != 0;
    const int biased = static_cast<int>(signAndExponent & 0x7FFFU);
    significand = mantissa;
    // The significand is taken as an integer, so its 63 fraction bits move into the exponent: 1.0
    // is 2^63 times 2^-63. Subnormals share the exponent of biased 1.
    exponent = (biased == 0 ? 1 : biased) - 16383 - 63;
}

ReferenceExpansion referenceExpansion(Extended value) {
    ReferenceExpansion x;
    cpp_int significand;
    int exponent = 0;
    bool negative = false;
    exactParts(value, negative, significand, exponent);
    // Both zeros leave here with the default, unsigned result; the search below needs a highest
    // set bit.
    if (significand == 0) return x;
    x.negative = negative;
    cpp_int numerator = significand;
    cpp_int denominator = 1;
    if (exponent >= 0) numerator <<= exponent; else denominator <<= -exponent;
    // The point position: the least P with |value| < 10^P, searched from an
    // estimate.
    const auto below = [&](int power) {
        return power >= 0 ? numerator < denominator * tenTo(power) : numerator * tenTo(-power) < denominator;
    };
    // The binary exponent times log10(2) can miss by a place, so the loops correct it: 1000 starts
    // at 3 and moves to 4.
    int point = static_cast<int>(std::floor((static_cast<double>(msb(significand)) + exponent) * 0.30103)) + 1;
    while (!below(point)) ++point;
    while (below(point - 1)) --point;
    // Scaling by this power leaves a quotient of exactly 18 digits.
    const int scale = 18 - point;
    cpp_int scaledNumerator = numerator;
    cpp_int scaledDenominator = denominator;
    if (scale >= 0) scaledNumerator *= tenTo(scale); else scaledDenominator *= tenTo(-scale);
    cpp_int quotient = scaledNumerator / scaledDenominator;
    const cpp_int remainder = scaledNumerator % scaledDenominator;
    const int half = cpp_int(remainder * 2).compare(scaledDenominator);
    x.tie = half == 0;
    if (half > 0 || (half == 0 && (quotient & 1) != 0)) ++quotient;
    // Rounding up 18 nines gives a 19-digit number, so one digit goes and the point moves.
    if (quotient == tenTo(18)) {
        quotient = tenTo(17);
        ++point;
    }
    x.digits = quotient;
    x.pointPosition = point;
    return x;
}

std::string referenceDigits(const ReferenceExpansion& x, int n, int& pointPosition) {
    pointPosition = x.pointPosition;
    if (x.digits == 0) return std::string(static_cast<std::size_t>(n), '0');
    const cpp_int divisor = tenTo(18 - n);
    cpp_int kept = x.digits / divisor;
    // With n = 18 the divisor is 1 and the remainder 0, so nothing is rounded twice.
    if (x.digits % divisor * 2 >= divisor) ++kept;
    if (kept == tenTo(n)) {
        kept = tenTo(n - 1);
        ++pointPosition;
    }
    return decimalText(kept);
}

std::string referenceField(Extended value, int p, int d) {
    const ReferenceExpansion x = referenceExpansion(value);
    // The value times 10^d, rounded half up on the 18 digits; magnitudes
    // below 10^-18 count as 0.
    cpp_int scaled = 0;
    if (x.digits != 0 && x.pointPosition > -18) {
        // The digits count units of 10^(point - 18). For 12.345 with d = 2 the shift is -14,
        // leaving 1235 hundredths.
        const int shift = d - 18 + x.pointPosition;
        if (shift >= 0) {
            scaled = x.digits * tenTo(shift);
        } else {
            const cpp_int divisor = tenTo(-shift);
            scaled = x.digits / divisor + (x.digits % divisor * 2 >= divisor ? 1 : 0);
        }
    }
    const cpp_int whole = scaled / tenTo(d);
    std::string fraction = decimalText(scaled % tenTo(d));
    // Restores leading zeros lost in the number: 5 hundredths become "05".
    fraction.insert(0, static_cast<std::size_t>(d) - fraction.size(), '0');
    // A minus uses up a position, so -0.5 with p = 1 has no room for the 0 and reads "-.50".
    const int freePositions = p - (x.negative ? 1 : 0);
    std::string body;
    if (x.negative) body += '-';
    if (whole != 0) {
        body += decimalText(whole);
    } else if (freePositions >= 1) {
        body += '0';
    }
    body += '.';
    body += fraction;
    const auto width = static_cast<std::size_t>(p + 1 + d);
    // A body too long for the field is kept whole behind a "%", not cut.
    body.insert(0, body.size() > width ? std::string(1, '%') : std::string(width - body.size(), ' '));
    return body;
}

}  // namespace taxameter::testing
