// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Extended: the precision the meter computes in. Every sum, product and
// quotient of money is rounded to a 64-bit significand with the exponent
// range of the 80-bit extended format (normal values 2^-16382 .. below
// 2^16384, subnormals down to 2^-16445), to nearest with ties to even. The
// digits a user sees depend on it: 7200.45 DM for 5 persons cost " 10.00063"
// a second in this precision and " 10.00062" in double.
//
// Where long double is that format (x86-64 and 32-bit x86, the x87 unit) it
// is long double. Everywhere else (64-bit ARM, where long double has a
// 113-bit significand, or 53 bits on some systems; WebAssembly) it is
// PortableExtended, a software type that gives the same bits; the build
// option TAXAMETER_PORTABLE_EXTENDED selects it on x86-64 too.
//
// Code that works on Extended uses only the operators, the conversions and
// the functions below, never <cmath>, so that both types serve.
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(TAXAMETER_PORTABLE_EXTENDED) || LDBL_MANT_DIG != 64 || LDBL_MAX_EXP != 16384 || LDBL_MIN_EXP != -16381
#define TAXAMETER_EXTENDED_IS_PORTABLE 1
#include "services/extended/portable_extended.h"
#else
#define TAXAMETER_EXTENDED_IS_PORTABLE 0
#endif

namespace taxameter {

// |value| = significand * 2^exponent, the significand's top bit set; for 0
// the significand is 0.
struct BinaryParts {
    std::uint64_t significand = 0;
    int exponent = 0;
};

// The encoding of the 80-bit format: the significand with its leading bit,
// and the sign above 15 exponent bits biased by 16383.
struct ExtendedBits {
    std::uint64_t significand = 0;
    std::uint16_t signAndExponent = 0;
};

#if TAXAMETER_EXTENDED_IS_PORTABLE

using Extended = PortableExtended;

constexpr Extended extendedFromParts(std::uint64_t significand, int exponent) {
    if (significand == 0) return {};
    const int shift = std::countl_zero(significand);
    const int biased = exponent - shift + 63 + Extended::exponentBias;
    if (biased >= 1) return Extended::fromBits(significand << shift, static_cast<std::uint16_t>(biased));
    // A subnormal value is m * 2^-16445.
    const int toSubnormal = exponent + 16445;
    return Extended::fromBits(toSubnormal >= 0 ? significand << toSubnormal : significand >> -toSubnormal, 0);
}

inline ExtendedBits extendedBits(Extended value) { return {value.significandBits(), value.signAndExponentBits()}; }
inline Extended extendedFromBits(ExtendedBits bits) { return Extended::fromBits(bits.significand, bits.signAndExponent); }

#else

using Extended = long double;

inline bool isNan(Extended x) { return std::isnan(x); }
inline bool isInfinite(Extended x) { return std::isinf(x); }
inline bool isFinite(Extended x) { return std::isfinite(x); }
inline bool signBit(Extended x) { return std::signbit(x); }

namespace detail {
constexpr long double powerOfTwo(int exponent) {
    long double power = 1;
    long double base = exponent < 0 ? 0.5L : 2.0L;
    for (unsigned n = exponent < 0 ? 0U - static_cast<unsigned>(exponent) : static_cast<unsigned>(exponent); n != 0;) {
        if ((n & 1) != 0) power *= base;
        n >>= 1;
        if (n != 0) base *= base;
    }
    return power;
}
}  // namespace detail

// significand * 2^exponent, exact when the value has a normal or subnormal
// representation; usable in constant expressions.
constexpr Extended extendedFromParts(std::uint64_t significand, int exponent) {
    return static_cast<long double>(significand) * detail::powerOfTwo(exponent);
}

inline ExtendedBits extendedBits(Extended value) {
    ExtendedBits bits;
    std::memcpy(&bits.significand, &value, sizeof bits.significand);
    std::memcpy(&bits.signAndExponent, reinterpret_cast<const unsigned char*>(&value) + sizeof bits.significand, sizeof bits.signAndExponent);
    return bits;
}

inline Extended extendedFromBits(ExtendedBits bits) {
    Extended value = 0;
    std::memcpy(&value, &bits.significand, sizeof bits.significand);
    std::memcpy(reinterpret_cast<unsigned char*>(&value) + sizeof bits.significand, &bits.signAndExponent, sizeof bits.signAndExponent);
    return value;
}

#endif

// value must be finite.
inline BinaryParts binaryParts(Extended value) {
    const ExtendedBits bits = extendedBits(value);
    if (bits.significand == 0) return {};
    // A subnormal value (exponent field 0) has the scale of the smallest
    // normal one.
    const int biased = bits.signAndExponent & 0x7FFF;
    const int shift = std::countl_zero(bits.significand);
    return {bits.significand << shift, (biased == 0 ? 1 : biased) - 16383 - 63 - shift};
}

// False when Extended is the x87 long double and this thread's x87 unit
// rounds to fewer than 64 significand bits: the arithmetic would give other
// digits. Checked at start; the money arithmetic runs on that thread only.
bool extendedPrecisionHolds();

}  // namespace taxameter
