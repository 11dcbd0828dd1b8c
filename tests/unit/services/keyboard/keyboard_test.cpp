// SPDX-License-Identifier: GPL-2.0-or-later
#include "services/keyboard/keyboard.h"

#include <gtest/gtest.h>

#include "services/screen/screen.h"
#include "support/whole_run.h"

namespace taxameter::testing {
namespace {

// Tests the key services that work without an entry line: pollKey returns at once, keyAvailable
// only looks, and readKeys waits for a given number of keys. Keys, breaks and the closing of the
// window are queued on the host with a time, and a waiting call moves the host's clock up to them.
// The break key and a closed window end calls by throwing NormalEnd.
class Keyboard : public ::testing::Test, protected GraphicsRun {};

TEST_F(Keyboard, PollKeyGivesNothingOrTheOldestKeyAsItsText) {
    EXPECT_EQ(pollKey(services), "");
    host.pressKey(host.now(), key('a'));
    host.pressKey(host.now(), f2Key);
    host.pressKey(host.now(), escapeKey);
    EXPECT_EQ(pollKey(services), "a");
    // An extended key comes as two characters, a zero byte and its scan code, 60 for F2. The
    // length is given because the text starts with a zero byte.
    EXPECT_EQ(pollKey(services), std::string("\0\x3c", 2));
    EXPECT_EQ(pollKey(services), "\x1b");
    EXPECT_EQ(pollKey(services), "");
}

TEST_F(Keyboard, KeyAvailableTakesNothing) {
    host.pressKey(host.now(), key('x'));
    EXPECT_TRUE(keyAvailable(services));
    EXPECT_TRUE(keyAvailable(services));
    EXPECT_EQ(pollKey(services), "x");
    EXPECT_FALSE(keyAvailable(services));
}

TEST_F(Keyboard, ReadKeysDropsTheScanCodeOfAnExtendedKey) {
    host.pressKey(seconds(1), f2Key);
    host.pressKey(seconds(5), key('j'));
    EXPECT_EQ(readKeys(services, 1), std::string(1, '\0'));
    EXPECT_EQ(readKeys(services, 1), "j");  // waited for the new key, not 60
    // The clock shows that the second call really waited until the j at five seconds.
    EXPECT_GE(host.now(), seconds(5));
    EXPECT_EQ(readKeys(services, 0), "");
}

TEST_F(Keyboard, ReadKeysLeavesTheScreenAlone) {
    host.pressKey(seconds(1), key('n'));
    const auto version = services.screen.version;
    EXPECT_EQ(readKeys(services, 1), "n");
    // An unchanged version means that nothing was drawn, not even a cursor such as the one an
    // entry line shows while it waits.
    EXPECT_EQ(services.screen.version, version);
}

TEST_F(Keyboard, ANegativeKeyCountIsError5) {
    try {
        readKeys(services, -1);
        FAIL();
    } catch (const RaisedError& error) {
        EXPECT_EQ(error.number, 5);
    }
}

TEST(TimeOfDay, RoundsToTheNearestSecondWithCarryThroughMidnight) {
    // The last number is hundredths: 49 keeps the second and 50 goes to the next. The carry can
    // run through all parts, so 23:59:59 with 70 hundredths becomes 00:00:00.
    const std::pair<ClockReading, const char*> cases[] = {
        {{10, 15, 42, 49}, "10:15:42"}, {{10, 15, 42, 50}, "10:15:43"}, {{23, 59, 59, 70}, "00:00:00"},
        {{23, 59, 59, 49}, "23:59:59"}, {{9, 5, 7, 0}, "09:05:07"},     {{9, 59, 59, 99}, "10:00:00"},
        {{0, 0, 0, 0}, "00:00:00"},
    };
    for (const auto& [reading, text] : cases) EXPECT_EQ(timeText(reading), text);
}

TEST_F(Keyboard, TheBreakKeyEndsAWaitingKeyReadAndDiscardsQueuedKeys) {
    host.pressBreak(seconds(2));
    EXPECT_THROW(readKeys(services, 1), NormalEnd);
    // The wait ended with the break at two seconds and did not go on.
    EXPECT_LT(host.now(), seconds(3));
    // Ending the read also used up the break, so a later check does not find it again.
    EXPECT_FALSE(host.takeBreak());
}

TEST_F(Keyboard, TheBreakKeyIsSeenByPrintTextButNotByKeyAvailable) {
    host.pressKey(seconds(0), key('q'));
    host.pressBreak(seconds(0));
    // The break is already pending here, yet the call neither throws nor uses it up; printText
    // then finds it.
    EXPECT_TRUE(keyAvailable(services));
    EXPECT_THROW(printText(services, "x"), NormalEnd);
    EXPECT_FALSE(host.keyWaiting());  // the queued key went with it
}

TEST_F(Keyboard, AClosedWindowEndsEveryWait) {
    host.closeWindow(seconds(3));
    EXPECT_THROW(readKeys(services, 1), NormalEnd);
    // Unlike a pending break, a closed window also ends the calls that do not wait, and it stays
    // in force from one call to the next.
    EXPECT_THROW(keyAvailable(services), NormalEnd);
    EXPECT_THROW(pollKey(services), NormalEnd);
}

}  // namespace
}  // namespace taxameter::testing
