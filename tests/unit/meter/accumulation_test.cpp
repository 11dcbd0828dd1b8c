// SPDX-License-Identifier: GPL-2.0-or-later
// The cost arithmetic: per-second texts, the running total, the end figures.
#include <gtest/gtest.h>

#include "meter/flow.h"
#include "services/format/format.h"
#include "support/whole_run.h"

namespace taxameter::testing {
namespace {

// Checks that the cost is added up from a rounded decimal text. The fixture fills in the meter's
// state directly, so the arithmetic runs without a dialog. Its steps hand on through that state:
// the rate becomes the per-second text, each new seconds digit adds this text to the total, and
// the end figures are derived from it again. The later tests take the same sums through whole
// meetings, where the clock decides how often a cost is added.
struct Arithmetic : ::testing::Test, WholeRun {
    void setRate(float rate, float persons) {
        meter.state.ratePerPerson = rate;
        meter.state.persons = persons;
        meter.state.hourlyRateAll = rate * persons;
        perSecondFromRate(meter);
    }
    // One addition, as a pass that sees a new seconds digit makes it.
    void add() {
        // No clock digit is an "x", so accumulateSecond() takes every call for a new second.
        meter.state.lastSecondDigit = "x";
        accumulateSecond(meter);
    }
};

TEST_F(Arithmetic, TheCostPerSecondIsASevenDigitTextOfTheExtendedQuotient) {
    // 120 x 5 / 3600 = 0.16666... is rounded to .1666667. A blank stands where a negative number
    // has its minus.
    const std::tuple<float, float, const char*> cases[] = {
        {69.5F, 1, " 1.930556E-2"}, {69.5F, 3, " 5.791667E-2"}, {36, 1, " .01"},
        {1, 1, " 2.777778E-4"},     {120, 5, " .1666667"},       {7200.45F, 5, " 10.00063"},
        {69.5F, 0, " 0"},           {36, -1, "-.01"},
    };
    for (const auto& [rate, persons, text] : cases) {
        setRate(rate, persons);
        EXPECT_EQ(meter.state.perSecondText, text) << rate << " x " << persons;
    }
}

TEST_F(Arithmetic, EachAdditionIsExactInDecimal) {
    setRate(69.5F, 1);
    // The rounded text is what adds up: 3 x .01930556 = .05791668, while 3 x 69.5 / 3600 would
    // round to .05791667.
    const char* totals[] = {" .01930556", " .03861112", " .05791668"};
    for (const char* total : totals) {
        add();
        EXPECT_EQ(meter.state.totalText, total);
    }
    setRate(1, 1);
    // setRate() leaves the total alone, so a new sum needs it emptied first.
    meter.state.totalText.clear();
    for (const char* total : {" .0002777778", " .0005555556", " .0008333334"}) {
        add();
        EXPECT_EQ(meter.state.totalText, total);
    }
    setRate(36, 1);
    meter.state.totalText.clear();
    for (int i = 0; i < 100; ++i) add();
    EXPECT_EQ(meter.state.totalText, " 1");
}

TEST_F(Arithmetic, MorePersonsChangeOnlyTheAdditionsThatFollow) {
    setRate(69.5F, 1);
    for (int i = 0; i < 10; ++i) add();
    EXPECT_EQ(meter.state.totalText, " .1930556");
    setRate(69.5F, 2);
    EXPECT_EQ(meter.state.perSecondText, " 3.861111E-2");
    for (int i = 0; i < 3; ++i) add();
    // .1930556 + 3 x .03861111 = .30888893: the first ten additions keep their one-person cost.
    EXPECT_EQ(meter.state.totalText, " .30888893");
}

TEST_F(Arithmetic, AnUnchangedSecondsDigitAddsNothing) {
    setRate(36, 1);
    accumulateSecond(meter);  // first pass: the digit was empty
    accumulateSecond(meter);  // same second
    EXPECT_EQ(meter.state.totalText, " .01");
    EXPECT_EQ(meter.state.lastSecondDigit, "0");
}

TEST_F(Arithmetic, TheEndFiguresAreRebuiltFromTheSevenDigitText) {
    struct Case {
        float rate, persons;
        double perSecond, perHour, perMinute;
    };
    // 0.01930556 x 3600 = 69.500016, not the 69.5 entered, and x 60 = 1.1583336.
    const Case cases[] = {{69.5F, 1, 0.01930556, 69.500016, 1.1583336}, {120, 5, 0.1666667, 600.00012, 10.000002}};
    for (const Case& c : cases) {
        setRate(c.rate, c.persons);
        meter.state.totalText.clear();
        add();
        computeEndFigures(meter);
        EXPECT_DOUBLE_EQ(meter.state.costPerSecond, c.perSecond);
        EXPECT_DOUBLE_EQ(meter.state.costPerHour, c.perHour);
        EXPECT_DOUBLE_EQ(meter.state.costPerMinute, c.perMinute);
        EXPECT_DOUBLE_EQ(meter.state.finalTotal, c.perSecond);
    }
}

// Whole meetings on the virtual clock.
struct Meeting : WholeRun {
    Meeting(ClockReading start, const char* rate) : WholeRun(start, 25) { answerDialog(0, rate, "1"); }
    void end(Time at) { endWithoutPrinting(at); }
};

TEST(Meetings, HalfAnHourAt6950GivesTheTotalOf1801Additions) {
    Meeting run({9, 0, 0, 0}, "69.50");
    run.end(seconds(1800.5));
    EXPECT_EQ(run.run(), 0);
    // Seconds 0 to 1800 each add once: 1801 x .01930556.
    EXPECT_EQ(run.meter.state.totalText, " 34.76931356");
    EXPECT_EQ(run.meter.state.startTimeText, "09:00:00");
    EXPECT_EQ(run.meter.state.endTimeText, "09:30:01");
}

TEST(Meetings, APauseOfAnHourAddsAtMostOneCost) {
    Meeting run({9, 0, 0, 0}, "36");
    run.host.pressKey(seconds(10.5), key('p'));
    // The clock then shows 10:00:13, and its 3 differs from the 0 of second 10. At 3610.5 the
    // digit would be 0 again and add nothing.
    run.host.pressKey(seconds(3610.5 + 3), key('x'));  // another seconds digit
    // Still within second 3613, so no further cost follows.
    run.end(seconds(3613.9));
    run.run();
    EXPECT_EQ(run.meter.state.totalText, " .12");  // 0..10, then one
}

TEST(Meetings, AMeetingAcrossMidnightKeepsCounting) {
    Meeting run({23, 59, 50, 0}, "36");
    run.end(seconds(20.5));
    run.run();
    EXPECT_EQ(run.meter.state.startTimeText, "23:59:50");
    EXPECT_EQ(run.meter.state.endTimeText, "00:00:11");
    // Seconds 0 to 20 make 21 additions of .01.
    EXPECT_EQ(run.meter.state.totalText, " .21");
}

}  // namespace
}  // namespace taxameter::testing
