// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "meter/flow.h"
#include "services/keyboard/keyboard.h"
#include "services/screen/screen.h"
#include "support/seven_segment_reader.h"
#include "support/whole_run.h"

namespace taxameter::testing {
namespace {

constexpr std::uint8_t background = 9;

std::string clockShown(const ScreenState& screen) { return testing::clockShown(screen, background); }
std::string amountShown(const ScreenState& screen) { return testing::amountShown(screen, background); }

// A meter in graphics mode on a background of colour 9, so that segments
// painted in colour 0 can be told from untouched pixels.
struct ReadOutRun {
    explicit ReadOutRun(ClockReading start = {9, 0, 0, 0}, Time step = 2) : run(start, step), meter(run.meter) {
        // One poll may jump the clock by hours; that is no idle run.
        run.host.idleLimit = 48 * 3600 * HeadlessPlatform::second;
        selectScreenMode(run.services, 12);
        run.services.screen.pixels.fill(background);
    }
    WholeRun run;
    Meter& meter;
};

TEST(ClockReadOut, ShowsThreePairsOfDigitsWithBlankPositionsBetween) {
    struct Case {
        ClockReading time;
        std::string shown;
    };
    // Between them every digit, the 0 without a middle bar, the 6 without a
    // top bar, the 9 with a bottom bar, the 7 with three segments.
    const std::vector<Case> cases = {
        {{9, 5, 7, 0}, "09 05 07"},
        {{1, 23, 45, 0}, "01 23 45"},
        {{16, 47, 58, 0}, "16 47 58"},
    };
    for (const Case& c : cases) {
        ReadOutRun r(c.time);
        drawClockReadOut(r.meter);
        EXPECT_EQ(clockShown(r.run.services.screen), c.shown);
    }
}

TEST(ClockReadOut, PaintsSegmentsThatGoOutInColourZero) {
    // One key poll moves the virtual clock from 18:08:08 to 11:11:11.
    ReadOutRun r({18, 8, 8, 0}, seconds(17 * 3600 + 3 * 60 + 3));
    drawClockReadOut(r.meter);
    ASSERT_EQ(clockShown(r.run.services.screen), "18 08 08");
    pollKey(r.run.services);
    drawClockReadOut(r.meter);
    EXPECT_EQ(clockShown(r.run.services.screen), "11 11 11");
}

TEST(AmountReadOut, ShowsFourIntegerDigitsAndTwoDecimalsOfTheTotal) {
    struct Case {
        const char* totalText;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {"", "0000,00"},
        {" 0", "0000,00"},
        {" .01930556", "0000,01"},
        {" 7.5", "0007,50"},
        {" 12.3456", "0012,34"},
        {" 123.456", "0123,45"},
        {" 9999.99", "9999,99"},
        // Decimals beyond the second are dropped, and the sign is not shown.
        {" .999", "0000,99"},
        {"-3.25", "0003,25"},
        // Whole numbers: 40 persons at 90 DM add 1 DM a second, 20 persons
        // 0.50 DM.
        {" 1", "0001,00"},
        {" 12", "0012,00"},
        {" 3600", "3600,00"},
        {"-7", "0007,00"},
        // Exponent form: the digits of the value, not of the text.
        {" 2.777778E-10", "0000,00"},
        {" 2.777778E-9", "0000,00"},
        {" 1.5E+2", "0150,00"},
        {" 1.234E-1", "0000,12"},
        {"-6.5E-3", "0000,00"},
        // 10,000 DM and more: the full scale of four integer digits.
        {" 10000", "9999,99"},
        {" 12345.6", "9999,99"},
        {" 15515.74", "9999,99"},
        {"-12345.6", "9999,99"},
        {" 1E+15", "9999,99"},
        {" 1.234568E+20", "9999,99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.totalText);
        ReadOutRun r;
        r.meter.state.totalText = c.totalText;
        drawAmountReadOut(r.meter);
        EXPECT_EQ(amountShown(r.run.services.screen), c.shown);
    }
}

TEST(AmountReadOut, FollowsTheTotalFromPassToPass) {
    // 20 persons at 90 DM, a second apart: every second total is whole.
    ReadOutRun r;
    for (const auto& [totalText, shown] : std::vector<std::pair<const char*, const char*>>{
             {" .5", "0000,50"}, {" 1", "0001,00"}, {" 1.5", "0001,50"}, {" 2", "0002,00"},
             {" 9999.5", "9999,50"}, {" 10000", "9999,99"}, {" 10000.5", "9999,99"}}) {
        SCOPED_TRACE(totalText);
        r.meter.state.totalText = totalText;
        drawAmountReadOut(r.meter);
        EXPECT_EQ(amountShown(r.run.services.screen), shown);
        EXPECT_EQ(r.meter.readOuts.amountDigits, std::string(shown).erase(4, 1));
    }
}

TEST(AmountReadOut, WritesDmAndTheCommaInYellow) {
    ReadOutRun r;
    r.meter.state.totalText = " 7.5";
    drawAmountReadOut(r.meter);
    const ScreenState& screen = r.run.services.screen;
    EXPECT_EQ(rowText(screen, 12, 11, 2), "DM");
    EXPECT_EQ(rowText(screen, 12, 34, 1), ",");
    std::set<std::uint8_t> colours;
    for (int y = 176; y < 192; ++y) {
        for (int x = 80; x < 96; ++x) colours.insert(pixelAt(screen, x, y));
        for (int x = 264; x < 272; ++x) colours.insert(pixelAt(screen, x, y));
    }
    EXPECT_EQ(colours, (std::set<std::uint8_t>{0, 14}));
    // Each label is followed by a line end.
    EXPECT_EQ(screen.cursorRow, 13);
    EXPECT_EQ(screen.cursorColumn, 1);
}

// A read-out whose digits change paints only the changed ones, unless its
// rows were written since it was drawn: then all of it, so that a pixel
// spoilt in an unchanged digit comes back.
TEST(ReadOuts, RepaintWhatWasWrittenOverSinceTheyWereDrawn) {
    struct Case {
        const char* name;
        int spoiltX, spoiltY;  // in the first digit's upper left segment
        bool spoil;
    };
    const std::vector<Case> cases = {
        {"clock, untouched", 355, 435, false},
        {"clock, spoilt", 355, 435, true},
        {"amount, untouched", 125, 164, false},
        {"amount, spoilt", 125, 164, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReadOutRun r({9, 0, 0, 0}, seconds(1));
        ScreenState& screen = r.run.services.screen;
        r.meter.state.totalText = " 7.5";
        drawClockReadOut(r.meter);
        drawAmountReadOut(r.meter);
        if (c.spoil) writePixel(screen, c.spoiltX, c.spoiltY, 3);
        const std::uint64_t before = screen.version;
        pollKey(r.run.services);  // a second later
        r.meter.state.totalText = " 7.51";
        drawClockReadOut(r.meter);
        drawAmountReadOut(r.meter);
        ASSERT_EQ(clockShown(screen), "09 00 01");
        ASSERT_EQ(amountShown(screen), "0007,51");
        EXPECT_NE(screen.version, before);
        const ScreenState partly = screen;
        r.meter.readOuts.clock.drawn = r.meter.readOuts.amount.drawn = false;
        drawClockReadOut(r.meter);
        drawAmountReadOut(r.meter);
        EXPECT_TRUE(screen.pixels == partly.pixels);
        EXPECT_EQ(screen.version, partly.version);
        EXPECT_EQ(screen.lineColour, partly.lineColour);
        EXPECT_EQ(screen.penX, partly.penX);
    }
}

TEST(ReadOuts, APassWithinTheSameSecondLeavesThePictureUnchanged) {
    // A clock that stands still: every pass falls into the same second.
    WholeRun run({9, 0, 0, 0}, 0);
    run.answerDialog(0, "69.50", "1");
    Meter meter(run.services);
    startUp(meter);
    entryDialog(meter);
    startMeter(meter);
    ASSERT_EQ(meterPass(meter), PassOutcome::nextPass);
    const std::uint64_t version = run.services.screen.version;
    const std::uint64_t presents = run.host.presents;
    ASSERT_EQ(meterPass(meter), PassOutcome::nextPass);
    ASSERT_EQ(meterPass(meter), PassOutcome::nextPass);
    // Every segment and label was painted again, in the colour it had: the
    // key poll of the second pass presents what the first drew, the third
    // has nothing new to present.
    EXPECT_EQ(run.services.screen.version, version);
    EXPECT_EQ(run.host.presents, presents + 1);
}

// A pass may leave a read-out alone; then drawing it after all must change
// nothing: not a pixel, nor the pen, colours, cursor or the place an error
// would be reported at. Checked after every pass of a meeting whose seconds
// change, whose persons line is rewritten and whose meter is paused.
TEST(ReadOuts, APassThatLeavesAReadOutAloneLeavesWhatDrawingItWould) {
    WholeRun run({9, 0, 0, 0}, 7);
    run.answerDialog(0, "69.50", "1");
    run.host.typeText(150, "+");
    run.host.typeText(330, "-");
    run.host.typeText(400, "p");
    run.host.typeText(420, "x");
    Meter meter(run.services);
    startUp(meter);
    entryDialog(meter);
    startMeter(meter);
    int passes = 0;
    int left = 0;
    while (run.host.now() < 600) {
        const std::uint64_t before = run.services.screen.version;
        const PassOutcome outcome = meterPass(meter);
        ASSERT_NE(outcome, PassOutcome::endMeeting);
        if (outcome == PassOutcome::pause) {
            pauseMeter(meter);  // a pass that draws no read-out
            continue;
        }
        ++passes;
        if (run.services.screen.version == before) ++left;
        const ScreenState after = run.services.screen;
        const CallPlace lastCall = meter.lastCall;
        meter.readOuts.clock.drawn = meter.readOuts.amount.drawn = false;
        drawClockReadOut(meter);
        drawAmountReadOut(meter);
        const ScreenState& again = run.services.screen;
        SCOPED_TRACE(::testing::Message() << "pass " << passes << " at " << run.host.now());
        ASSERT_EQ(again.version, after.version);
        ASSERT_TRUE(again.pixels == after.pixels);
        EXPECT_EQ(again.textColour, after.textColour);
        EXPECT_EQ(again.lineColour, after.lineColour);
        EXPECT_EQ(again.drawColour, after.drawColour);
        EXPECT_EQ(again.penX, after.penX);
        EXPECT_EQ(again.penY, after.penY);
        EXPECT_EQ(again.cursorRow, after.cursorRow);
        EXPECT_EQ(again.cursorColumn, after.cursorColumn);
        EXPECT_EQ(again.wrapPending, after.wrapPending);
        EXPECT_EQ(meter.lastCall.file, lastCall.file);
        EXPECT_EQ(meter.lastCall.line, lastCall.line);
    }
    // Most passes fall within a second the screen already shows.
    EXPECT_GT(left, passes / 2);
}

}  // namespace
}  // namespace taxameter::testing
