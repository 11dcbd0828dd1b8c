// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A natural number of up to 17,600 bits, just big enough for the exact
// decimal scaling of any 80-bit extended value: the smallest subnormal,
// 2^-16445, times 10^4969 and the largest value, below 2^16384, both stay
// inside. It offers only what that scaling needs: multiply and divide by a
// 32-bit number and shifts, each division and right shift reporting whether
// anything non-zero was lost (the "sticky" information that exact rounding
// needs).
#include <array>
#include <cstddef>
#include <cstdint>

namespace taxameter {

// The 128-bit integer of GCC and Clang; __extension__ keeps -Wpedantic quiet.
__extension__ typedef unsigned __int128 Uint128;

struct BigNatural {
    static constexpr std::size_t capacity = 550;
    std::array<std::uint32_t, capacity> limbs;  // least significant first
    std::size_t size = 0;                       // limbs in use; no leading zero limb
};

BigNatural bigNaturalFrom(Uint128 value);

void multiplySmall(BigNatural& n, std::uint32_t factor);

// n := n / divisor; returns true when the remainder was not zero.
bool divideSmall(BigNatural& n, std::uint32_t divisor);

void shiftLeft(BigNatural& n, unsigned bits);

// n := n >> bits; returns true when a one bit was shifted out.
bool shiftRight(BigNatural& n, unsigned bits);

// n * 10^exponent and n / 10^exponent (the latter returning the sticky flag).
void multiplyByPowerOfTen(BigNatural& n, unsigned exponent);
bool divideByPowerOfTen(BigNatural& n, unsigned exponent);

bool fitsIn128(const BigNatural& n);
Uint128 toU128(const BigNatural& n);  // requires fitsIn128

}  // namespace taxameter
