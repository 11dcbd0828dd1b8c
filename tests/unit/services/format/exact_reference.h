// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// An independent exact model of the decimal expansion and of a plain
// "#"-field, on Boost rationals of unbounded size, read straight from the
// bits of the 80-bit value. The service's own code shares nothing with it.
#include <string>

#include <boost/multiprecision/cpp_int.hpp>

#include "services/extended/extended.h"

namespace taxameter::testing {

using boost::multiprecision::cpp_int;

struct ReferenceExpansion {
    bool negative = false;
    cpp_int digits;  // 18 digits, or 0
    int pointPosition = 1;
    bool tie = false;  // the exact value lay half-way between two 18-digit neighbours
};

ReferenceExpansion referenceExpansion(Extended value);

// The first n digits, rounded half up on the 18, with the carry.
std::string referenceDigits(const ReferenceExpansion& x, int n, int& pointPosition);

// A field of p "#" before the point and d after it (d > 0), for values
// below 10^(19 - d).
std::string referenceField(Extended value, int p, int d);

// |value| = significand * 2^exponent exactly; value finite.
void exactParts(Extended value, bool& negative, cpp_int& significand, int& exponent);

}  // namespace taxameter::testing
