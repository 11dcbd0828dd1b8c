// SPDX-License-Identifier: GPL-2.0-or-later
// Reading a number never fails: it takes as much of a number as the text
// begins with and yields 0 when there is none.
#include <algorithm>
#include <array>
#include <cstdint>

#include "services/format/format.h"
#include "services/format/powers_of_ten.h"

namespace taxameter {

namespace {

constexpr int maxDigits = 18;
constexpr int maxExponent = 9999;
// Beyond these decimal magnitudes the extended format has no value; the
// reader then gives 2^127 or 0 instead of failing.
constexpr int magnitudeTooLarge = 4933;
constexpr int largestFinitePower = 4932;

constexpr std::array<Extended, 8> exactPowersOfTen{1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};

bool isLeadingBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }

int digitValue(char c) {
    if (isDecimalDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The digits after "&": a 16-bit pattern in base 16, 8 or 2, taken as signed.
Extended basedNumber(std::string_view text) {
    unsigned base = 8;
    if (!text.empty()) {
        switch (text.front()) {
            case 'H': case 'h': base = 16; break;
            case 'O': case 'o': case 'Q': case 'q': base = 8; break;
            case 'B': case 'b': base = 2; break;
            default: base = 0; break;
        }
        if (base != 0) text.remove_prefix(1); else base = 8;
    }
    std::uint32_t value = 0;
    bool anyDigit = false;
    for (const char c : text) {
        const int digit = digitValue(c);
        if (digit < 0 || static_cast<unsigned>(digit) >= base) break;
        value = value * base + static_cast<unsigned>(digit);
        if (value > 0xFFFFU) return 0;
        anyDigit = true;
    }
    if (!anyDigit) return 0;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

// 10^exponent (0..4932) in extended precision by binary decomposition: the
// exact power for the low three bits, then one stored power per set bit,
// smallest first.
Extended extendedPowerOfTen(int exponent) {
    Extended power = exactPowersOfTen[static_cast<std::size_t>(exponent & 7)];
    exponent >>= 3;
    for (std::size_t i = 0; exponent != 0; ++i, exponent >>= 1) {
        if ((exponent & 1) != 0) power *= storedPowersOfTen[i];
    }
    return power;
}

Extended scaleByPowerOfTen(Extended digits, int exponent) {
    if (exponent >= 0) return digits * extendedPowerOfTen(exponent);
    const int divisor = -exponent;
    // Results near the bottom of the range need a divisor above the largest
    // finite power; they are divided in two steps instead.
    if (divisor > largestFinitePower) {
        return digits / extendedPowerOfTen(divisor - storedTenExponents.back()) / storedPowersOfTen.back();
    }
    return digits / extendedPowerOfTen(divisor);
}

}  // namespace

Extended textToNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isLeadingBlank(text[i])) ++i;
    if (i < text.size() && text[i] == '&') return basedNumber(text.substr(i + 1));

    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

    std::uint64_t digits = 0;
    int significant = 0;
    int exponent = 0;  // value = digits * 10^exponent
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (!isDecimalDigit(c)) break;
        if (significant == 0 && c == '0') {
            if (point) --exponent;
        } else if (significant < maxDigits) {
            digits = digits * 10 + static_cast<unsigned>(c - '0');
            ++significant;
            if (point) --exponent;
        } else if (!point) {
            ++exponent;
        }
    }

    if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
        int written = 0;
        for (; i < text.size() && isDecimalDigit(text[i]); ++i) {
            written = std::min(written * 10 + (text[i] - '0'), maxExponent);
        }
        exponent += negativeExponent ? -written : written;
    }

    if (digits == 0) return 0;
    const int magnitude = significant + exponent;
    Extended value = 0;
    if (magnitude >= magnitudeTooLarge) {
        value = extendedFromParts(std::uint64_t{1} << 63, 127 - 63);
    } else if (magnitude <= -magnitudeTooLarge) {
        return 0;
    } else {
        value = scaleByPowerOfTen(static_cast<Extended>(digits), exponent);
    }
    return negative ? -value : value;
}

}  // namespace taxameter
