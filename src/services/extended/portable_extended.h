// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// PortableExtended: the 80-bit extended format in software, for processors
// whose long double is something else. It holds the very bits of the x87
// format (a 64-bit significand with its leading bit explicit, 15 exponent
// bits biased by 16383, a sign) and computes what the x87 unit computes
// with its default settings: +, -, x and / of the exact operands rounded to
// nearest with ties to even, with gradual underflow to subnormals (down to
// 2^-16445) and overflow to infinity. Conversions from float, double and
// integers of up to 64 bits are exact; to float and double they round to
// nearest even (to their subnormals, or to infinity); to integers they cut
// toward zero, and are undefined outside the integer's range, as for a
// built-in type.
//
// Against the x87 unit (tests/format/portable_extended_test.cpp: random and
// hard operands, 2 x 10^8 operations without a difference) it gives the same
// bits for every operation above, the comparisons included, and for the NaN
// results too: a NaN operand comes back quieted (of two, the quiet one, else
// the larger significand, else the positive one), and an invalid operation
// (0/0, inf - inf, 0 x inf) gives the x87 "indefinite" value. It differs
// only in what the meter never uses:
//   - no status flags, and no other rounding modes or precisions;
//   - the x87 encodings that no operation produces (pseudo-denormals,
//     unnormals, pseudo-NaNs, pseudo-infinities) are not supported.
// Unlike a general multiprecision binary type of the same width it keeps
// subnormals (such a type flushes below 2^-16382 to 0) and rounds a
// subtraction of a value far below the last place correctly.
//
// Text conversions are not part of the type: the meter's own, in
// services/format, read and write numbers exactly with integers. Construction
// from the host's long double rounds to nearest even, so a decimal literal
// written with L reaches this type rounded twice where long double is wider:
// give exact values (integers, binary fractions) or extendedFromParts where
// that matters.
#include <bit>
#include <compare>
#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <limits>
#include <type_traits>

namespace taxameter {

class PortableExtended {
public:
    static constexpr std::uint16_t exponentBias = 16383;
    static constexpr std::uint16_t infiniteExponent = 0x7FFF;
    static constexpr std::uint64_t leadingBit = std::uint64_t{1} << 63;

    constexpr PortableExtended() = default;
    template <std::integral T>
    constexpr PortableExtended(T value) {  // NOLINT: converts as a built-in type does
        if constexpr (std::is_signed_v<T>) {
            const bool negative = value < 0;
            const auto magnitude = static_cast<std::uint64_t>(value);
            *this = fromInteger(negative ? 0 - magnitude : magnitude, negative);
        } else {
            *this = fromInteger(static_cast<std::uint64_t>(value), false);
        }
    }
    constexpr PortableExtended(float value) : PortableExtended(fromIeee(std::bit_cast<std::uint32_t>(value), 23, 8)) {}
    constexpr PortableExtended(double value) : PortableExtended(fromIeee(std::bit_cast<std::uint64_t>(value), 52, 11)) {}
    PortableExtended(long double value);  // NOLINT: rounds to nearest even

    static constexpr PortableExtended fromBits(std::uint64_t significand, std::uint16_t signAndExponent) {
        PortableExtended x;
        x.significand_ = significand;
        x.signAndExponent_ = signAndExponent;
        return x;
    }
    constexpr std::uint64_t significandBits() const { return significand_; }
    constexpr std::uint16_t signAndExponentBits() const { return signAndExponent_; }
    constexpr bool negative() const { return (signAndExponent_ & 0x8000U) != 0; }
    constexpr int biasedExponent() const { return signAndExponent_ & 0x7FFF; }

    explicit operator float() const;
    explicit operator double() const;
    explicit operator long double() const;
    template <std::integral T>
    explicit operator T() const {
        const std::uint64_t magnitude = truncatedMagnitude();
        if constexpr (std::is_signed_v<T>) {
            return static_cast<T>(negative() ? 0 - magnitude : magnitude);
        } else {
            return static_cast<T>(magnitude);
        }
    }

    friend PortableExtended operator+(PortableExtended a, PortableExtended b);
    friend PortableExtended operator-(PortableExtended a, PortableExtended b);
    friend PortableExtended operator*(PortableExtended a, PortableExtended b);
    friend PortableExtended operator/(PortableExtended a, PortableExtended b);
    friend constexpr PortableExtended operator-(PortableExtended a) {
        return fromBits(a.significand_, static_cast<std::uint16_t>(a.signAndExponent_ ^ 0x8000U));
    }
    friend constexpr PortableExtended operator+(PortableExtended a) { return a; }
    PortableExtended& operator+=(PortableExtended b) { return *this = *this + b; }
    PortableExtended& operator-=(PortableExtended b) { return *this = *this - b; }
    PortableExtended& operator*=(PortableExtended b) { return *this = *this * b; }
    PortableExtended& operator/=(PortableExtended b) { return *this = *this / b; }

    friend bool operator==(PortableExtended a, PortableExtended b) { return compare(a, b) == std::partial_ordering::equivalent; }
    friend std::partial_ordering operator<=>(PortableExtended a, PortableExtended b) { return compare(a, b); }

