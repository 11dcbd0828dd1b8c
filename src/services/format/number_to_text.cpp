// SPDX-License-Identifier: GPL-2.0-or-later
#include <cmath>
#include <cstdlib>
#include <string>

#include "services/errors/run_time_error.h"
#include "services/format/decimal_expansion.h"
#include "services/format/format.h"

namespace taxameter {

// Turns a finite value into decimal text that starts with a blank or a minus sign; a non-finite
// value raises overflow. The digits are cut to the clamped count, stripped of trailing zeros and
// then laid out around the point, plainly where they fit and with an exponent otherwise.
Text numberToText(Extended value, int significantDigits) {
    if (!isFinite(value)) raiseError(errorNumber::overflow);
    const int n = clampedDigits(significantDigits);
    const Expansion18 full = expansion18(value);
    // Zero leaves here because the loop that strips trailing zeros would never end on 0.
    if (full.digits == 0) return " 0";
    int point = full.pointPosition;
    std::uint64_t kept = cutDigits(full.digits, n, point);
    while (kept % 10 == 0) kept /= 10;
    const std::string digits = std::to_string(kept);
    const int k = static_cast<int>(digits.size());

    Text text(1, full.negative ? '-' : ' ');
    // The value is 0.digits times 10^point, so k - point counts the decimals. With n = 7, digits
    // 12 and point -6 need 8 decimals and give " 1.2E-7".
    if (point <= n && k - point <= n) {
        if (point >= k) {
            text += digits;
            text.append(static_cast<std::size_t>(point - k), '0');
        } else if (point > 0) {
            text.append(digits, 0, static_cast<std::size_t>(point));
            text += '.';
            text.append(digits, static_cast<std::size_t>(point));
        } else {
            text += '.';
            text.append(static_cast<std::size_t>(-point), '0');
            text += digits;
        }
        return text;
    }
    text += digits[0];
    if (k > 1) {
        text += '.';
        text.append(digits, 1);
    }
    text += 'E';
    text += point - 1 >= 0 ? '+' : '-';
    text += std::to_string(std::abs(point - 1));
    return text;
}

}  // namespace taxameter
