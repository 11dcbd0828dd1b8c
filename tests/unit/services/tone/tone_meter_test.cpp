// SPDX-License-Identifier: GPL-2.0-or-later
// The tones of a whole meeting on the headless host, whose speaker runs on
// virtual ticks: nothing ticks until the program's end lets the queue play.
#include <gtest/gtest.h>

#include "support/whole_run.h"
#include "tone_support.h"

namespace taxameter::testing {
namespace {

TEST(ToneMeter, TheResultsKeyAndControlGInTheEntryLineReachTheSpeaker) {
    const HostKey controlG{7, 34};
    const Events endTones{speakerSound(11931, 32), speakerSound(5965, 96), speakerSound(36, 1), speakerOffEvent,
                          speakerFinishEvent};
    struct Case {
        const char* name;
        bool bellAfterRate;
        Events expected;
    } const cases[] = {
        {"results key only", false, {}},
        {"Ctrl+G after the rate", true, {speakerSound(1492, 144)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WholeRun run;
        run.host.typeText(seconds(0), "69.50");
        if (c.bellAfterRate) run.host.pressKey(seconds(0), controlG);
        run.host.pressKey(seconds(0), enterKey);
        run.typeLine(seconds(0), "1");
        run.host.pressKey(seconds(0), enterKey);
        run.host.pressKey(seconds(5), escapeKey);
        run.host.pressKey(seconds(6), enterKey);
        run.host.pressKey(seconds(7), escapeKey);
        EXPECT_EQ(run.run(), 0);
        Events expected{speakerOnEvent};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        expected.insert(expected.end(), endTones.begin(), endTones.end());
        EXPECT_EQ(run.host.speaker.events, expected);
    }
}

}  // namespace
}  // namespace taxameter::testing
