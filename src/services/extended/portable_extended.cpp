// SPDX-License-Identifier: GPL-2.0-or-later
// The arithmetic of PortableExtended. Each operation first forms the exact
// result, or the exact result cut to at least two bits more than it keeps
// plus a "sticky" bit for anything non-zero below, and then rounds once, in
// `rounded`, to 64 bits with ties to even.
#include "services/extended/portable_extended.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <ostream>
#include <utility>

namespace taxameter {

namespace {

// The 128-bit integer of GCC and Clang; __extension__ keeps -Wpedantic quiet.
__extension__ typedef unsigned __int128 Wide;

using P = PortableExtended;
constexpr std::uint64_t quietBit = P::leadingBit >> 1;

std::uint16_t signOf(bool negative) { return negative ? 0x8000U : 0U; }
P zero(bool negative) { return P::fromBits(0, signOf(negative)); }
P infinity(bool negative) { return P::fromBits(P::leadingBit, signOf(negative) | P::infiniteExponent); }
// The x87 unit's answer to an invalid operation (0/0, inf - inf, 0 x inf).
P indefinite() { return P::fromBits(P::leadingBit | quietBit, 0x8000U | P::infiniteExponent); }
P withSign(P x, bool negative) {
    return P::fromBits(x.significandBits(), static_cast<std::uint16_t>((x.signAndExponentBits() & 0x7FFFU) | signOf(negative)));
}

// A NaN operand gives the result, quieted; of two, the quiet one, or the one
// with the larger significand, or the positive one.
P nanResult(P a, P b) {
    const auto quieted = [](P x) { return P::fromBits(x.significandBits() | quietBit, x.signAndExponentBits()); };
    if (a.isNan() && b.isNan()) {
        const bool aQuiet = (a.significandBits() & quietBit) != 0;
        const bool bQuiet = (b.significandBits() & quietBit) != 0;
        if (aQuiet != bQuiet) return quieted(aQuiet ? a : b);
        if (a.significandBits() != b.significandBits()) return quieted(a.significandBits() > b.significandBits() ? a : b);
        return quieted(a.negative() ? b : a);
    }
    return quieted(a.isNan() ? a : b);
}

// A finite non-zero value as significand * 2^exponent, the significand's top
// bit set.
struct Unpacked {
    bool negative = false;
    int exponent = 0;
    std::uint64_t significand = 0;
};

Unpacked unpack(P x) {
    const int biased = x.biasedExponent();
    const std::uint64_t bits = x.significandBits();
    const int shift = std::countl_zero(bits);
    return {x.negative(), (biased == 0 ? 1 : biased) - P::exponentBias - 63 - shift, bits << shift};
}

int leadingZeros(Wide x) {
    const auto high = static_cast<std::uint64_t>(x >> 64);
    return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(x));
}

// x >> bits, setting sticky when a one bit is shifted out.
Wide shiftRightSticky(Wide x, unsigned bits, bool& sticky) {
    if (bits == 0) return x;
    if (bits >= 128) {
        sticky = sticky || x != 0;
        return 0;
    }
    sticky = sticky || (x & ((Wide{1} << bits) - 1)) != 0;
    return x >> bits;
}

// significand * 2^exponent (significand not 0), plus something below its
// last bit when sticky, rounded to nearest even: to a normal value, to a
// subnormal one below 2^-16382, to infinity at 2^16384 and above.
P rounded(bool negative, int exponent, Wide significand, bool sticky) {
    const int shift = leadingZeros(significand);
    significand <<= shift;
    exponent -= shift;
    int biased = exponent + 127 + P::exponentBias;  // of the top bit
    if (biased < 1) {
        significand = shiftRightSticky(significand, static_cast<unsigned>(1 - biased), sticky);
        biased = 0;
    }
    auto kept = static_cast<std::uint64_t>(significand >> 64);
    const auto rest = static_cast<std::uint64_t>(significand);
    const bool roundBit = (rest >> 63) != 0;
    sticky = sticky || (rest << 1) != 0;
    if (roundBit && (sticky || (kept & 1) != 0)) {
        ++kept;
        if (kept == 0) {
            kept = P::leadingBit;
            ++biased;
        } else if (biased == 0 && kept == P::leadingBit) {
            biased = 1;  // a subnormal rounded up to the smallest normal value
        }
    }
    if (biased >= P::infiniteExponent) return infinity(negative);
    return P::fromBits(kept, static_cast<std::uint16_t>(signOf(negative) | static_cast<unsigned>(biased)));
}

P add(P a, P b, bool subtract) {
    if (a.isNan() || b.isNan()) return nanResult(a, b);
    const bool bNegative = b.negative() != subtract;
    if (a.isInfinite() || b.isInfinite()) {
        if (a.isInfinite() && b.isInfinite() && a.negative() != bNegative) return indefinite();
        return a.isInfinite() ? a : withSign(b, bNegative);
    }
    if (b.isZero()) return a.isZero() ? zero(a.negative() && bNegative) : a;
    if (a.isZero()) return withSign(b, bNegative);
    Unpacked x = unpack(a);
    Unpacked y = unpack(b);
    y.negative = bNegative;
    if (x.exponent < y.exponent || (x.exponent == y.exponent && x.significand < y.significand)) std::swap(x, y);
    // The larger magnitude at bits 126..63 leaves a bit for the carry and 63
    // below it; the smaller one is aligned to it, and only when it lies wholly
    // below those (a distance over 63) can bits fall off into sticky. Then the
    // difference keeps at least 125 bits, so taking one unit off for what fell
    // off gives the right side of every rounding boundary.
    const Wide larger = Wide{x.significand} << 63;
    bool sticky = false;
    const Wide smaller = shiftRightSticky(Wide{y.significand} << 63, static_cast<unsigned>(x.exponent - y.exponent), sticky);
    Wide result = 0;
    if (x.negative == y.negative) {
        result = larger + smaller;
    } else {
        result = larger - smaller;
        if (sticky) --result;
        if (result == 0) return zero(false);
    }
    return rounded(x.negative, x.exponent - 63, result, sticky);
}

}  // namespace

