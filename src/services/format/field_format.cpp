// SPDX-License-Identifier: GPL-2.0-or-later
// Writing a value into a numeric template field. All digits come from the
// 18-digit expansion, rounded half up at the field's last decimal, so a
// figure shows the same digits on the screen and on paper.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "services/errors/run_time_error.h"
#include "services/format/decimal_expansion.h"
#include "services/format/template_field.h"

namespace taxameter {

namespace {

// Magnitudes below 10^-18 (point position -18 and less) show as zeros.
constexpr int smallestShownPoint = -17;
// Beyond 10^(19 - decimals) a field switches to the exponent form.
constexpr int largestFixedPoint = 19;
constexpr int minExponentDigits = 2;

// The value rounded half up to `count` leading digits of its expansion, as
// text, with pointPosition adjusted for a carry. count 0 keeps no digit and
// yields "1" one place higher when the first digit is 5 or more.
std::string leadingDigits(const Expansion18& x, int count, int& pointPosition) {
    pointPosition = x.pointPosition;
    if (x.digits == 0 || count < 0) return {};
    if (count == 0) {
        if (x.digits < 5 * powerOfTen(expansionDigits - 1)) return {};
        ++pointPosition;
        return "1";
    }
    std::string digits = std::to_string(cutDigits(x.digits, std::min(count, expansionDigits), pointPosition));
    if (std::cmp_less(digits.size(), count)) digits.append(static_cast<std::size_t>(count) - digits.size(), '0');
    return digits;
}

std::string withThousands(const std::string& digits) {
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

struct SignTexts {
    std::string before;
    std::string after;
};

SignTexts signTexts(const NumericField& field, bool negative) {
    SignTexts signs;
    if (field.leadingSign) {
        signs.before += negative ? '-' : '+';
    } else if (field.trailingSign == '+') {
        signs.after += negative ? '-' : '+';
    } else if (field.trailingSign == '-') {
        signs.after += negative ? '-' : ' ';
    } else if (negative) {
        signs.before += '-';
    }
    if (field.dollar) signs.before += '$';
    return signs;
}

// Integer digits and decimals of the mantissa, "E", sign and exponent.
std::string exponentBody(const NumericField& field, const Expansion18& x, int integerDigits, bool& overflowed) {
    int point = 0;
    const std::string digits = leadingDigits(x, integerDigits + field.decimals, point);
    const std::string mantissa = digits.empty() ? std::string(static_cast<std::size_t>(integerDigits + field.decimals), '0') : digits;
    const int exponent = digits.empty() ? 0 : point - integerDigits;
    std::string body = mantissa.substr(0, static_cast<std::size_t>(integerDigits));
    if (field.point) {
        body += '.';
        body.append(mantissa, static_cast<std::size_t>(integerDigits));
    }
    std::string exponentText = std::to_string(std::abs(exponent));
    const int wantedDigits = field.exponentDigits > 0 ? field.exponentDigits : minExponentDigits;
    if (std::cmp_less(exponentText.size(), wantedDigits)) {
        exponentText.insert(0, static_cast<std::size_t>(wantedDigits) - exponentText.size(), '0');
    }
    if (field.exponentDigits > 0 && std::cmp_greater(exponentText.size(), field.exponentDigits)) overflowed = true;
    body += 'E';
    body += exponent < 0 ? '-' : '+';
    body += exponentText;
    return body;
}

// Integer digits (grouped when asked), "0" for none, point and decimals.
std::string fixedBody(const NumericField& field, const Expansion18& x, int freePositions) {
    int point = 0;
    std::string digits = leadingDigits(x, x.pointPosition + field.decimals, point);
    // A carry out of the first digit adds one digit in front.
    if (!digits.empty()) digits.resize(static_cast<std::size_t>(point + field.decimals), '0');
    std::string integerPart;
    std::string decimals;
    if (digits.empty()) {
        decimals.assign(static_cast<std::size_t>(field.decimals), '0');
    } else if (point > 0) {
        integerPart = digits.substr(0, static_cast<std::size_t>(point));
        decimals = digits.substr(static_cast<std::size_t>(point));
    } else {
        decimals.assign(static_cast<std::size_t>(-point), '0');
        decimals += digits;
    }
    if (field.thousands) integerPart = withThousands(integerPart);
    if (integerPart.empty() && freePositions > 0) integerPart += '0';
    if (field.point) {
        integerPart += '.';
        integerPart += decimals;
    }
    return integerPart;
}

}  // namespace

Text formatField(const NumericField& field, Extended value) {
    if (!isFinite(value)) raiseError(errorNumber::overflow);
    Expansion18 x = expansion18(value);
    if (x.pointPosition < smallestShownPoint) {
        x.digits = 0;
        x.pointPosition = 1;
    }
    const SignTexts signs = signTexts(field, x.negative);
    const bool plainSign = !field.leadingSign && field.trailingSign == 0;
    const bool exponentForm = field.exponentDigits > 0;
    // The positions left for digits; a plain field gives one to "-", and an
    // exponent field keeps it for the sign whatever the value.
    int freePositions = field.positions - (field.leadingSign ? 1 : 0) - (field.dollar ? 1 : 0);
    if (plainSign && (x.negative || exponentForm)) --freePositions;

    bool overflowed = false;
    std::string body;
    if (exponentForm || (x.digits != 0 && x.pointPosition > largestFixedPoint - field.decimals)) {
        overflowed = !exponentForm;
        int integerDigits = std::max(freePositions, 0);
        if (integerDigits + field.decimals == 0) integerDigits = 1;
        body = exponentBody(field, x, integerDigits, overflowed);
    } else {
        body = fixedBody(field, x, freePositions);
    }
    body.insert(0, signs.before);
    body += signs.after;

    const std::size_t width = static_cast<std::size_t>(field.positions) + (field.point ? 1U + static_cast<std::size_t>(field.decimals) : 0U) +
                              static_cast<std::size_t>(exponentForm ? field.exponentDigits + 2 : 0) + (field.trailingSign != 0 ? 1U : 0U);
    if (overflowed || body.size() > width) {
        body.insert(body.begin(), '%');
    } else {
        body.insert(0, width - body.size(), field.asteriskFill ? '*' : ' ');
    }
    return body;
}

}  // namespace taxameter
