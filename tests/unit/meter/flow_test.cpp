// SPDX-License-Identifier: GPL-2.0-or-later
// Whole meetings on the headless host: phases, keys and transitions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/format/format.h"
#include "support/whole_run.h"

namespace taxameter::testing {
namespace {

// 36 DM an hour for one person costs exactly 0.01 DM a second, so the total
// counts the additions.
struct Meeting : WholeRun {
    explicit Meeting(const char* rate = "36", const char* persons = "1") { answerDialog(0, rate, persons); }
    Extended total() const { return textToNumber(meter.state.totalText); }
    double additions() const { return static_cast<double>(total() / 0.01L); }
};

TEST(Flow, AMeetingEndedWithEscapeEndsNormallyAndPrintsNothing) {
    Meeting run;
    run.endWithoutPrinting(seconds(10.5));
    EXPECT_EQ(run.run(), 0);
    EXPECT_FALSE(run.host.graphicsOpen);
    EXPECT_EQ(run.host.graphicsOpenings, 1);
    EXPECT_EQ(run.host.terminal, "");
    EXPECT_TRUE(run.host.printer.bytes.empty());
    EXPECT_EQ(run.meter.state.startTimeText, "09:00:00");
    EXPECT_EQ(run.meter.state.endTimeText, "09:00:11");
    // One addition at the first pass and one for each second from 1 to 10.
    EXPECT_NEAR(run.additions(), 11, 1e-9);
}

TEST(Flow, EscapeWhilePausedOnlyEndsThePause) {
    Meeting run;
    run.host.pressKey(seconds(5.5), key('p'));
    run.host.pressKey(seconds(15.5), escapeKey);
    run.endWithoutPrinting(seconds(20.5));
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(run.meter.state.endTimeText, "09:00:21");
    // Seconds 0..5, then nothing while paused; after the pause the digit 5
    // is the one seen last, so 16..20 follow.
    EXPECT_NEAR(run.additions(), 11, 1e-9);
}

// The window's title tells the cost: the amount as the read-out shows it,
// "Pause" while paused, the final total as the results screen shows it.
TEST(Flow, TheWindowTitleTellsTheAmountThePauseAndTheFinalTotal) {
    Meeting run;
    run.host.pressKey(seconds(2.5), key('p'));
    run.host.pressKey(seconds(10.5), key('x'));
    run.endWithoutPrinting(seconds(11.5));
    EXPECT_EQ(run.run(), 0);
    const std::vector<std::string> captions(run.host.captions.begin(), run.host.captions.end());
    // Seconds 0, 1 and 2, the pause, the amount again as it stood, second
    // 10 (the first after the pause), and the end.
    const std::vector<std::string> expected = {"0000,01 DM", "0000,02 DM", "0000,03 DM", "Pause",
                                               "0000,03 DM", "0000,04 DM", "ENDSUMME DM 0.0400"};
    EXPECT_EQ(captions, expected);
    EXPECT_EQ(rowText(presentedScreen(run.host), 26, 46, 22), "ENDSUMME DM     0.0400");

    // A pause in the very first pass, before the amount was ever shown.
    Meeting early;
    early.host.pressKey(0, key('p'));
    early.host.pressKey(seconds(2.5), key('x'));
    early.endWithoutPrinting(seconds(3.5));
    EXPECT_EQ(early.run(), 0);
    const std::vector<std::string> earlyCaptions(early.host.captions.begin(), early.host.captions.end());
    ASSERT_GE(earlyCaptions.size(), 3U);
    EXPECT_EQ(earlyCaptions[0], "Pause");
    EXPECT_EQ(earlyCaptions[1], "");
    EXPECT_EQ(earlyCaptions[2].substr(7), " DM");
}

TEST(Flow, TwoQuickPsGiveOnePauseThatWaitsForAThirdKey) {
    Meeting run;
    run.host.pressKey(seconds(5.5), key('P'));
    run.host.pressKey(seconds(5.5), key('P'));
    run.host.pressKey(seconds(30.5), key('x'));
    run.endWithoutPrinting(seconds(40.5));
    run.run();
    EXPECT_NEAR(run.additions(), 6 + 10, 1e-9);
}

TEST(Flow, MinusAtOnePersonStopsTheTotalAndPlusStartsItAgain) {
    Meeting run;
    run.host.pressKey(seconds(5.5), key('-'));
    run.host.pressKey(seconds(20.5), key('+'));
    run.host.pressKey(seconds(20.5), key('+'));
    run.endWithoutPrinting(seconds(25.5));
    run.run();
    EXPECT_EQ(run.meter.state.persons, 2.0F);
    EXPECT_EQ(run.meter.state.hourlyRateAll, 72.0F);
    EXPECT_EQ(rowText(presentedScreen(run.host), 20, 10, 35), "Anzahl der Personen    =    2      ");
    // Seconds 0..5 at one person, 6..20 at none, 21 at one (the second "+"
    // comes a pass later), 22..25 at two.
    EXPECT_NEAR(run.additions(), 6 + 0 + 1 + 4 * 2, 1e-9);
}

TEST(Flow, NegativePersonsMakeTheTotalFall) {
    Meeting run("36", "-1");
    run.endWithoutPrinting(seconds(4.5));
    run.run();
    EXPECT_NEAR(run.additions(), -5, 1e-9);
}

TEST(Flow, FunctionAndArrowKeysDuringTheMeterChangeNothing) {
    Meeting run;
    for (const std::uint8_t scan : {59, 60, 72, 75, 80}) run.host.pressExtended(seconds(3.5), scan);
    run.host.pressKey(seconds(3.5), key('x'));
    run.endWithoutPrinting(seconds(8.5));
    run.run();
    EXPECT_EQ(run.meter.state.persons, 1.0F);
    EXPECT_NEAR(run.additions(), 9, 1e-9);
}

TEST(Flow, ARateOf0AsksBothQuestionsAgain) {
    WholeRun run;
    run.typeLine(0, "0");
    run.typeLine(0, "3");
    run.host.pressExtended(0, 60);  // any key continues, an extended one too
    run.typeLine(0, "");
    run.typeLine(0, "2");
    run.host.pressKey(0, enterKey);
    run.answerDialog(0, "69.50", "1");
    run.host.pressKey(seconds(5), escapeKey);
    run.host.pressKey(seconds(6), enterKey);
    run.host.pressKey(seconds(7), escapeKey);
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(run.meter.state.ratePerPerson, 69.5F);
    EXPECT_EQ(run.meter.state.persons, 1.0F);
    EXPECT_EQ(run.meter.state.hourlyRateAll, 69.5F);
}

// Keys at the options and the printer question: what prints.
struct EndCase {
    HostKey option;
    HostKey answer;
    bool asked;
    bool printed;
};

TEST(Flow, EveryOptionKeyButEscapeLeadsToThePrinterQuestion) {
    const EndCase cases[] = {
        {f2Key, key('n'), true, false},     {enterKey, key('N'), true, false},
        {key('a'), key('n'), true, false},  {HostKey{0, 72}, key('n'), true, false},
        {escapeKey, key('j'), false, false}, {f2Key, key('j'), true, true},
        {f2Key, key('J'), true, true},      {f2Key, enterKey, true, true},
        {f2Key, key(' '), true, true},
    };
    for (const EndCase& c : cases) {
        Meeting run;
        run.host.pressKey(seconds(3.5), escapeKey);
        run.host.pressKey(seconds(4), enterKey);
        run.host.pressKey(seconds(5), c.option);
        run.host.pressKey(seconds(6), c.answer);
        EXPECT_EQ(run.run(), 0);
        SCOPED_TRACE(::testing::Message() << "option " << int(c.option.character) << "/" << int(c.option.scan)
                                          << ", answer " << int(c.answer.character));
        const std::string row29 = rowText(presentedScreen(run.host), 29, 5, 22);
        EXPECT_EQ(row29 == "Drucker bereit (J/N)? ", c.asked) << row29;
        EXPECT_EQ(!run.host.printer.bytes.empty(), c.printed);
        // Escape at the options ends the run without waiting for an answer.
        if (!c.asked) {
            EXPECT_LT(run.host.now(), seconds(6));
        }
    }
}

TEST(Flow, TheBreakKeyDuringTheMeterEndsWithoutReport) {
    Meeting run;
    run.host.pressBreak(seconds(5.5));
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(run.host.terminal, "");
    EXPECT_FALSE(run.host.graphicsOpen);
    EXPECT_EQ(run.meter.state.endTimeText, "");
    EXPECT_LT(run.host.now(), seconds(5.6));
}

TEST(Flow, TheBreakKeyDuringThePauseTakesEffectWithTheNextKey) {
    Meeting run;
    run.host.pressKey(seconds(5.5), key('p'));
    run.host.pressBreak(seconds(7));
    run.host.pressKey(seconds(12), key('x'));
    EXPECT_EQ(run.run(), 0);
    EXPECT_GE(run.host.now(), seconds(12));
    EXPECT_LT(run.host.now(), seconds(12.1));
    EXPECT_EQ(run.meter.state.endTimeText, "");
}

TEST(Flow, ClosingTheWindowEndsThePauseAndEveryWaitAtOnce) {
    const Time closeAt[] = {seconds(0.5), seconds(7), seconds(12.5), seconds(13.5)};
    for (const Time at : closeAt) {
        WholeRun run;
        run.typeLine(seconds(1), "36");
        run.typeLine(seconds(1), "1");
        run.host.pressKey(seconds(1), enterKey);
        run.host.pressKey(seconds(5.5), key('p'));
        run.host.pressKey(seconds(10), key('x'));
        run.host.pressKey(seconds(12), escapeKey);
        run.host.closeWindow(at);
        EXPECT_EQ(run.run(), 0);
        EXPECT_LT(run.host.now(), at + seconds(0.1));
        EXPECT_FALSE(run.host.graphicsOpen);
        EXPECT_EQ(run.host.terminal, "");
    }
}

}  // namespace
}  // namespace taxameter::testing