P operator+(P a, P b) { return add(a, b, false); }
P operator-(P a, P b) { return add(a, b, true); }

P operator*(P a, P b) {
    if (a.isNan() || b.isNan()) return nanResult(a, b);
    const bool negative = a.negative() != b.negative();
    if (a.isInfinite() || b.isInfinite()) return a.isZero() || b.isZero() ? indefinite() : infinity(negative);
    if (a.isZero() || b.isZero()) return zero(negative);
    const Unpacked x = unpack(a);
    const Unpacked y = unpack(b);
    return rounded(negative, x.exponent + y.exponent, Wide{x.significand} * y.significand, false);
}

P operator/(P a, P b) {
    if (a.isNan() || b.isNan()) return nanResult(a, b);
    const bool negative = a.negative() != b.negative();
    if (a.isInfinite()) return b.isInfinite() ? indefinite() : infinity(negative);
    if (b.isInfinite()) return zero(negative);
    if (b.isZero()) return a.isZero() ? indefinite() : infinity(negative);
    if (a.isZero()) return zero(negative);
    const Unpacked x = unpack(a);
    const Unpacked y = unpack(b);
    // Two steps of long division give 64 + 64 quotient bits; the first 65 or
    // 66 and two more are kept, the rest and the remainder go into sticky.
    const Wide dividend = Wide{x.significand} << 64;
    const Wide high = dividend / y.significand;
    const Wide remainder = (dividend % y.significand) << 64;
    const auto low = static_cast<std::uint64_t>(remainder / y.significand);
    const bool sticky = (low & ((std::uint64_t{1} << 62) - 1)) != 0 || remainder % y.significand != 0;
    return rounded(negative, x.exponent - y.exponent - 66, (high << 2) | (low >> 62), sticky);
}

std::partial_ordering P::compare(P a, P b) {
    if (a.isNan() || b.isNan()) return std::partial_ordering::unordered;
    if (a.isZero() && b.isZero()) return std::partial_ordering::equivalent;
    if (a.negative() != b.negative()) return a.negative() ? std::partial_ordering::less : std::partial_ordering::greater;
    // For finite values and infinity the encoding orders the magnitudes.
    const Wide aKey = (Wide{static_cast<unsigned>(a.biasedExponent())} << 64) | a.significandBits();
    const Wide bKey = (Wide{static_cast<unsigned>(b.biasedExponent())} << 64) | b.significandBits();
    if (aKey == bKey) return std::partial_ordering::equivalent;
    return (aKey < bKey) != a.negative() ? std::partial_ordering::less : std::partial_ordering::greater;
}

std::uint64_t P::truncatedMagnitude() const {
    if (isZero() || biasedExponent() == 0) return 0;
    const Unpacked x = unpack(*this);
    if (x.exponent > 0) return leadingBit;  // out of every integer's range
    if (x.exponent <= -64) return 0;
    return x.significand >> -x.exponent;
}

