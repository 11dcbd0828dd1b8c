// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <limits>

#include "services/format/big_natural.h"
#include "services/format/format.h"
#include "support/raised_error.h"

namespace taxameter {
namespace {

using testing::raisedErrorOf;

// Pins decimalForm and the big-number helpers to exact expected results. A form stands for
// 0.digits times 10 to pointPosition, so 12.345 has point 2 and 0.5 has point 0. Growth beyond the
// helpers' capacity must end the process, and values without a finite expansion must raise an
// error instead of returning a form.
struct FormCase {
    Extended value;
    int wanted;
    bool negative;
    const char* digits;
    int pointPosition;
};

// The expansion's big numbers are sized for every value; one that would
// grow past its limbs stops the program in every build instead of writing
// beyond them.
TEST(BigNaturalDeathTest, GrowingPastTheCapacityAbortsWithAMessage) {
    constexpr const char* message = "internal error: a big natural number outgrew its capacity";
    BigNatural shifted = bigNaturalFrom(1);
    // Shifting 1 by 32 bits for each limb of the capacity puts its bit one limb past the last.
    EXPECT_DEATH(shiftLeft(shifted, 32 * BigNatural::capacity), message);

    BigNatural full = bigNaturalFrom(0xFFFF'FFFFU);
    // After this shift the number fills all limbs but one; the first multiplication carries into
    // the last limb, and the second would need another.
    shiftLeft(full, 32 * (BigNatural::capacity - 2));
    multiplySmall(full, 0xFFFF'FFFFU);
    // An assertion that stops the test, because the death below proves the limit only when the
    // number starts exactly full.
    ASSERT_EQ(full.size, BigNatural::capacity);
    EXPECT_DEATH(multiplySmall(full, 0xFFFF'FFFFU), message);
}

// Two roundings follow one another. The double 12.345 becomes 123450000000000006 at 18 digits, and
// the cut to 4 sees 1234 with a rest just over half, giving 1235. Literals without L keep the
// error of a double, which shows in the last of the 18 digits.
TEST(DecimalForm, ExactExpansionTiesToEvenThenCutHalfUp) {
    const FormCase cases[] = {
        {0.0L, 7, false, "0000000", 1},
        {-0.0L, 7, false, "0000000", 1},
        {0.5L, 7, false, "5000000", 0},
        {0.05, 18, false, "500000000000000028", -1},  // 0.0500000000000000027755...
        {-1.5L, 3, true, "150", 1},
        {1234567.0L, 7, false, "1234567", 7},
        // 2.67499999999999982236... and 12.3450000000000006394...
        {2.675, 18, false, "267499999999999982", 1},
        {2.675, 3, false, "267", 1},
        {12.345, 18, false, "123450000000000006", 2},
        {12.345, 4, false, "1235", 2},
        // Exactly half-way at the 18th digit: to the even neighbour.
        {1000000000000000005.0L, 18, false, "100000000000000000", 19},
        {1000000000000000015.0L, 18, false, "100000000000000002", 19},
        {1000000000000000025.0L, 18, false, "100000000000000002", 19},
        // The cut rounds half up, and a carry out of the first digit moves
        // the point.
        {0.125L, 2, false, "13", 0},
        {9.9999996L, 7, false, "1000000", 2},
        {999999999999999999.5L, 18, false, "100000000000000000", 19},
        {1e-5L, 1, false, "1", -4},
    };
    for (const FormCase& c : cases) {
        const DecimalForm form = decimalForm(c.value, c.wanted);
        EXPECT_EQ(form.negative, c.negative) << static_cast<double>(c.value);
        EXPECT_EQ(form.digits, c.digits) << static_cast<double>(c.value) << " to " << c.wanted;
        EXPECT_EQ(form.pointPosition, c.pointPosition) << static_cast<double>(c.value) << " to " << c.wanted;
    }
}

TEST(DecimalForm, WholeRangeOfTheExtendedFormat) {
    // The largest value is about 1.19E+4932, which is 0.119 times 10^4933, hence a point one above
    // the usual exponent.
    EXPECT_EQ(decimalForm(std::numeric_limits<Extended>::max(), 18).pointPosition, 4933);
    EXPECT_EQ(decimalForm(std::numeric_limits<Extended>::max(), 18).digits, "118973149535723177");
    EXPECT_EQ(decimalForm(std::numeric_limits<Extended>::denorm_min(), 18).pointPosition, -4950);
    EXPECT_EQ(decimalForm(std::numeric_limits<Extended>::denorm_min(), 18).digits, "364519953188247460");
}

TEST(DecimalForm, NoFormForInfinityOrNotANumber) {
    EXPECT_EQ(raisedErrorOf([] { decimalForm(std::numeric_limits<Extended>::infinity(), 7); }), 6);
    EXPECT_EQ(raisedErrorOf([] { decimalForm(-std::numeric_limits<Extended>::infinity(), 7); }), 6);
    EXPECT_EQ(raisedErrorOf([] { decimalForm(std::numeric_limits<Extended>::quiet_NaN(), 7); }), 6);
}

}  // namespace
}  // namespace taxameter
