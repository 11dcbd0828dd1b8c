// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The exact decimal expansion behind every number text, as integers: the
// shared core of decimalForm, numberToText and the template fields.
#include <cstdint>

#include "services/extended/extended.h"

namespace taxameter {

inline constexpr int expansionDigits = 18;

// |value| = 0.d1d2...d18 x 10^pointPosition, the 18 digits held as one
// integer in [10^17, 10^18), or 0 for the value 0 (pointPosition 1, not
// negative, also for -0). The 18 digits are the exact binary value rounded
// to nearest with ties to the even neighbour.
struct Expansion18 {
    bool negative = false;
    std::uint64_t digits = 0;
    int pointPosition = 1;
};

// value must be finite.
Expansion18 expansion18(Extended value);

// The first `wanted` (1..18) of the 18 digits, rounded half up on the 18
// digits: if the first digit cut off is 5 or more the last kept digit goes up,
// carrying to the left; a carry out of the first digit gives 10...0 and adds
// 1 to pointPosition. 999999996xxxxxxxxx cut to 7 -> 1000000, E + 1.
std::uint64_t cutDigits(std::uint64_t digits18, int wanted, int& pointPosition);

std::uint64_t powerOfTen(int exponent);  // 10^0 .. 10^19

// A wanted count of digits brought into 1..18.
inline int clampedDigits(int wanted) {
    return wanted < 1 ? 1 : (wanted > expansionDigits ? expansionDigits : wanted);
}

}  // namespace taxameter