namespace {

// x rounded to nearest even into an IEEE binary format of fractionBits and
// exponentBits (float, double), as its bits: to subnormals below the
// format's normal range, to infinity above it. A NaN keeps the top of its
// payload and comes out quiet.
std::uint64_t toIeee(P x, int fractionBits, int exponentBits) {
    const std::uint64_t maxField = (std::uint64_t{1} << exponentBits) - 1;
    const std::uint64_t sign = x.negative() ? std::uint64_t{1} << (fractionBits + exponentBits) : 0;
    const std::uint64_t infinite = sign | (maxField << fractionBits);
    if (x.isNan()) return infinite | ((x.significandBits() << 1) >> (64 - fractionBits)) | (std::uint64_t{1} << (fractionBits - 1));
    if (x.isInfinite()) return infinite;
    if (x.isZero()) return sign;
    const Unpacked u = unpack(x);
    const int top = u.exponent + 63;  // the exponent of the leading bit
    const int bias = static_cast<int>(maxField >> 1);
    const int smallestNormal = 1 - bias;
    if (top > bias) return infinite;
    int shift = 63 - fractionBits;
    if (top < smallestNormal) shift += smallestNormal - top;
    bool sticky = false;
    const Wide cut = shiftRightSticky(Wide{u.significand} << 64, static_cast<unsigned>(shift), sticky);
    std::uint64_t kept = static_cast<std::uint64_t>(cut >> 64);
    const auto rest = static_cast<std::uint64_t>(cut);
    sticky = sticky || (rest << 1) != 0;
    if ((rest >> 63) != 0 && (sticky || (kept & 1) != 0)) ++kept;
    // kept holds the leading bit of a normal value, so the field is one less;
    // a carry out of the fraction goes on into the exponent field.
    std::uint64_t bits = kept;
    if (top >= smallestNormal) bits += static_cast<std::uint64_t>(top + bias - 1) << fractionBits;
    if ((bits >> fractionBits) >= maxField) return infinite;
    return sign | bits;
}

}  // namespace

P::operator float() const { return std::bit_cast<float>(static_cast<std::uint32_t>(toIeee(*this, 23, 8))); }
P::operator double() const { return std::bit_cast<double>(toIeee(*this, 52, 11)); }

#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
// The host's long double is this very format.
P::PortableExtended(long double value) {
    std::memcpy(&significand_, &value, sizeof significand_);
    std::memcpy(&signAndExponent_, reinterpret_cast<const unsigned char*>(&value) + sizeof significand_, sizeof signAndExponent_);
}

P::operator long double() const {
    long double value = 0;
    std::memcpy(&value, &significand_, sizeof significand_);
    std::memcpy(reinterpret_cast<unsigned char*>(&value) + sizeof significand_, &signAndExponent_, sizeof signAndExponent_);
    return value;
}
#else
P::PortableExtended(long double value) {
    const bool negative = std::signbit(value);
    if (std::isnan(value)) {
        *this = withSign(std::numeric_limits<P>::quiet_NaN(), negative);
    } else if (std::isinf(value)) {
        *this = infinity(negative);
    } else if (value == 0) {
        *this = zero(negative);
    } else {
        // The top 128 bits of the significand in two halves, and whether
        // anything is left below them.
        int exponent = 0;
        const long double scaled = std::ldexp(std::frexp(std::fabs(value), &exponent), 64);
        const auto high = static_cast<std::uint64_t>(scaled);
        const long double below = std::ldexp(scaled - static_cast<long double>(high), 64);
        const auto low = static_cast<std::uint64_t>(below);
        *this = rounded(negative, exponent - 128, (Wide{high} << 64) | low, below != static_cast<long double>(low));
    }
}

// Exact where long double holds 64 bits and this exponent range.
P::operator long double() const {
    if (isNan()) return std::copysign(std::numeric_limits<long double>::quiet_NaN(), negative() ? -1.0L : 1.0L);
    if (isInfinite()) return negative() ? -std::numeric_limits<long double>::infinity() : std::numeric_limits<long double>::infinity();
    if (isZero()) return negative() ? -0.0L : 0.0L;
    const Unpacked u = unpack(*this);
    const long double magnitude = std::ldexp(static_cast<long double>(u.significand), u.exponent);
    return u.negative ? -magnitude : magnitude;
}
#endif

std::ostream& operator<<(std::ostream& out, P x) {
    // The exact bits, and the value to double precision for the reader.
    const auto flags = out.flags();
    out << std::hex << "{0x" << x.significandBits() << ", 0x" << x.signAndExponentBits() << std::dec << "} ~ "
        << static_cast<double>(x);
    out.flags(flags);
    return out;
}

}  // namespace taxameter