    constexpr bool isNan() const { return biasedExponent() == infiniteExponent && (significand_ << 1) != 0; }
    constexpr bool isInfinite() const { return biasedExponent() == infiniteExponent && (significand_ << 1) == 0; }
    constexpr bool isZero() const { return biasedExponent() == 0 && significand_ == 0; }

private:
    static constexpr PortableExtended fromInteger(std::uint64_t magnitude, bool negative) {
        if (magnitude == 0) return fromBits(0, negative ? 0x8000U : 0U);
        const int shift = std::countl_zero(magnitude);
        return fromBits(magnitude << shift, static_cast<std::uint16_t>((negative ? 0x8000U : 0U) | (exponentBias + 63U - static_cast<unsigned>(shift))));
    }
    // An IEEE binary value (float, double) of fractionBits and exponentBits.
    static constexpr PortableExtended fromIeee(std::uint64_t bits, int fractionBits, int exponentBits) {
        const std::uint64_t fraction = bits & ((std::uint64_t{1} << fractionBits) - 1);
        const unsigned maxField = (1U << exponentBits) - 1;
        const auto field = static_cast<unsigned>(bits >> fractionBits) & maxField;
        const unsigned sign = ((bits >> (fractionBits + exponentBits)) & 1) != 0 ? 0x8000U : 0U;
        const int bias = static_cast<int>(maxField >> 1);
        if (field == maxField) {
            // A signalling NaN arrives quieted, as the x87 unit loads it.
            const std::uint64_t nan = fraction == 0 ? 0 : (fraction << (63 - fractionBits)) | (leadingBit >> 1);
            return fromBits(leadingBit | nan, static_cast<std::uint16_t>(sign | infiniteExponent));
        }
        if (field == 0) {
            if (fraction == 0) return fromBits(0, static_cast<std::uint16_t>(sign));
            const int shift = std::countl_zero(fraction);
            // fraction * 2^(1 - bias - fractionBits), normalized.
            const int exponent = 1 - bias - fractionBits + 63 - shift;
            return fromBits(fraction << shift, static_cast<std::uint16_t>(sign | static_cast<unsigned>(exponent + exponentBias)));
        }
        return fromBits(leadingBit | (fraction << (63 - fractionBits)),
                        static_cast<std::uint16_t>(sign | static_cast<unsigned>(static_cast<int>(field) - bias + exponentBias)));
    }
    static std::partial_ordering compare(PortableExtended a, PortableExtended b);
    std::uint64_t truncatedMagnitude() const;

    std::uint64_t significand_ = 0;
    std::uint16_t signAndExponent_ = 0;
};

std::ostream& operator<<(std::ostream& out, PortableExtended x);

inline bool isNan(PortableExtended x) { return x.isNan(); }
inline bool isInfinite(PortableExtended x) { return x.isInfinite(); }
inline bool isFinite(PortableExtended x) { return x.biasedExponent() != PortableExtended::infiniteExponent; }
inline bool signBit(PortableExtended x) { return x.negative(); }

}  // namespace taxameter

template <>
class std::numeric_limits<taxameter::PortableExtended> {
    using T = taxameter::PortableExtended;

public:
    static constexpr bool is_specialized = true;
    static constexpr bool is_signed = true;
    static constexpr bool is_integer = false;
    static constexpr bool is_exact = false;
    static constexpr bool has_infinity = true;
    static constexpr bool has_quiet_NaN = true;
    static constexpr bool has_signaling_NaN = true;
    static constexpr std::float_denorm_style has_denorm = std::denorm_present;
    static constexpr bool is_iec559 = true;
    static constexpr bool is_bounded = true;
    static constexpr std::float_round_style round_style = std::round_to_nearest;
    static constexpr int digits = 64;
    static constexpr int digits10 = 18;
    static constexpr int max_digits10 = 21;
    static constexpr int radix = 2;
    static constexpr int min_exponent = -16381;
    static constexpr int min_exponent10 = -4931;
    static constexpr int max_exponent = 16384;
    static constexpr int max_exponent10 = 4932;
    static constexpr T min() noexcept { return T::fromBits(T::leadingBit, 1); }
    static constexpr T max() noexcept { return T::fromBits(~std::uint64_t{0}, 0x7FFE); }
    static constexpr T lowest() noexcept { return T::fromBits(~std::uint64_t{0}, 0xFFFE); }
    static constexpr T epsilon() noexcept { return T::fromBits(T::leadingBit, T::exponentBias - 63); }
    static constexpr T round_error() noexcept { return T::fromBits(T::leadingBit, T::exponentBias - 1); }
    static constexpr T infinity() noexcept { return T::fromBits(T::leadingBit, T::infiniteExponent); }
    static constexpr T quiet_NaN() noexcept { return T::fromBits(T::leadingBit | (T::leadingBit >> 1), T::infiniteExponent); }
    static constexpr T signaling_NaN() noexcept { return T::fromBits(T::leadingBit | (T::leadingBit >> 2), T::infiniteExponent); }
    static constexpr T denorm_min() noexcept { return T::fromBits(1, 0); }
};
