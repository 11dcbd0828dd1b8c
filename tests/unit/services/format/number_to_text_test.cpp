// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <limits>

#include "services/format/format.h"
#include "support/raised_error.h"

namespace taxameter {
namespace {

using testing::raisedErrorOf;

// Checks the text numberToText writes for a given number of significant digits: a space or minus
// first, no zero before the point, no trailing zeros, and an exponent when the fixed form would
// not fit the digits.
struct TextCase {
    Extended value;
    int digits;
    const char* text;
};

// With 7 digits, .0001234 fits in seven decimals and stays fixed, while 0.00001234 needs eight and
// takes an exponent. Rounding comes before that choice, so 9.9999996 reads 10.
TEST(NumberToText, FixedAndExponentForms) {
    const TextCase cases[] = {
        {0.0L, 7, " 0"},
        {-0.0L, 7, " 0"},
        {0.5L, 7, " .5"},
        {-0.25L, 7, "-.25"},
        {1.5L, 7, " 1.5"},
        {100.0L, 7, " 100"},
        {1234567.0L, 7, " 1234567"},
        {10000000.0L, 7, " 1E+7"},
        {12345678.0L, 7, " 1.234568E+7"},
        {123456789.0L, 7, " 1.234568E+8"},
        {0.0001234L, 7, " .0001234"},
        {0.00001234L, 7, " 1.234E-5"},
        {Extended(695) / 3600, 7, " .1930556"},
        {Extended(208.5) / 3600, 7, " 5.791667E-2"},
        {123456789.0L, 15, " 123456789"},
        {-12345678.0L, 7, "-1.234568E+7"},
        {9.9999996L, 7, " 10"},
        {1e15L, 15, " 1E+15"},
        {999999999999999.0L, 15, " 999999999999999"},
        {1e-15L, 15, " .000000000000001"},
        {1e-16L, 15, " 1E-16"},
        {1.5e-300L, 15, " 1.5E-300"},
        {1e4000L, 7, " 1E+4000"},
        {std::numeric_limits<Extended>::max(), 7, " 1.189731E+4932"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(numberToText(c.value, c.digits), c.text) << static_cast<double>(c.value) << " with " << c.digits;
    }
}

TEST(NumberToText, ReadBackValueKeepsItsDigits) {
    // The value needs eight decimals, too many for 7 digits but not for 15, so the exponent
    // disappears.
    EXPECT_EQ(numberToText(textToNumber(" 5.791667E-2"), 15), " .05791667");
}

// The 18-digit expansion decides the last digit: a quotient carried in
// extended precision is 10.000625 to 18 digits and rounds up; the same
// quotient in double precision would show 10.00062.
TEST(NumberToText, ExtendedQuotientDecidesLastDigit) {
    const float rate = 7200.45F;
    // Rounded to float the product is 36002.25, and a 3600th of it is 10.000625, half-way at the
    // seventh digit.
    const float product = rate * 5.0F;
    EXPECT_EQ(numberToText(static_cast<Extended>(product) / 3600, 7), " 10.00063");
    EXPECT_EQ(numberToText(static_cast<double>(product) / 3600.0, 7), " 10.00062");
}

TEST(NumberToText, InfinityAndNotANumberRaiseOverflow) {
    // Neither value has digits to write, so both raise the same error number as decimalForm.
    EXPECT_EQ(raisedErrorOf([] { numberToText(std::numeric_limits<Extended>::infinity(), 7); }), 6);
    EXPECT_EQ(raisedErrorOf([] { numberToText(std::numeric_limits<Extended>::quiet_NaN(), 15); }), 6);
}

}  // namespace
}  // namespace taxameter
