// SPDX-License-Identifier: GPL-2.0-or-later
// The meter's money as the format service sees it: the cost per second made
// from a single-precision hourly rate, and the running total kept as text,
// read back, added to and written again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/format/format.h"

namespace taxameter {
namespace {

// Follows the money through its texts: a rate becomes a cost per second of 7 digits, and each
// second that text and the total are read, added and written back with 15. The rounding of the
// short text therefore carries into every total and end figure, and the expected values include
// it.
Text perSecondText(float ratePerPerson, float persons) {
    // Storing the product as a float rounds it to single precision before the division widens it;
    // computing it wider could change the last digit of the text.
    const float hourlyRateAll = persons * ratePerPerson;
    return numberToText(static_cast<Extended>(hourlyRateAll) / 3600, 7);
}

Text addSecond(const Text& perSecond, const Text& total) {
    // Fifteen digits leave room for every digit of the cost while the total grows, and drop the
    // binary residue of the sum.
    return numberToText(textToNumber(perSecond) + textToNumber(total), 15);
}

TEST(MoneyArithmetic, CostPerSecondTexts) {
    struct Case {
        float rate;
        float persons;
        const char* text;
    };
    const Case cases[] = {
        {69.50F, 1, " 1.930556E-2"},
        {69.50F, 2, " 3.861111E-2"},
        {69.50F, 3, " 5.791667E-2"},
        {36, 1, " .01"},
        {1, 1, " 2.777778E-4"},
        {120, 5, " .1666667"},
        {7200.45F, 5, " 10.00063"},
        {0, 1, " 0"},
        {69.50F, -1, "-1.930556E-2"},
    };
    for (const Case& c : cases) EXPECT_EQ(perSecondText(c.rate, c.persons), c.text) << c.rate << " x " << c.persons;
}

// Three seconds at 69.50 give 3 x .01930556 = .05791668, not the .05791667 of a direct division.
TEST(MoneyArithmetic, TotalGrowsByExactlyOneCostPerSecond) {
    struct Case {
        float rate;
        std::vector<std::string> totals;
    };
    const Case cases[] = {
        {69.50F, {" .01930556", " .03861112", " .05791668"}},
        {1, {" .0002777778", " .0005555556", " .0008333334"}},
    };
    for (const Case& c : cases) {
        const Text perSecond = perSecondText(c.rate, 1);
        Text total;
        for (const std::string& expected : c.totals) {
            total = addSecond(perSecond, total);
            EXPECT_EQ(total, expected) << c.rate;
        }
    }
}

// 0.01 has no exact binary form, so this shows that a hundred round trips through text leave no
// trailing digits.
TEST(MoneyArithmetic, HundredCentsMakeOneWithoutPoint) {
    const Text perSecond = perSecondText(36, 1);
    Text total;
    for (int i = 1; i <= 100; ++i) {
        total = addSecond(perSecond, total);
        if (i == 50) {
            EXPECT_EQ(total, " .5");
        }
    }
    EXPECT_EQ(total, " 1");
}

TEST(MoneyArithmetic, MorePersonsChangeOnlyTheFollowingAdditions) {
    Text total;
    for (int i = 0; i < 10; ++i) total = addSecond(perSecondText(69.50F, 1), total);
    EXPECT_EQ(total, " .1930556");
    // The cost for two is rounded afresh to .03861111, not doubled from .01930556, so the next
    // total is .1930556 + .03861111 = .23166671.
    const Text perSecond = perSecondText(69.50F, 2);
    for (const char* expected : {" .23166671", " .27027782", " .30888893"}) {
        total = addSecond(perSecond, total);
        EXPECT_EQ(total, expected);
    }
}

TEST(MoneyArithmetic, EndFiguresRebuiltFromTheStoredCostPerSecond) {
    struct Case {
        float rate;
        float persons;
        const char* perHour;
        const char* perMinute;
    };
    const Case cases[] = {
        {69.50F, 1, " 69.500016", " 1.1583336"},
        {120, 5, " 600.00012", " 10.000002"},
    };
    for (const Case& c : cases) {
        const Text perSecond = perSecondText(c.rate, c.persons);
        // Rebuilt from the rounded text, the hourly figure is 3600 x .01930556 = 69.500016 instead
        // of 69.5, and the figure per minute is derived from it after narrowing to double.
        const auto costPerHour = static_cast<double>(3600 * textToNumber(perSecond));
        const auto costPerMinute = static_cast<double>(static_cast<Extended>(costPerHour) / 60);
        EXPECT_EQ(numberToText(costPerHour, 15), c.perHour);
        EXPECT_EQ(numberToText(costPerMinute, 15), c.perMinute);
    }
}

}  // namespace
}  // namespace taxameter
